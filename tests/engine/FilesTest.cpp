/*
 * Checks how file names turn into full paths and how files are read as bytes, text and property
 * lists. Each test works in its own temporary root: it writes real files there, sets search paths
 * on the shared file object and compares the paths or contents that come back. The property list
 * tests put a body into the usual XML wrapper and read it back as a map of typed values. Missing
 * or malformed input is expected to give an empty result, not an error.
 */
#include "engine/Files.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "support/TempFiles.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// A fresh resource root in a temporary directory, and a fresh Files for each test.
class Files : public testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    ASSERT_FALSE(root_.empty());
    files()->setResourceRoot(root_);
    // Many tests look up missing names on purpose; the test for the notices turns them on itself.
    files()->setNotifyMissingFiles(false);
  }
  void TearDown() override { engine::Director::getInstance()->shutdown(); }

  static engine::Files* files() { return engine::Files::getInstance(); }

  // Writes a file under the root, creating its folders; returns its full path.
  std::string write(const std::string& relative, const std::string& contents) {
    const std::filesystem::path path = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode writes the bytes as given. Text mode could translate line ends on some platforms
    // and spoil the exact comparisons.
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
  }

  testsupport::TempDir dir_{"files-test"};
  std::string root_;
};

// Puts the body between the usual header and closing tag without checking it, so tests can also
// pass broken markup.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n" +
         body + "\n</plist>\n";
}

TEST_F(Files, SearchPathsInOrderThenRoot) {
  const std::string inRoot = write("card.png", "root");
  const std::string inImages = write("Images/card.png", "images");
  const std::string inSprites = write("sprites/card.png", "sprites");
  // All three folders hold a card.png, so the path that comes back shows which one has priority.
  files()->setSearchPaths({"sprites", "Images"});
  EXPECT_EQ(files()->fullPathFor("card.png"), inSprites);
  EXPECT_EQ(files()->readText("card.png"), "sprites");

  files()->setSearchPaths({"Images", "sprites"});
  EXPECT_EQ(files()->fullPathFor("card.png"), inImages);

  // This folder does not exist: the lookup passes over it and falls back to the root. The list
  // itself stays as it was set, without the root added.
  files()->setSearchPaths({"fonts"});
  EXPECT_EQ(files()->fullPathFor("card.png"), inRoot);
  EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{"fonts"});
}

TEST_F(Files, RootIsLastEvenWhenListed) {
  const std::string inRoot = write("a.txt", "root");
  const std::string inSub = write("sub/a.txt", "sub");
  // An empty search path names the root itself: it is searched where it is listed.
  files()->setSearchPaths({"", "sub"});
  EXPECT_EQ(files()->fullPathFor("a.txt"), inRoot);
  // With the empty entry gone, the root drops back to last place and the copy in "sub" wins.
  files()->setSearchPaths({"sub"});
  EXPECT_EQ(files()->fullPathFor("a.txt"), inSub);
}

TEST_F(Files, AbsoluteNamesAndSearchPathsUsedAsTheyAre) {
  const std::string elsewhere = write("other/x.txt", "x");
  EXPECT_EQ(files()->fullPathFor(elsewhere), elsewhere);
  // Moves the root to a folder that does not exist, so only the absolute search path can lead to
  // the file.
  files()->setResourceRoot(root_ + "/nowhere");
  files()->setSearchPaths({root_ + "/other"});
  EXPECT_EQ(files()->fullPathFor("x.txt"), elsewhere);
  // An absolute name skips the search but still has to exist; otherwise the result is empty.
  EXPECT_EQ(files()->fullPathFor(root_ + "/missing.txt"), "");
}

TEST_F(Files, NestedNamesResolveUnderSearchPaths) {
  const std::string deep = write("sprites/sounds/click.ogg", "ogg");
  files()->setSearchPaths({"sprites"});
  EXPECT_EQ(files()->fullPathFor("sounds/click.ogg"), deep);
}

TEST_F(Files, DirectoriesAreNotFiles) {
  // A folder with the wanted file's name sits in an earlier search path. The lookup has to pass
  // over it and go on to the root, not stop at the first name that matches.
  std::filesystem::create_directories(root_ + "/Images/card.png");
  const std::string inRoot = write("card.png", "root");
  files()->setSearchPaths({"Images"});
  EXPECT_EQ(files()->fullPathFor("card.png"), inRoot);

  std::filesystem::create_directories(root_ + "/folder");
  EXPECT_FALSE(files()->fileExists("folder"));
  EXPECT_EQ(files()->fullPathFor("folder"), "");
  EXPECT_TRUE(files()->readBytes("folder").empty());
}

