#include <png.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Files.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "support/ParamName.h"
#include "support/TempFiles.h"
#include "support/engine/MediaFixtures.h"

namespace {

using mediatest::AtlasFrame;
using mediatest::MediaTest;

// Looks the instance up on every call, so it keeps working after destroyInstance() has thrown the
// old cache away.
engine::SpriteFrameCache& frames() { return *engine::SpriteFrameCache::getInstance(); }

class SpriteFrameCacheTest : public MediaTest {
 protected:
  void writeSheet(const std::string& relative, int width = 64, int height = 32) {
    mediatest::writePng(path(relative), width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, {255, 255, 255, 255});
  }
};

TEST_F(SpriteFrameCacheTest, ReadsPlainAndTrimmedFrames) {
  writeSheet("cards.png");
  // The first frame leaves offset and original size empty, which must come back as (0, 0) and the
  // rectangle's own 16 x 20.
  mediatest::writeAtlas(path("cards.plist"),
                        {{"plain.png", "{{0,0},{16,20}}", "", "", false},
                         {"trimmed.png", "{{16,4},{10,12}}", "{2,-3}", "{20,24}", false}},
                        "cards.png");
  ASSERT_TRUE(frames().addFramesFromAtlas("cards.plist"));

  engine::SpriteFrame* plain = frames().getFrame("plain.png");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getRect(), engine::Rect(0, 0, 16, 20));
  EXPECT_EQ(plain->getOffset(), engine::Vec2(0, 0));
  EXPECT_EQ(plain->getOriginalSize(), engine::Size(16, 20));
  EXPECT_EQ(plain->getName(), "plain.png");
  EXPECT_EQ(plain->getTexture()->getPath(), path("cards.png"));

  engine::SpriteFrame* trimmed = frames().getFrame("trimmed.png");
  ASSERT_NE(trimmed, nullptr);
  EXPECT_EQ(trimmed->getRect(), engine::Rect(16, 4, 10, 12));
  EXPECT_EQ(trimmed->getOffset(), engine::Vec2(2, -3));
  EXPECT_EQ(trimmed->getOriginalSize(), engine::Size(20, 24));
  EXPECT_EQ(trimmed->getTexture(), plain->getTexture());

