// Pictures asked for by frame name when the atlas that holds the frame is missing or damaged: a placeholder of
// the frame's size stands in, so buttons and panels keep their place, their size and their touches.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Value.h"
#include "support/ParamName.h"
#include "support/TestPaths.h"
#include "support/core/UiFixture.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"

namespace {

using engine::Size;

// Takes the shared atlas's frames out of the cache after launch and checks what createSprite then
// returns: a sprite with a painted texture of the right size and name, or null for names that get
// no placeholder. The sizes come from the knownFrames() table, which one test compares with the
// atlas files themselves. The fixture does the removal, so the tests start without those frames;
// the last one builds a real button on placeholders and touches it near its edge.
engine::SpriteFrameCache& frames() { return *engine::SpriteFrameCache::getInstance(); }

// The committed common and game atlases' frames: name to size, read the way the cache reads them.
std::map<std::string, Size> atlasFrameSizes() {
  std::map<std::string, Size> sizes;
  for (const char* atlas : {"common.plist", "game.plist"}) {
    const engine::ValueMap root =
        engine::Files::getInstance()->readPlistMap(testsupport::assetsDir() + "/sprites/" + atlas);
    const auto found = root.find("frames");
    EXPECT_NE(found, root.end()) << atlas;
    // EXPECT lets the function go on, so an atlas without frames has to be skipped here before the
    // end iterator is read.
    if (found == root.end()) continue;
    for (const auto& [name, fields] : found->second.asValueMap()) {
      const engine::ValueMap& map = fields.asValueMap();
      const auto source = map.find("sourceSize");
      const auto frame = map.find("frame");
      // sourceSize is the size before trimming and is preferred; the rectangle in the atlas can be
      // smaller and serves when that field is absent.
      sizes[name] = source != map.end() ? engine::sizeFromString(source->second.asString())
                                        : engine::rectFromString(frame->second.asString()).size;
    }
  }
  return sizes;
}

class MissingFrames : public uitest::UiFixture {
 protected:
  // As after a failed load of the shared atlas: none of its frames is cached.
  void afterLaunch() override {
    // The base step goes first, so that a load made there cannot put the frames back after their
    // removal. The ASSERT confirms that one is really gone; with real frames cached the tests
    // would prove nothing.
    UiFixture::afterLaunch();
    frames().removeFramesFromAtlas("common.plist");
    ASSERT_EQ(frames().getFrame("panel_menu.png"), nullptr);
  }
};

// Comparing whole maps catches a frame missing on either side as well as a wrong size. The check
// for emptiness keeps two empty maps from passing as equal.
TEST_F(MissingFrames, TheKnownSizesAreTheAtlasesOwn) {
  const std::map<std::string, Size> atlases = atlasFrameSizes();
  ASSERT_FALSE(atlases.empty());
  std::map<std::string, Size> known;
  for (const KnownFrame& frame : knownFrames()) known[frame.name] = Size(frame.width, frame.height);
  EXPECT_EQ(known, atlases) << "a frame was added, renamed or resized in an atlas: the fallback must follow";
}

struct PlaceholderCase {
  const char* name;
  const char* frame;
  bool nineSlice;
  Size size;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the type;
// failures then show the case name instead of raw bytes.
void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.name; }

const PlaceholderCase kPlaceholderCases[] = {
    {"MenuButton", "panel_menu.png", true, {150, 60}},
    {"TopRightButton", "panel_softbutton_top_right_push.png", true, {180, 80}},
    {"Arrow", "arrow_up.png", true, {99, 97}},
    {"DialogFrame", "frame.png", true, {150, 150}},
    {"CardFace", "cards.png", true, {114, 147}},
    {"SidePlate", "player_lr_3.png", false, {200, 330}},
    {"TopPlate", "player_pd_select_3.png", false, {360, 200}},
    {"SuitPip", "light_h_3.png", false, {90, 90}},
    {"Title", "title_spades.png", false, {400, 120}},
};

class MissingFrame : public MissingFrames, public testing::WithParamInterface<PlaceholderCase> {};

TEST_P(MissingFrame, IsAPlaceholderOfTheFramesSizeUnderItsName) {
  const PlaceholderCase& c = GetParam();
  engine::Node* node = nullptr;
  engine::Texture* texture = nullptr;
  std::string source;
  // The two sprite classes are created separately, then reduced to node, texture and source name
  // so that the checks below serve both. The original size is read from the nine-slice sprite
  // alone.
  if (c.nineSlice) {
    auto* sprite = createSprite<engine::NineSliceSprite>(c.frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOriginalSize(), c.size);
    node = sprite;
    texture = sprite->getTexture();
    source = sprite->getSourceName();
  } else {
    auto* sprite = createSprite<engine::Sprite>(c.frame);
    ASSERT_NE(sprite, nullptr);
    node = sprite;
    texture = sprite->getTexture();
    source = sprite->getSourceName();
  }
  EXPECT_EQ(node->getContentSize(), c.size);
  EXPECT_EQ(source, c.frame) << "a button swaps its pictures by this name";
  ASSERT_NE(texture, nullptr);
  // Tells a placeholder from a picture cut out of an atlas. The next check wants the texture
  // itself to have the frame's size, not a small one stretched to fit.
  EXPECT_TRUE(texture->isPainted());
  EXPECT_EQ(Size(static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight())), c.size);
}

