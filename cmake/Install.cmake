# Installing the game (`cmake --install <build> --prefix P`): P/bin/spades, its assets in P/share/spades, the
# desktop entry, the icons in the hicolor theme, the AppStream metadata and the package documents; and a Debian
# package of the same files built by CPack (`cpack --config <build>/CPackConfig.cmake`).
include(GNUInstallDirs)

set(SPADES_VERSION 1.0.0)
set(SPADES_RELEASE_DATE 2026-12-26)
set(SPADES_APP_ID org.example.Spades)

# The program finds its assets at bin/../share/spades (desktop/Options.h); other folders would lose them.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(FATAL_ERROR "spades installs to bin/ and share/ only: the program looks for ../share/spades")
endif()
# The fonts are not in the repository (scripts/setup.sh puts them in place); an install without them would not
# draw a single text.
foreach(font Anton-Regular.ttf FreeSansBold.otf LiberationSans-Regular.ttf LiberationSans-Bold.ttf)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/assets/fonts/${font})
    message(WARNING "assets/fonts/${font} is missing: run scripts/setup.sh before installing")
  endif()
endforeach()

install(TARGETS spades RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/spades)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/spades.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

configure_file(${CMAKE_SOURCE_DIR}/packaging/${SPADES_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${SPADES_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SPADES_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package documents Debian asks for: the copyright and a compressed changelog (gzip -n keeps the bytes
# the same from build to build).
find_program(SPADES_GZIP gzip REQUIRED)
set(spades_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${spades_changelog}
                   COMMAND ${SPADES_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${spades_changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(spades_package_documents ALL DEPENDS ${spades_changelog})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${spades_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spades)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spades)
set(CPACK_PACKAGE_VERSION ${SPADES_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "partnership trick-taking card game against the computer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Spades developers <developers@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section wants the program in /usr/games, and ours stays in bin/ beside share/spades.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary above it as the synopsis and indents each of its lines as the control file wants.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Four seats in two partnerships: you and your partner against two computer\n"
       "opponents. Bid the tricks you will take, or bid Nil and take none; spades\n"
       "are always trump, and the first side to 500 points wins. Games in progress\n"
       "are saved; best results and statistics are kept; four languages.")
# The dependencies are the packages of the libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