  EXPECT_EQ(frames().getFrame("absent.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SheetNameDefaultsToTheAtlasName) {
  std::filesystem::create_directories(root_ / "sprites");
  writeSheet("sprites/table.png", 8, 8);
  // No sheet name is given, so the picture is found from the atlas's own name: table.plist,
  // resolved through the search path, leads to table.png beside it.
  mediatest::writeAtlas(path("sprites/table.plist"), {{"felt", "{{0,0},{8,8}}", "", "", false}}, "");
  engine::Files::getInstance()->setSearchPaths({"sprites"});

  ASSERT_TRUE(frames().addFramesFromAtlas("table.plist"));
  ASSERT_NE(frames().getFrame("felt"), nullptr);
  EXPECT_EQ(frames().getFrame("felt")->getTexture()->getPath(), path("sprites/table.png"));
}

TEST_F(SpriteFrameCacheTest, SheetBesideTheAtlasWinsOverTheSearchPaths) {
  std::filesystem::create_directories(root_ / "atlases");
  std::filesystem::create_directories(root_ / "Images");
  writeSheet("atlases/sheet.png", 8, 8);
  writeSheet("Images/sheet.png", 8, 8);
  writeSheet("Images/elsewhere.png", 8, 8);
  // sheet.png exists in both folders and a.plist must take the one next to it; elsewhere.png lies
  // in Images alone, so b.plist has to fall back to the search path.
  mediatest::writeAtlas(path("atlases/a.plist"), {{"a", "{{0,0},{4,4}}", "", "", false}}, "sheet.png");
  mediatest::writeAtlas(path("atlases/b.plist"), {{"b", "{{0,0},{4,4}}", "", "", false}}, "elsewhere.png");
  engine::Files::getInstance()->setSearchPaths({"Images"});

  ASSERT_TRUE(frames().addFramesFromAtlas("atlases/a.plist"));
  ASSERT_TRUE(frames().addFramesFromAtlas("atlases/b.plist"));
  EXPECT_EQ(frames().getFrame("a")->getTexture()->getPath(), path("atlases/sheet.png"));
  EXPECT_EQ(frames().getFrame("b")->getTexture()->getPath(), path("Images/elsewhere.png"));
}

TEST_F(SpriteFrameCacheTest, RotatedFramesAreSkipped) {
  writeSheet("mixed.png");
  mediatest::writeAtlas(path("mixed.plist"),
                        {{"upright", "{{0,0},{4,4}}", "", "", false}, {"turned", "{{4,0},{4,8}}", "", "", true}},
                        "mixed.png");
  // A rotated frame is left out without failing the load, provided another frame is usable;
  // compare OnlyRotatedFrames below.
  ASSERT_TRUE(frames().addFramesFromAtlas("mixed.plist"));
  EXPECT_NE(frames().getFrame("upright"), nullptr);
  EXPECT_EQ(frames().getFrame("turned"), nullptr);
}

struct BadAtlasCase {
  const char* name;
  const char* plistText;  // null: no file at all
  // Set in every case but SheetMissing, so that a missing picture can't be the reason the other
  // atlases are refused.
  bool writeSheetFile;
};

// Without a sheet name in the text, the atlas looks for bad.png, which is 64 x 32.
// FrameOutsideTheSheet asks for 8 pixels from x = 60, ending at 68, 4 past the right edge.
// OnlyRotatedFrames counts as empty because its one frame is skipped.
const BadAtlasCase kBadAtlases[] = {
    {"MissingFile", nullptr, true},
    {"NotXml", "frames = nothing", true},
    {"BinaryPlist", "bplist00\x01\x02", true},
    {"NoFramesKey", "<plist><dict><key>metadata</key><dict/></dict></plist>", true},
    {"FramesNotADictionary", "<plist><dict><key>frames</key><string>x</string></dict></plist>", true},
    {"NoFrames", "<plist><dict><key>frames</key><dict/></dict></plist>", true},
    {"OnlyRotatedFrames",
     "<plist><dict><key>frames</key><dict><key>r</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
     "<key>rotated</key><true/></dict></dict></dict></plist>",
     true},
    {"FrameOutsideTheSheet",
     "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key><string>{{60,0},{8,8}}</string>"
     "</dict></dict></dict></plist>",
     true},
    {"SheetMissing",
     "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
     "</dict></dict></dict></plist>",
     false},
};

class BadAtlas : public SpriteFrameCacheTest, public testing::WithParamInterface<BadAtlasCase> {};

TEST_P(BadAtlas, IsRefusedAndLeavesTheCacheAlone) {
  const BadAtlasCase& c = GetParam();
  writeSheet("good.png");
  mediatest::writeAtlas(path("good.plist"), {{"f", "{{0,0},{4,4}}", "", "", false}}, "good.png");
  ASSERT_TRUE(frames().addFramesFromAtlas("good.plist"));
  // FrameOutsideTheSheet and SheetMissing also define a frame called f, so a load that stored
  // frames before checking everything would replace this one and change the pointer.
  engine::SpriteFrame* before = frames().getFrame("f");

  if (c.writeSheetFile) writeSheet("bad.png");
  if (c.plistText != nullptr) testsupport::writeFile(path("bad.plist"), c.plistText);
  EXPECT_FALSE(frames().addFramesFromAtlas("bad.plist"));
  EXPECT_EQ(frames().getFrame("f"), before);
  EXPECT_EQ(frames().getFrameCount(), 1u);
}

// GoogleTest builds test names from the last argument's results, which must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SpriteFrameCache, BadAtlas, testing::ValuesIn(kBadAtlases), testsupport::ParamName());

TEST_F(SpriteFrameCacheTest, ReloadReplacesFramesAndLaterAtlasWinsAName) {
  writeSheet("one.png");
  writeSheet("two.png");
  mediatest::writeAtlas(path("one.plist"),
                        {{"shared", "{{0,0},{4,4}}", "", "", false}, {"only", "{{4,0},{4,4}}", "", "", false}},
                        "one.png");
  mediatest::writeAtlas(path("two.plist"), {{"shared", "{{8,8},{2,2}}", "", "", false}}, "two.png");
  ASSERT_TRUE(frames().addFramesFromAtlas("one.plist"));
  ASSERT_TRUE(frames().addFramesFromAtlas("two.plist"));
  EXPECT_EQ(frames().getFrame("shared")->getRect(), engine::Rect(8, 8, 2, 2));

  // Dropping the first atlas must not take the name the second one now supplies.
  frames().removeFramesFromAtlas("one.plist");
  EXPECT_EQ(frames().getFrame("only"), nullptr);
  ASSERT_NE(frames().getFrame("shared"), nullptr);
  // The sheet path shows whose frame is left: shared went over to two.plist when that was loaded
  // second.
  EXPECT_EQ(frames().getFrame("shared")->getTexture()->getPath(), path("two.png"));

  // Loading again picks up what the file says now.
  mediatest::writeAtlas(path("two.plist"), {{"renamed", "{{0,0},{3,3}}", "", "", false}}, "two.png");
  ASSERT_TRUE(frames().addFramesFromAtlas("two.plist"));
  // A reload drops names the file no longer lists, besides adding the new ones.
  EXPECT_EQ(frames().getFrame("shared"), nullptr);
  EXPECT_NE(frames().getFrame("renamed"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovalNeverBreaksALiveSprite) {
  writeSheet("ui.png");
  mediatest::writeAtlas(path("ui.plist"),
                        {{"button", "{{0,0},{12,6}}", "", "", false}, {"idle", "{{0,8},{4,4}}", "", "", false}},
                        "ui.png");
  ASSERT_TRUE(frames().addFramesFromAtlas("ui.plist"));
  engine::RefPtr<engine::Sprite> sprite(engine::Sprite::createFromFrameName("button"));
  ASSERT_TRUE(sprite);

  // A frame counts as unused when nothing but the cache refers to it, which is true of idle but
  // not of button.
  frames().removeUnusedFrames();
  EXPECT_EQ(frames().getFrame("idle"), nullptr);
  EXPECT_NE(frames().getFrame("button"), nullptr) << "the sprite still holds it";

  // Unlike the call above, this takes frames out even while they are in use. The sprite keeps its
  // own frame and the 64-pixel-wide sheet alive.
  frames().removeFramesFromAtlas("ui.plist");
  EXPECT_EQ(frames().getFrame("button"), nullptr);
  ASSERT_NE(sprite->getFrame(), nullptr);
  EXPECT_EQ(sprite->getFrame()->getRect(), engine::Rect(0, 0, 12, 6));
  EXPECT_EQ(sprite->getTexture()->getWidth(), 64);
  EXPECT_EQ(engine::Sprite::createFromFrameName("button"), nullptr);
}

TEST_F(SpriteFrameCacheTest, DestroyInstanceStartsEmpty) {
  writeSheet("s.png");
  mediatest::writeAtlas(path("s.plist"), {{"x", "{{0,0},{4,4}}", "", "", false}}, "s.png");
  ASSERT_TRUE(frames().addFramesFromAtlas("s.plist"));
  // The next frames() call creates a new, empty instance.
  engine::SpriteFrameCache::destroyInstance();
  EXPECT_EQ(frames().getFrame("x"), nullptr);
  EXPECT_EQ(frames().getFrameCount(), 0u);
}

// ---- placeholders

TEST_F(SpriteFrameCacheTest, PlaceholderStandsInWithoutJoiningTheCache) {
  // A placeholder's name is reported on stderr, so capturing has to begin before the first
  // request.
  testing::internal::CaptureStderr();
  // Fractions round up: 59.5 becomes 60. Asking again for 150 x 60 below therefore finds this same
  // frame.
  engine::SpriteFrame* gone = frames().getPlaceholderFrame("gone.png", engine::Size(150, 59.5f));
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->getName(), "gone.png");
  EXPECT_EQ(gone->getOriginalSize(), engine::Size(150, 60));
  EXPECT_EQ(gone->getRect(), engine::Rect(0, 0, 150, 60));
  ASSERT_NE(gone->getTexture(), nullptr);
  EXPECT_TRUE(gone->getTexture()->isPainted());
  EXPECT_EQ(gone->getTexture()->getWidth(), 150);
  EXPECT_EQ(gone->getTexture()->getHeight(), 60);

  EXPECT_EQ(frames().getPlaceholderFrame("gone.png", engine::Size(150, 60)), gone);
  engine::SpriteFrame* twin = frames().getPlaceholderFrame("twin.png", engine::Size(150, 60));
  ASSERT_NE(twin, nullptr);
  EXPECT_NE(twin, gone);
  EXPECT_EQ(twin->getTexture(), gone->getTexture()) << "one painted picture per size";
  const std::string err = testing::internal::GetCapturedStderr();
  // First and last occurrence coincide when the name isn't repeated, although gone.png was asked
  // for twice.
  EXPECT_EQ(err.find("\"gone.png\""), err.rfind("\"gone.png\"")) << "noticed once: " << err;
  EXPECT_NE(err.find("\"twin.png\""), std::string::npos) << err;

  // The cache's own answers stay those of the atlases, and a later atlas supplies the real frame.
  EXPECT_EQ(frames().getFrame("gone.png"), nullptr);
  EXPECT_EQ(frames().getFrameCount(), 0u);
  EXPECT_EQ(engine::Sprite::createFromFrameName("gone.png"), nullptr);
  writeSheet("late.png");
  mediatest::writeAtlas(path("late.plist"), {{"gone.png", "{{0,0},{10,6}}", "", "", false}}, "late.png");
  ASSERT_TRUE(frames().addFramesFromAtlas("late.plist"));
  ASSERT_NE(frames().getFrame("gone.png"), nullptr);
  EXPECT_EQ(frames().getFrame("gone.png")->getOriginalSize(), engine::Size(10, 6));

  // Dropping every frame drops the stand-ins too: the next one is made (and noticed) afresh.
  engine::RefPtr<engine::SpriteFrame> before(gone);
  frames().removeAllFrames();
  // Holding the old frame in before keeps its memory from being reused, so differing pointers
  // prove a new frame.
  EXPECT_NE(frames().getPlaceholderFrame("gone.png", engine::Size(150, 60)), before.get());
}

TEST_F(SpriteFrameCacheTest, PlaceholderSidesAreWholePixelsFromOneToTheLargestPicture) {
  struct SideCase {
    engine::Size asked;
    int width, height;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Sides are rounded up and limited to 1 to 8192: 3.2 gives 4, and 8192.5 gives 8192. Zero,
  // negative numbers, minus infinity and NaN give 1. NaN needs care because ordering comparisons
  // with it are false and converting it to int is undefined.
  const SideCase cases[] = {
      {{0, 0}, 1, 1},       {{-5, 3.2f}, 1, 4},     {{nan, 7}, 1, 7},
      {{1e9f, 2}, 8192, 2}, {{inf, -inf}, 8192, 1}, {{8192.5f, 1.01f}, 8192, 2},
  };
  int index = 0;
  for (const SideCase& c : cases) {
    const std::string name = "side" + std::to_string(index++);
    engine::SpriteFrame* frame = frames().getPlaceholderFrame(name, c.asked);
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_EQ(frame->getTexture()->getWidth(), c.width) << name;
    EXPECT_EQ(frame->getTexture()->getHeight(), c.height) << name;
    EXPECT_EQ(frame->getOriginalSize(), engine::Size(static_cast<float>(c.width), static_cast<float>(c.height)))
        << name;
  }
}

TEST_F(SpriteFrameCacheTest, PlaceholderIsPaintedOnlyForABackendThatWantsPixels) {
  engine::Sprite* sprite = engine::Sprite::createFromFrame(frames().getPlaceholderFrame("p", engine::Size(40, 20)));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 20));

  // Passing false makes a backend that wants no pixels: the quad is recorded, but nothing is
  // painted.
  mediatest::RecordingBackend headless(false);
  headless.drawNode(*sprite);
  ASSERT_EQ(headless.quads.size(), 1u);
  EXPECT_TRUE(headless.images.empty());
  EXPECT_FALSE(sprite->getTexture()->hasDecodedPixels());

  mediatest::RecordingBackend drawing(true);
  drawing.drawNode(*sprite);
  drawing.drawNode(*sprite);
  ASSERT_EQ(drawing.images.size(), 1u) << "painted and uploaded once";
  const engine::Image& image = drawing.images[0];
  ASSERT_EQ(image.width, 40);
  ASSERT_EQ(image.height, 20);
  ASSERT_EQ(image.rgba.size(), 40u * 20 * 4);
  // Finds a pixel's four RGBA bytes in the row-by-row buffer: (20, 10) starts at (10 * 40 + 20) *
  // 4 = 1680.
  auto pixel = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * 40 + x) * 4]; };
  // A rounded rectangle: the corners clear, every other pixel an opaque neutral grey, the rim darker.
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 19}, {39, 19}}) EXPECT_EQ(pixel(x, y)[3], 0) << x << "," << y;
  const uint8_t* centre = pixel(20, 10);
  const uint8_t* rim = pixel(20, 0);
  EXPECT_EQ(centre[3], 255);
  EXPECT_EQ(rim[3], 255);
  EXPECT_LT(rim[0], centre[0]);
  EXPECT_EQ(pixel(0, 10)[0], rim[0]);
  EXPECT_EQ(pixel(20, 19)[0], rim[0]);
  // At (3, 3) the fill has already begun, so the rim is at most 3 pixels thick there.
  EXPECT_EQ(pixel(3, 3)[0], centre[0]);
  int opaque = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const uint8_t* p = pixel(x, y);
      if (p[3] == 0) continue;
      ++opaque;
      EXPECT_EQ(p[3], 255);
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey at " << x << "," << y;
    }
  }
  // 800 - 8 = 792, so at least 793 pixels are opaque and at most 7 are clear, four of them the
  // corners tested above.
  EXPECT_GT(opaque, 40 * 20 - 8) << "only the corners are clear";
}

}  // namespace
