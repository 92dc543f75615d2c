// Zoom buttons and the touch menu, driven through the real input path on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NineSliceSprite.h"
#include "engine/backend/null/NullAudioBackend.h"
#include "storage/Profile.h"
#include "support/ParamName.h"
#include "support/core/UiFixture.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"
#include "ui/NodeHelpers.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

// Sends touches to the host at world positions, steps the clock by hand in frames of 1/60 s, and
// then reads the buttons' scale, position and selection. Activations write a name to the fixture's
// log_, so its text tells which callback ran and how often. No time passes between two touches
// unless frames() is called, which separates what happens at once from what is animated. Later
// tests cover how the menu picks an item and how a button swaps and resizes its pictures.
constexpr float kFrame = 1.0f / 60;

class ZoomButton : public uitest::UiFixture {
 protected:
  // The base set-up runs first because scene_ is used below. Profile::sounds is static and one
  // test switches it off, so it is switched on again here.
  void SetUp() override {
    UiFixture::SetUp();
    Profile::sounds = true;
    menu_ = Menu2::create();
    scene_->addChild(menu_);
  }

  // A button at the position that logs its activations by name.
  MenuItemImageZoom2* button(const std::string& name, Vec2 at, int z = 0) {
    // The name is captured by copy because the callback runs after the reference parameter is
    // gone.
    MenuItemImageZoom2* item = uitest::makeButton([this, name](engine::RefCounted*) { log_.add(name); });
    EXPECT_NE(item, nullptr);
    item->setPosition(at);
    // Must follow setPosition: the origin has to be the place just set, and the MoveSnap case
    // relies on coming back to it.
    item->updateMoveOrigin();
    menu_->addChild(item, z);
    return item;
  }
  // Lets count/60 seconds pass, so frames(6) is the 0.1 s that a full zoom or slide takes.
  void frames(int count) {
    for (int i = 0; i < count; ++i) host_.stepFrame(kFrame);
  }
  void touch(TouchPhase phase, Vec2 at) { host_.touchWorld(phase, 0, at); }

  Menu2* menu_ = nullptr;
};

// The scale runs evenly from 1 to 1.2 over 6 frames, so after 3 it is 1 + 0.2 * 3 / 6 = 1.1.
TEST_F(ZoomButton, PressZoomsOverATenthOfASecondAndReleaseActivatesAtRestScale) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  item->setZoomScale(1.2f);
  touch(TouchPhase::Began, {400, 300});
  EXPECT_TRUE(item->getSelectedStatus());
  EXPECT_TRUE(item->isSelected());
  frames(3);
  EXPECT_NEAR(item->getScaleX(), 1.1f, 1e-5) << "half way after 3 of 6 frames";
  frames(3);
  EXPECT_FLOAT_EQ(item->getScaleX(), 1.2f);
  EXPECT_FLOAT_EQ(item->getScaleY(), 1.2f);
  EXPECT_EQ(log_.text(), "") << "nothing fires on press";

  // No frame is stepped after the release, so the callback, the return to scale 1 and the end of
  // the zoom action must all happen inside the touch call.
  touch(TouchPhase::Ended, {400, 300});
  EXPECT_EQ(log_.text(), "A\n");
  EXPECT_FLOAT_EQ(item->getScaleX(), 1) << "activated at once at its rest scale, without zooming back";
  EXPECT_EQ(item->getRunningActionCount(), 0);
  EXPECT_FALSE(item->getSelectedStatus());
}

// The way back also takes 6 frames, so from 2 to 1 the scale is 1.5 after 3.
TEST_F(ZoomButton, CancelledTouchZoomsBackWithoutActivating) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  item->setZoomScale(2);
  touch(TouchPhase::Began, {400, 300});
  frames(6);
  touch(TouchPhase::Cancelled, {400, 300});
  frames(3);
  EXPECT_NEAR(item->getScaleX(), 1.5f, 1e-5);
  frames(3);
  EXPECT_FLOAT_EQ(item->getScaleX(), 1);
  EXPECT_EQ(log_.text(), "");
}