TEST_F(Files, FilesCreatedLaterAreFound) {
  // This first lookup fails before the file is written. If misses were remembered, the checks
  // after the write would fail.
  EXPECT_FALSE(files()->fileExists("late.txt"));
  write("late.txt", "here");
  EXPECT_TRUE(files()->fileExists("late.txt"));
  EXPECT_EQ(files()->readText("late.txt"), "here");
}

TEST_F(Files, MissingFilesReadEmpty) {
  EXPECT_FALSE(files()->fileExists("none.txt"));
  EXPECT_EQ(files()->fullPathFor("none.txt"), "");
  // An empty name gives an empty path, not the root folder.
  EXPECT_EQ(files()->fullPathFor(""), "");
  EXPECT_TRUE(files()->readBytes("none.txt").empty());
  EXPECT_EQ(files()->readText("none.txt"), "");
  EXPECT_TRUE(files()->readPlistMap("none.plist").empty());
}

TEST_F(Files, BytesReadExactly) {
  // The explicit length keeps the zero byte in the middle; without it the string would end there
  // after four bytes. The \r\n pair would show any line end translation.
  const std::string binary("\x89PNG\0\r\n\xff", 8);
  write("b.bin", binary);
  const std::vector<uint8_t> bytes = files()->readBytes("b.bin");
  ASSERT_EQ(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], 0x89);
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[7], 0xff);
  EXPECT_EQ(files()->readText("b.bin"), binary);
}

