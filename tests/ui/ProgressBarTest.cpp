/*
 * Builds progress bars from two atlas pictures and checks their structure, their clamped value and
 * the width of their fill. The fixture loads the atlas, makeBar creates a bar with fixed insets,
 * and a test then changes its value, range or size. Most results go through expectShare, which
 * measures the fill both as a node and as a cut of its picture, so a fill that was squeezed
 * instead of cut fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ClippingNode.h"
#include "engine/NineSliceSprite.h"
#include "engine/SpriteFrame.h"
#include "support/ParamName.h"
#include "support/core/UiFixture.h"
#include "ui/Dialog.h"
#include "ui/ProgressBar3.h"

namespace {

using engine::Rect;
using engine::Size;

// The splash atlas holds both bar pictures, 590 x 25; the fill sits at (2, 604) of the sheet.
class ProgressBar : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The pictures are looked up by frame name, so the atlas must be loaded before a bar is
    // created. A fatal failure in SetUp also keeps the test body from running.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addFramesFromAtlas("splash.plist"));
  }

  ProgressBar3* makeBar() {
    // The rectangle is the stretchable middle of the 590 x 25 picture. It leaves 590 - 15 - 560 =
    // 15 on the right and 25 - 12 - 1 = 12 at the bottom, so the insets are symmetric.
    ProgressBar3* bar = ProgressBar3::create("bar_shape.png", "bar_full.png", Rect(15, 12, 560, 1));
    EXPECT_NE(bar, nullptr);
    return bar;
  }

  // The fill's drawn share of the bar and of its picture; both must agree, since the fill is cut.
  static void expectShare(ProgressBar3* bar, float share) {
    // The fill is fetched anew on each check, because a change of value can replace the node and
    // leave an older pointer stale.
    engine::NineSliceSprite* fill = bar->getFill();
    ASSERT_NE(fill, nullptr);
    const Size size = bar->getContentSize();
    EXPECT_NEAR(fill->getContentSize().width, share * size.width, 0.01f);
    EXPECT_FLOAT_EQ(fill->getContentSize().height, size.height);
    // The picture's cut is measured in atlas pixels, whatever the bar's size: a share of 0.4 is
    // always 236 of 590, while the node is 400 wide in a bar of 1000.
    EXPECT_NEAR(fill->getTextureRect().size.width, share * 590, 0.01f);
    // The origin stays fixed, so the cut takes pixels away from the right end.
    EXPECT_FLOAT_EQ(fill->getTextureRect().origin.x, 2);
    EXPECT_FLOAT_EQ(fill->getTextureRect().origin.y, 604);
    EXPECT_EQ(fill->getParent(), bar->getClipper());
    EXPECT_EQ(bar->getClipper()->getChildren().size(), 1u) << "the old fill is replaced, not kept";
  }
};

TEST_F(ProgressBar, BuildsTrackClipperFillAndFront) {
  ProgressBar3* bar = makeBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getSourceName(), "bar_shape.png");
  EXPECT_EQ(bar->getBackgroundName(), "bar_shape.png");
  EXPECT_EQ(bar->getFrontName(), "bar_shape.png");
  EXPECT_EQ(bar->getFillName(), "bar_full.png");
  EXPECT_EQ(bar->getContentSize(), Size(590, 25));
  EXPECT_FLOAT_EQ(bar->getInsetLeft(), 15);
  EXPECT_FLOAT_EQ(bar->getInsetRight(), 15);
  EXPECT_FLOAT_EQ(bar->getInsetTop(), 12);
  EXPECT_FLOAT_EQ(bar->getInsetBottom(), 12);

  // The fill hangs under the clipper and the clip shape is its stencil, so neither counts as a
  // direct child of the bar.
  ASSERT_EQ(bar->getChildren().size(), 2u);
  EXPECT_EQ(bar->getChildByTag(ProgressBar2::kClipperTag), bar->getClipper());
  EXPECT_EQ(bar->getChildByTag(ProgressBar2::kFrontTag), bar->getFront());
  ASSERT_NE(bar->getClipper(), nullptr);
  EXPECT_EQ(bar->getClipper()->getStencil(), bar->getClipShape());
  EXPECT_EQ(bar->getClipShape()->getSourceName(), "bar_shape.png");
  EXPECT_EQ(bar->getClipShape()->getCapInsets(), Rect(15, 12, 560, 1));
  EXPECT_EQ(bar->getFront()->getOpacity(), 0);
  for (engine::Node* part :
       {static_cast<engine::Node*>(bar->getClipper()), static_cast<engine::Node*>(bar->getClipShape()),
        static_cast<engine::Node*>(bar->getFront()), static_cast<engine::Node*>(bar->getFill())}) {
    // Anchored at the lower left corner, a part that changes width keeps its left edge in place.
    EXPECT_EQ(part->getAnchorPoint(), engine::Vec2(0, 0));
  }
  EXPECT_FLOAT_EQ(bar->getMinimum(), 0);
  EXPECT_FLOAT_EQ(bar->getMaximum(), 100);
  EXPECT_FLOAT_EQ(bar->getValue(), 0);
  expectShare(bar, 0);
}

// One value set on a bar with the default range 0 to 100, the value it should keep after clamping,
// and the resulting share. For example, 12.5 is kept and gives 0.125, a fill 73.75 wide.
struct ValueCase {
  const char* name;
  float value;
  float stored;
  float share;
};

const ValueCase kValueCases[] = {
    {"Zero", 0, 0, 0},          {"Quarter", 25, 25, 0.25f},
    {"Full", 100, 100, 1},      {"AboveMaximum", 150, 100, 1},
    {"BelowMinimum", -5, 0, 0}, {"Fraction", 12.5f, 12.5f, 0.125f},
};

class ProgressBarValues : public ProgressBar, public testing::WithParamInterface<ValueCase> {};

TEST_P(ProgressBarValues, ClampsAndCutsTheFill) {
  ProgressBar3* bar = makeBar();
  ASSERT_NE(bar, nullptr);
  bar->setValue(GetParam().value);
  EXPECT_FLOAT_EQ(bar->getValue(), GetParam().stored);
  expectShare(bar, GetParam().share);
}

INSTANTIATE_TEST_SUITE_P(ProgressBar, ProgressBarValues, testing::ValuesIn(kValueCases), testsupport::ParamName());

TEST_F(ProgressBar, NewRangeKeepsTheValueAndChangesTheShare) {
  ProgressBar3* bar = makeBar();
  ASSERT_NE(bar, nullptr);
  bar->setValue(15);
  // 15 is halfway through 0 to 30, so the fill grows from 88.5 to 295 without a new setValue.
  bar->setMinMax(0, 30);
  EXPECT_FLOAT_EQ(bar->getValue(), 15);
  expectShare(bar, 0.5f);

  // A range that leaves the value outside clamps it.
  bar->setMinMax(20, 40);
  EXPECT_FLOAT_EQ(bar->getValue(), 20);
  expectShare(bar, 0);
}

TEST_F(ProgressBar, EmptyRangeShowsNoFill) {
  ProgressBar3* bar = makeBar();
  ASSERT_NE(bar, nullptr);
  // With equal ends the share has no defined quotient, so the bar must settle on 0. The value 50
  // is still clamped, to 10.
  bar->setMinMax(10, 10);
  bar->setValue(50);
  EXPECT_FLOAT_EQ(bar->getValue(), 10);
  expectShare(bar, 0);
}

TEST_F(ProgressBar, ResizedBarKeepsItsShare) {
  ProgressBar3* bar = makeBar();
  ASSERT_NE(bar, nullptr);
  bar->setValue(40);
  bar->setContentSize(Size(1000, 40));
  EXPECT_EQ(bar->getContentSize(), Size(1000, 40));
  EXPECT_EQ(bar->getFront()->getContentSize(), Size(1000, 40));
  EXPECT_EQ(bar->getClipShape()->getContentSize(), Size(1000, 40));
  EXPECT_FLOAT_EQ(bar->getValue(), 40);
  expectShare(bar, 0.4f);
  // The rounded ends keep their size: the insets do not stretch.
  EXPECT_FLOAT_EQ(bar->getInsetLeft(), 15);
}

TEST_F(ProgressBar, FrontPictureCanBeShown) {
  ProgressBar3* bar = makeBar();
  ASSERT_NE(bar, nullptr);
  // The front is switched through its opacity and stays in the tree either way.
  bar->setForeSpriteVisible(true);
  EXPECT_EQ(bar->getFront()->getOpacity(), 255);
  bar->setForeSpriteVisible(false);
  EXPECT_EQ(bar->getFront()->getOpacity(), 0);
}

TEST_F(ProgressBar, ZeroWidthRectangleGivesCapsAsWideAsThePictureIsHigh) {
  // Without a middle rectangle, each side cap is as wide as the picture is high: 25 on both sides
  // leaves 590 - 50 = 540, at the full height.
  ProgressBar3* bar = ProgressBar3::create("bar_shape.png", "bar_full.png", Rect());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getCapInsets(), Rect(25, 0, 540, 25));
  EXPECT_EQ(bar->getClipShape()->getCapInsets(), Rect(25, 0, 540, 25));
}

TEST_F(ProgressBar, MissingPicturesFailOrLeaveTheTrack) {
  // The track picture is required, so create gives null without it.
  EXPECT_EQ(ProgressBar3::create("no_such_bar.png", "bar_full.png", Rect(15, 12, 560, 1)), nullptr);
  // Without a fill picture the bar still shows its track and keeps its value.
  ProgressBar3* bare = ProgressBar3::create("bar_shape.png", "no_such_fill.png", Rect(15, 12, 560, 1));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getFill(), nullptr);
  // Setting a value has to cope with a null fill.
  bare->setValue(60);
  EXPECT_FLOAT_EQ(bare->getValue(), 60);
  EXPECT_TRUE(bare->getClipper()->getChildren().empty());
}

TEST_F(ProgressBar, FactoryMakesTheSplashBar) {
  ProgressBar3* bar = Dialog::createProgressBar();
  ASSERT_NE(bar, nullptr);
  bar->setValue(50);
  expectShare(bar, 0.5f);
}

}  // namespace