// With a rest scale of 0.5 and a zoom of 2 the target is 1. After 3 frames the item stands at
// 0.75; if the second press took that as the rest scale, the target would become 1.5.
TEST_F(ZoomButton, RepressWhileZoomingKeepsTheFirstTargets) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  item->setScale(0.5f);
  item->setZoomScale(2);
  item->selected();
  frames(3);
  // Pressed again mid-zoom (a second finger path): the rest scale is not taken from the half-zoomed item.
  item->selected();
  frames(6);
  EXPECT_FLOAT_EQ(item->getScaleX(), 1);
  EXPECT_EQ(item->getScaleOrigin(), Vec2(0.5f, 0.5f));
}

// The zoom multiplies the axes separately: 2 * 1.5 = 3 and 0.5 * 1.5 = 0.75. One saved scale
// cannot hold two different values, and 1 is expected for it here.
TEST_F(ZoomButton, UnequalRestScalesZoomPerAxis) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  item->setScaleX(2);
  item->setScaleY(0.5f);
  item->setZoomScale(1.5f);
  item->selected();
  EXPECT_FLOAT_EQ(item->getSavedScale(), 1);
  frames(6);
  EXPECT_FLOAT_EQ(item->getScaleX(), 3);
  EXPECT_FLOAT_EQ(item->getScaleY(), 0.75f);
}

// No zoom scale is set, so the scale stays at 1 while the slide covers 30 units in 6 frames: 300 +
// 30 * 3 / 6 = 315 half way, then 330.
TEST_F(ZoomButton, DefaultZoomKeepsTheSizeAndOnlyTheSlideMoves) {
  MenuItemImageZoom2* item = button("card", {400, 300});
  item->setMoveEnabled(true);
  item->setMoveDelta({0, 30});
  touch(TouchPhase::Began, {400, 300});
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  frames(3);
  EXPECT_FLOAT_EQ(item->getScaleX(), 1);
  EXPECT_NEAR(item->getPositionY(), 315, 1e-3);
  frames(3);
  EXPECT_FLOAT_EQ(item->getPositionY(), 330);
}

struct ReleaseCase {
  const char* name;
  MenuImageMove moveType;
  float expectedY;
};

// The release comes after 3 of 6 frames, at 300 + 15 = 315; one move type leaves the card there,
// the other puts it back at 300.
const ReleaseCase kReleaseCases[] = {
    {"MoveBackStaysWhereTheSlideLeftIt", MenuImageMoveBack, 315},
    {"MoveSnapReturnsToTheOrigin", MenuImageMoveSnap, 300},
};

class ZoomButtonRelease : public ZoomButton, public testing::WithParamInterface<ReleaseCase> {};

// The card has risen 15, less than half its height of 60, so a release at its starting point still
// lands on it and activates it.
TEST_P(ZoomButtonRelease, LiftedCardReleasedOverItself) {
  MenuItemImageZoom2* item = button("card", {400, 300});
  item->setMoveEnabled(true);
  item->setMoveDelta({0, 30});
  item->setMoveType(GetParam().moveType);
  touch(TouchPhase::Began, {400, 300});
  frames(3);
  touch(TouchPhase::Ended, {400, 300});
  EXPECT_EQ(log_.text(), "card\n");
  EXPECT_NEAR(item->getPositionY(), GetParam().expectedY, 1e-3);
  // Ten frames outlast the 6 of a full slide, so a slide left running would show up here.
  frames(10);
  EXPECT_NEAR(item->getPositionY(), GetParam().expectedY, 1e-3) << "nothing moves it afterwards";
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomButtonRelease, testing::ValuesIn(kReleaseCases), testsupport::ParamName());

// Disabled after 3 of 6 frames, at scale 1.25 and y 315: the scale must jump back to 1 while the
// card stays at 315.
TEST_F(ZoomButton, DisablingAPressedButtonRestoresItsScaleButNotItsPosition) {
  MenuItemImageZoom2* item = button("card", {400, 300});
  item->setZoomScale(1.5f);
  item->setMoveEnabled(true);
  item->setMoveDelta({0, 30});
  touch(TouchPhase::Began, {400, 300});
  frames(3);
  item->setEnabled(false);
  EXPECT_EQ(item->getRunningActionCount(), 0);
  EXPECT_FLOAT_EQ(item->getScaleX(), 1);
  EXPECT_NEAR(item->getPositionY(), 315, 1e-3);
  frames(6);
  EXPECT_NEAR(item->getPositionY(), 315, 1e-3);
  // Aimed at the card's present place, so the empty log cannot be put down to a miss.
  touch(TouchPhase::Ended, {400, 315});
  EXPECT_EQ(log_.text(), "") << "a disabled item is not activated";
  EXPECT_FALSE(item->getSelectedStatus());
}