TEST_F(Files, NoticeOnlyForFailedLookups) {
  files()->setNotifyMissingFiles(true);
  EXPECT_TRUE(files()->isNotifyMissingFiles());
  write("here.txt", "x");

  testing::internal::CaptureStderr();
  files()->readText("gone.txt");
  std::string output = testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("gone.txt"), std::string::npos);
  // One line break means exactly one notice for the failed read.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);

  testing::internal::CaptureStderr();
  files()->readText("here.txt");
  // Asking whether a file exists is an ordinary question, so a "no" prints nothing.
  files()->fileExists("gone.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  files()->setNotifyMissingFiles(false);
  testing::internal::CaptureStderr();
  files()->fullPathFor("gone.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Files, NoticesOnByDefault) {
  // SetUp turned the notices off, so the test needs a new instance to see the default.
  engine::Files::destroyInstance();
  EXPECT_TRUE(files()->isNotifyMissingFiles());
}

TEST_F(Files, WritablePathEndsInSlash) {
  // An unset path stays empty and does not become "/", which would name the file system's root.
  EXPECT_EQ(files()->getWritablePath(), "");
  files()->setWritablePath("/data/spades");
  EXPECT_EQ(files()->getWritablePath(), "/data/spades/");
  // A slash that is already there is not doubled.
  files()->setWritablePath("/data/other/");
  EXPECT_EQ(files()->getWritablePath(), "/data/other/");
}

TEST_F(Files, DestroyInstanceForgetsSettings) {
  files()->setSearchPaths({"a"});
  files()->setWritablePath("/w");
  // The next files() call makes a new instance, so pointers to the old one must not be kept across
  // this.
  engine::Files::destroyInstance();
  EXPECT_TRUE(files()->getSearchPaths().empty());
  EXPECT_EQ(files()->getResourceRoot(), "");
  EXPECT_EQ(files()->getWritablePath(), "");
}

TEST_F(Files, PlistValueTypes) {
  // Covers each value type, with the awkward forms of strings and numbers next to the plain ones.
  write("all.plist", plist(R"(<dict>
  <key>name</key><string>Ace &amp; King &lt;3&gt; &#233;</string>
  <key>space</key><string> </string>
  <key>spaces</key><string>  	 </string>
  <key>empty</key><string></string>
  <key>selfClosed</key><string/>
  <key>count</key><integer>42</integer>
  <key>negative</key><integer> -7 </integer>
  <key>huge</key><integer>9223372036854775807</integer>
  <key>ratio</key><real>0.75</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>when</key><date>2024-01-01T00:00:00Z</date>
  <key>blob</key><data>AAEC</data>
  <key>Strings</key><array><string>zero</string><string> </string><integer>2</integer><array/></array>
  <key>nested</key><dict><key>frame</key><string>{{1,2},{3,4}}</string></dict>
</dict>)"));
  const ValueMap map = files()->readPlistMap("all.plist");
  // The character reference 233 comes back as its two UTF-8 bytes, c3 a9.
  EXPECT_EQ(map.at("name"), Value("Ace & King <3> \xc3\xa9"));
  EXPECT_EQ(map.at("space"), Value(" "));
  // Blanks and tabs in a string are content and stay, while the blanks around the integer -7 are
  // ignored.
  EXPECT_EQ(map.at("spaces"), Value("  \t "));
  EXPECT_EQ(map.at("empty"), Value(""));
  EXPECT_EQ(map.at("selfClosed"), Value(""));
  EXPECT_EQ(map.at("count"), Value(42));
  EXPECT_EQ(map.at("negative"), Value(-7));
  // The largest signed 64-bit number, which would not survive a detour through a 32-bit integer or
  // a double.
  EXPECT_EQ(map.at("huge").asInt64(), INT64_MAX);
  EXPECT_EQ(map.at("ratio"), Value(0.75));
  EXPECT_EQ(map.at("yes"), Value(true));
  EXPECT_EQ(map.at("no"), Value(false));
  // Dates and data blocks stay as their text; the base64 of the blob is not decoded.
  EXPECT_EQ(map.at("when"), Value("2024-01-01T00:00:00Z"));
  EXPECT_EQ(map.at("blob"), Value("AAEC"));
  const ValueVector& strings = map.at("Strings").asValueVector();
  ASSERT_EQ(strings.size(), 4u);
  EXPECT_EQ(strings[0], Value("zero"));
  EXPECT_EQ(strings[1], Value(" "));
  EXPECT_EQ(strings[2], Value(2));
  // An empty array keeps its place in the list instead of vanishing.
  EXPECT_EQ(strings[3], Value(ValueVector{}));
  EXPECT_EQ(map.at("nested").asValueMap().at("frame"), Value("{{1,2},{3,4}}"));
  // One entry for each of the 15 keys, so none was dropped or invented.
  EXPECT_EQ(map.size(), 15u);
}

TEST_F(Files, PlistCdataAndSplitText) {
  // The string consists of three pieces, "a", the CDATA part "<b>" and "c", which have to be
  // joined. Keeping only the last piece would give "c".
  write("cdata.plist", plist("<dict><key>k</key><string>a<![CDATA[<b>]]>c</string></dict>"));
  EXPECT_EQ(files()->readPlistMap("cdata.plist").at("k"), Value("a<b>c"));
}

TEST_F(Files, PlistKeyWithoutValueIsDropped) {
  // "lost" is followed by another key and "last" by the end of the dictionary, so neither has a
  // value. The reader must not give the 1 to "lost".
  write("odd.plist", plist("<dict><key>lost</key><key>kept</key><integer>1</integer><key>last</key></dict>"));
  const ValueMap map = files()->readPlistMap("odd.plist");
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.at("kept"), Value(1));
}

struct BadPlistCase {
  const char* name;
  // A std::string, because one case contains zero bytes that a plain C string would cut off.
  std::string contents;
};

// Some cases are not well-formed XML; others, such as the array at the top, parse but offer no
// dictionary to return. All must end as an empty map, without a partial one: "Unclosed" must not
// yield its key a.
const BadPlistCase kBadPlists[] = {
    {"Unclosed", plist("<dict><key>a</key><string>b</string>")},
    {"MismatchedTags", plist("<dict><key>a</string></dict>")},
    {"NotXml", "just some text"},
    {"Empty", ""},
    {"Binary", std::string("bplist00\xd1\x01\x02QaQb\x08\x0b\x0d\0\0\0\0\0\0\x01\x01", 24)},
    {"ArrayAtTop", plist("<array><string>a</string></array>")},
    {"EmptyPlist", plist("")},
    {"BareStringAtTop", "<string>a</string>"},
};

class FilesBadPlist : public Files, public testing::WithParamInterface<BadPlistCase> {};

TEST_P(FilesBadPlist, ReadsAsEmptyMap) {
  write("bad.plist", GetParam().contents);
  EXPECT_TRUE(files()->readPlistMap("bad.plist").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FilesBadPlist, testing::ValuesIn(kBadPlists), testsupport::ParamName());

TEST_F(Files, PlistDictWithoutPlistWrapper) {
  // The plist element around the dictionary is optional.
  write("bare.plist", "<dict><key>a</key><integer>3</integer></dict>");
  EXPECT_EQ(files()->readPlistMap("bare.plist").at("a"), Value(3));
}

TEST_F(Files, PlistFromTextWithoutFile) {
  // Parses text already in memory through a static function, so no file, root or search path is
  // involved.
  const ValueMap map = engine::Files::plistMapFromText(plist("<dict><key>x</key><real>1.5</real></dict>"));
  EXPECT_EQ(map.at("x"), Value(1.5));
}

TEST_F(Files, HostileNestingDoesNotOverflow) {
  std::string deep;
  // A reader that calls itself for each level would need 5000 nested calls here. The test asks
  // only that parsing returns and that the key is kept; what value it gets is left open.
  for (int i = 0; i < 5000; ++i) deep += "<array>";
  for (int i = 0; i < 5000; ++i) deep += "</array>";
  const ValueMap map = engine::Files::plistMapFromText(plist("<dict><key>deep</key>" + deep + "</dict>"));
  EXPECT_EQ(map.size(), 1u);
}

}  // namespace
