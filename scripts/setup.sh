# Shared set-up for scripts/test and scripts/play: Debian packages, fonts, configure, build.
# Sourced, not run. Every step is skipped when its result is already in place.

SPADES_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SPADES_BUILD="$SPADES_ROOT/build"

# What the build, the tests and the fonts need, as Debian 12 package names.
SPADES_PACKAGES=(
  cmake ninja-build g++ clang pkg-config clang-format clang-tidy
  libfreetype-dev libpng-dev libpugixml-dev libcjson-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libmosquitto-dev mosquitto python3
  libssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  openjdk-17-jdk-headless
  libmqtt-client-java libgoogle-gson-java libmosquitto-dev mosquitto
  xvfb openbox xdotool wmctrl x11-apps x11-utils imagemagick xauth
  fonts-freefont-otf fonts-liberation2
  desktop-file-utils appstream
)
# What scripts/package-check needs besides: the Debian package's tools.
SPADES_PACKAGE_CHECK_PACKAGES=(dpkg-dev lintian)
# The Anton font comes from npm; this release is the one the layout was measured with.
SPADES_ANTON_PACKAGE="@expo-google-fonts/anton@0.4.2"

spades_say() { printf '[spades] %s\n' "$*"; }

spades_is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

spades_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    spades_is_installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local runner=()
  if [ "$(id -u)" -eq 0 ]; then
    runner=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    runner=(sudo)
  else
    spades_say "These Debian packages are missing: ${missing[*]}"
    spades_say "Install them as root: apt-get install ${missing[*]}"
    return 1
  fi
  spades_say "Installing ${missing[*]}"
  "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

spades_install_npm() {
  command -v npm >/dev/null 2>&1 && return 0
  spades_install_packages npm
}

spades_copy_if_changed() {
  local from=$1 to=$2
  if [ ! -f "$from" ]; then
    spades_say "Expected font file $from is missing"
    return 1
  fi
  cmp -s "$from" "$to" 2>/dev/null || cp "$from" "$to"
}

spades_install_fonts() {
  local fonts="$SPADES_ROOT/assets/fonts"
  mkdir -p "$fonts"
  spades_copy_if_changed /usr/share/fonts/opentype/freefont/FreeSansBold.otf "$fonts/FreeSansBold.otf" || return 1
  # Liberation Sans has Arial's metrics; the hosts register it as the system font "Arial".
  spades_copy_if_changed /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
    "$fonts/LiberationSans-Regular.ttf" || return 1
  spades_copy_if_changed /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf \
    "$fonts/LiberationSans-Bold.ttf" || return 1

  [ -s "$fonts/Anton-Regular.ttf" ] && return 0
  spades_install_npm || return 1
  local work
  work=$(mktemp -d) || return 1
  spades_say "Fetching the Anton font ($SPADES_ANTON_PACKAGE)"
  # A private npm cache, so the fetch works without a home directory and leaves nothing behind.
  if ! (cd "$work" && npm_config_cache="$work/npm-cache" npm pack --silent "$SPADES_ANTON_PACKAGE" >/dev/null &&
    tar xzf ./*.tgz); then
    rm -rf "$work"
    spades_say "Could not fetch $SPADES_ANTON_PACKAGE with npm pack"
    return 1
  fi
  local ttf
  ttf=$(find "$work/package" -name 'Anton_400Regular.ttf' | head -n 1)
  if [ -z "$ttf" ]; then
    rm -rf "$work"
    spades_say "$SPADES_ANTON_PACKAGE holds no Anton_400Regular.ttf"
    return 1
  fi
  cp "$ttf" "$fonts/Anton-Regular.ttf"
  rm -rf "$work"
}

# spades_configure <build dir> <build type> [cmake options...]
spades_configure() {
  local dir=$1 type=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$SPADES_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null || return 1
  fi
}

spades_setup() {
  spades_install_packages "${SPADES_PACKAGES[@]}" || return 1
  spades_install_fonts || return 1
  spades_configure "$SPADES_BUILD" RelWithDebInfo || return 1
  spades_say "Building in build/"
  cmake --build "$SPADES_BUILD" || return 1
}