TEST_F(ZoomButton, ActivateAsSelectedFiresOnPressAndNotAgainOnRelease) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  item->setActivateAsSelected(true);
  touch(TouchPhase::Began, {400, 300});
  EXPECT_EQ(log_.text(), "A\n");
  touch(TouchPhase::Ended, {400, 300});
  EXPECT_EQ(log_.text(), "A\n");
}

TEST_F(ZoomButton, DisabledAsActivatedTurnsItselfOffAfterOneActivation) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  item->setDisabledAsActivated(true);
  tap(item);
  tap(item);
  EXPECT_EQ(log_.text(), "A\n");
  EXPECT_FALSE(item->isEnabled());
}

TEST_F(ZoomButton, ActivationPlaysTheClickUnderTheSoundSwitch) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  host_.audio().clearCalls();
  tap(item);
  Profile::sounds = false;
  tap(item);
  const std::vector<engine::AudioCall> plays = host_.audio().getPlays();
  // ASSERT, because plays[0] is read next. Two taps give one click but two log entries: the switch
  // silences the sound and leaves the activation alone.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NE(plays[0].path.find("sounds/click.ogg"), std::string::npos);
  EXPECT_FLOAT_EQ(plays[0].volume, 1);
  EXPECT_EQ(log_.text(), "A\nA\n");
}

// ---- the menu's choice of item

struct OverlapCase {
  const char* name;
  int firstZ;
  int secondZ;
  const char* expected;
};

const OverlapCase kOverlapCases[] = {
    {"HigherZWinsThoughAddedFirst", 5, 3, "first"},
    {"HigherZWinsWhenAddedLast", 3, 5, "second"},
    {"EqualZGoesToTheLaterChild", 4, 4, "second"},
};

class MenuOverlap : public ZoomButton, public testing::WithParamInterface<OverlapCase> {};