INSTANTIATE_TEST_SUITE_P(Frames, MissingFrame, testing::ValuesIn(kPlaceholderCases), testsupport::ParamName());

TEST_F(MissingFrames, AFrameThatIsCachedOrANameNoAtlasHoldsGetsNoPlaceholder) {
  // The splash atlas was never loaded here; load it and its frames are the real ones.
  ASSERT_TRUE(frames().addFramesFromAtlas("splash.plist"));
  engine::NineSliceSprite* bar = createSprite<engine::NineSliceSprite>("bar_shape.png");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->getTexture()->isPainted());
  EXPECT_EQ(bar->getTexture(), frames().getFrame("bar_shape.png")->getTexture());
  // Background pictures come from files; without one the screens do without.
  EXPECT_EQ(createSprite<engine::Sprite>("no_such_picture.png"), nullptr);
  EXPECT_EQ(createSprite<engine::Sprite>(""), nullptr);
  // The splash's logo and loading bar: its screen does without them.
  frames().removeFramesFromAtlas("splash.plist");
  // The name was a real frame a moment ago, yet it gives null once its atlas is removed:
  // placeholders cover the shared frames, not the splash's.
  EXPECT_EQ(createSprite<engine::Sprite>("logo.png"), nullptr);
  EXPECT_EQ(createSprite<engine::NineSliceSprite>("bar_full.png"), nullptr);
}

// panel_menu.png is asked for six times through two sprite classes, and still one report is
// expected for the name.
TEST_F(MissingFrames, EachMissingFrameIsReportedOnce) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(createSprite<engine::NineSliceSprite>("panel_menu.png"), nullptr);
    EXPECT_NE(createSprite<engine::Sprite>("panel_menu.png"), nullptr);
    EXPECT_NE(createSprite<engine::NineSliceSprite>("panel_menu_back.png"), nullptr);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  // Counts by searching again one character after the last hit. The quotes in the needle keep a
  // name from matching as part of a longer one.
  auto count = [&err](const std::string& needle) {
    int n = 0;
    for (size_t at = err.find(needle); at != std::string::npos; at = err.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\"panel_menu.png\""), 1) << err;
  EXPECT_EQ(count("\"panel_menu_back.png\""), 1) << err;
}

// The placeholder is 150 wide and centred on x 400, so its right edge is at 475: the tap at 474
// hits and the one at 477 misses, which leaves one log entry.
TEST_F(MissingFrames, AButtonKeepsItsSizeAndTakesTouches) {
  Menu2* menu = Menu2::create();
  scene_->addChild(menu);
  MenuItemImageZoom2* button = uitest::makeButton([this](engine::RefCounted*) { log_.add("pressed"); });
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getContentSize(), Size(150, 60));
  button->setPosition(engine::Vec2(400, 300));
  button->updateMoveOrigin();
  menu->addChild(button);

  // Just inside its right edge, then just outside it.
  host_.touchWorld(engine::TouchPhase::Began, 0, engine::Vec2(474, 300));
  host_.touchWorld(engine::TouchPhase::Ended, 0, engine::Vec2(474, 300));
  host_.touchWorld(engine::TouchPhase::Began, 0, engine::Vec2(477, 300));
  host_.touchWorld(engine::TouchPhase::Ended, 0, engine::Vec2(477, 300));
  EXPECT_EQ(log_.text(), "pressed\n");
}

}  // namespace