// The buttons are 150 wide, so they span x 325 to 475 and 365 to 515; the touch at 420 lies in
// both.
TEST_P(MenuOverlap, FrontMostItemTakesTheTouch) {
  button("first", {400, 300}, GetParam().firstZ);
  button("second", {440, 300}, GetParam().secondZ);
  touch(TouchPhase::Began, {420, 300});
  touch(TouchPhase::Ended, {420, 300});
  EXPECT_EQ(log_.text(), std::string(GetParam().expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuOverlap, testing::ValuesIn(kOverlapCases), testsupport::ParamName());

// Three buttons share one place. The two in front, at z 3 and 2, are passed over and the touch
// reaches the one at z 1.
TEST_F(ZoomButton, MenuSkipsHiddenAndDisabledItems) {
  button("back", {400, 300}, 1);
  MenuItemImageZoom2* hidden = button("hidden", {400, 300}, 2);
  MenuItemImageZoom2* disabled = button("disabled", {400, 300}, 3);
  hidden->setVisible(false);
  disabled->setEnabled(false);
  tap(hidden);
  EXPECT_EQ(log_.text(), "back\n");
}

// A covers x 225 to 375 and B 525 to 675, so a finger at 900 is over neither. Coming back to B
// selects it again although the touch began on A, and the release activates B alone.
TEST_F(ZoomButton, FingerSlidingAcrossCardsMovesThePress) {
  MenuItemImageZoom2* a = button("A", {300, 300});
  MenuItemImageZoom2* b = button("B", {600, 300});
  touch(TouchPhase::Began, {300, 300});
  EXPECT_TRUE(a->getSelectedStatus());
  touch(TouchPhase::Moved, {600, 300});
  EXPECT_FALSE(a->getSelectedStatus());
  EXPECT_TRUE(b->getSelectedStatus());
  EXPECT_EQ(menu_->getTrackedItem(), b);
  touch(TouchPhase::Moved, {900, 300});
  EXPECT_FALSE(b->getSelectedStatus());
  EXPECT_EQ(menu_->getTrackedItem(), nullptr);
  touch(TouchPhase::Moved, {600, 300});
  touch(TouchPhase::Ended, {600, 300});
  EXPECT_EQ(log_.text(), "B\n");
  EXPECT_FALSE(menu_->isTracking());
}

TEST_F(ZoomButton, ReleaseOffEveryItemActivatesNothing) {
  button("A", {300, 300});
  touch(TouchPhase::Began, {300, 300});
  touch(TouchPhase::Moved, {1000, 900});
  touch(TouchPhase::Ended, {1000, 900});
  EXPECT_EQ(log_.text(), "");
}

// Three taps on one button: refused by the disabled menu, refused under the hidden holder, then
// accepted. The single log entry shows that a refused tap is not kept for later.
TEST_F(ZoomButton, MenuRefusesTouchesWhileDisabledOrUnderAHiddenParent) {
  MenuItemImageZoom2* item = button("A", {300, 300});
  menu_->setEnabled(false);
  tap(item);
  menu_->setEnabled(true);
  engine::Node* holder = engine::Node::create();
  scene_->addChild(holder);
  // Holds a reference while the menu has no parent, since menu_ is a plain pointer and leaving the
  // scene could release the menu.
  engine::RefPtr<Menu2> keep(menu_);
  menu_->removeFromParent();
  holder->addChild(menu_);
  holder->setVisible(false);
  tap(item);
  EXPECT_EQ(log_.text(), "");
  holder->setVisible(true);
  tap(item);
  EXPECT_EQ(log_.text(), "A\n");
}

// The callback takes the menu out of the scene while the menu is still handling the release that
// triggered it. The extra frame at the end brings out anything that still refers to the menu.
TEST_F(ZoomButton, ActivationThatRemovesTheMenuIsSafe) {
  MenuItemImageZoom2* item = uitest::makeButton([this](engine::RefCounted*) {
    log_.add("removing");
    menu_->removeFromParent();
  });
  item->setPosition(300, 300);
  menu_->addChild(item);
  tap(item);
  EXPECT_EQ(log_.text(), "removing\n");
  host_.stepFrame(kFrame);
}

TEST_F(ZoomButton, CreateFormsHoldTheirItems) {
  MenuItemImageZoom2* a = uitest::makeButton(nullptr);
  MenuItemImageZoom2* b = uitest::makeButton(nullptr);
  Menu2* listed = Menu2::create({a, b});
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->getChildrenCount(), 2u);
  Menu2* fromArray = Menu2::createWithArray({uitest::makeButton(nullptr)});
  ASSERT_NE(fromArray, nullptr);
  EXPECT_EQ(fromArray->getChildrenCount(), 1u);
  EXPECT_EQ(Menu2::createWithItems({})->getChildrenCount(), 0u);
}

// ---- pictures of a button

class ZoomButtonPictures : public ZoomButton {};

// The first name is found as a file and the second as an atlas frame; the third is found nowhere,
// which leaves its slot null without failing the creation. The item takes its size from the normal
// picture.
TEST_F(ZoomButtonPictures, NamesComeFromFilesOrFramesAndMissingOnesLeaveTheSlotEmpty) {
  MenuItemImageZoom2* item = MenuItemImageZoom2::create("fon.png", "panel_menu.png", "no_such.png", nullptr);
  ASSERT_NE(item, nullptr);
  auto* normal = dynamic_cast<engine::NineSliceSprite*>(item->getNormalImage());
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->getSourceName(), "fon.png");
  EXPECT_NE(dynamic_cast<engine::NineSliceSprite*>(item->getSelectedImage()), nullptr);
  EXPECT_EQ(item->getDisabledImage(), nullptr);
  EXPECT_EQ(item->getContentSize(), normal->getContentSize());
  ASSERT_EQ(item->getNormalImageNames().size(), 1u);
  EXPECT_EQ(item->getNormalImageNames()[0], "fon.png");
}

// The caption sits at 75/150 = 0.5 and 15/60 = 0.25 of the button; at 300 x 240 that becomes (150,
// 60).
TEST_F(ZoomButtonPictures, ResizeKeepsTheCaptionAtTheSameFraction) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  engine::Node* caption = engine::Node::create();
  caption->setPosition(75, 15);
  item->addChild(caption, 1, MenuItemImageZoom::kCaptionTag);
  item->setContentSize({300, 240});
  EXPECT_EQ(caption->getPosition(), Vec2(150, 60));
  EXPECT_EQ(item->getNormalImage()->getContentSize(), engine::Size(300, 240));
  EXPECT_EQ(item->getSelectedImage()->getContentSize(), engine::Size(300, 240));
}

// The list holds panel_menu.png and then the added name, so three taps show second, first, second.
// Size and mirroring are set once and must survive each swap.
TEST_F(ZoomButtonPictures, SwapAlternatesTwoPicturesKeepingSizeAndMirroring) {
  MenuItemImageZoom2* item = button("toggle", {400, 300});
  item->addNormalImage("panel_softbutton_top.png");
  item->setNormalImageSwap(true);
  item->setContentSize({200, 90});
  static_cast<engine::NineSliceSprite*>(item->getNormalImage())->setFlippedX(true);
  // Asks the item for its picture on each call, since a swap can put another node in its place.
  auto normalName = [item] { return static_cast<engine::NineSliceSprite*>(item->getNormalImage())->getSourceName(); };
  const std::vector<std::string> expected{"panel_softbutton_top.png", "panel_menu.png", "panel_softbutton_top.png"};
  for (const std::string& name : expected) {
    tap(item);
    EXPECT_EQ(normalName(), name);
    EXPECT_EQ(item->getContentSize(), engine::Size(200, 90));
    EXPECT_EQ(item->getNormalImage()->getContentSize(), engine::Size(200, 90));
    EXPECT_TRUE(static_cast<engine::NineSliceSprite*>(item->getNormalImage())->isFlippedX());
  }
  EXPECT_EQ(log_.text(), "toggle\ntoggle\ntoggle\n");
}

// With the list panel_menu, no_such, arrow_up the first swap steps over the missing name to
// arrow_up, and the next wraps round to the start. A list of one leaves the same node in place.
TEST_F(ZoomButtonPictures, SwapSkipsMissingPicturesAndASingleEntryChangesNothing) {
  MenuItemImageZoom2* single = button("single", {400, 300});
  engine::Node* before = single->getNormalImage();
  single->swapNormalImage();
  EXPECT_EQ(single->getNormalImage(), before);

  MenuItemImageZoom2* item = button("list", {700, 300});
  item->addNormalImage("no_such.png");
  item->addNormalImage("arrow_up.png");
  item->swapNormalImage();
  EXPECT_EQ(static_cast<engine::NineSliceSprite*>(item->getNormalImage())->getSourceName(), "arrow_up.png");
  item->swapNormalImage();
  EXPECT_EQ(static_cast<engine::NineSliceSprite*>(item->getNormalImage())->getSourceName(), "panel_menu.png");
}

// The new picture takes over the vertical flip, the 400 x 100 size and the insets: the cap
// rectangle's origin (20, 10) gives left 20 and top 10.
TEST_F(ZoomButtonPictures, SetImageKeepingTheLookTakesMirroringInsetsAndSize) {
  MenuItemImageZoom2* item = button("A", {400, 300});
  item->setCapInsets({20, 10, 110, 40});
  item->setContentSize({400, 100});
  static_cast<engine::NineSliceSprite*>(item->getSelectedImage())->setFlippedY(true);
  item->setImage(MenuImageSelected, "panel_softbutton_top.png");
  auto* selected = static_cast<engine::NineSliceSprite*>(item->getSelectedImage());
  EXPECT_EQ(selected->getSourceName(), "panel_softbutton_top.png");
  EXPECT_TRUE(selected->isFlippedY());
  EXPECT_EQ(selected->getContentSize(), engine::Size(400, 100));
  EXPECT_FLOAT_EQ(selected->getInsetLeft(), 20);
  EXPECT_FLOAT_EQ(selected->getInsetTop(), 10);
  EXPECT_EQ(item->getContentSize(), engine::Size(400, 100));

  item->setImage(MenuImageNormal, "no_such.png");
  EXPECT_EQ(static_cast<engine::NineSliceSprite*>(item->getNormalImage())->getSourceName(), "panel_menu.png");
  // With false nothing is carried over, so the button shrinks from 400 x 100 to the picture's own
  // 99 x 97.
  item->setImage(MenuImageNormal, createSprite<engine::NineSliceSprite>("arrow_up.png"), false);
  EXPECT_EQ(item->getContentSize(), engine::Size(99, 97)) << "without keepLook the picture gives its own size";
  item->removeImage(MenuImageSelected);
  EXPECT_EQ(item->getSelectedImage(), nullptr);
}

}  // namespace
