/*
 * Sends synthetic touches through the input dispatcher and checks which menu item reacts and in
 * what order. Logging items append to one string in the fixture, so a whole gesture is compared as
 * a single text such as "a+ a- a! ". The fixture brings a scene to the running state before it
 * adds the menu, and shuts the director down after each test. The sprite item tests use images
 * that count their own destruction, which shows who still holds an image and when it dies. Object
 * lifetime matters throughout: new nodes belong to the autorelease pool until a parent or a retain
 * holds them.
 */
#include "engine/Menu.h"
#include "support/ParamName.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Scene.h"

using engine::Director;
using engine::MenuItem;
using engine::Node;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// An item that writes "name+" on selected, "name-" on unselected and "name!" when activated.
class LogItem : public MenuItem {
 public:
  // The item is handed to the autorelease pool, so it must get a parent or be retained before the
  // frame ends. The callback copies the name but refers to the caller's log, which therefore has
  // to outlive the item.
  static LogItem* make(const std::string& name, std::string& log) {
    auto* item = new LogItem(name, log);
    item->initWithCallback([&log, name](engine::RefCounted*) { log += name + "! "; });
    item->setContentSize({100, 50});
    item->autorelease();
    return item;
  }
  // The base call keeps the selected flag up to date, which the scene dump reports; the log entry
  // only adds to it.
  void selected() override {
    MenuItem::selected();
    log_ += name_ + "+ ";
  }
  void unselected() override {
    MenuItem::unselected();
    log_ += name_ + "- ";
  }

 private:
  LogItem(std::string name, std::string& log) : name_(std::move(name)), log_(log) {}
  std::string name_;
  // Belongs to the fixture, which still exists when items are destroyed during TearDown.
  std::string& log_;
};

// A running scene holding one menu; items are 100 × 50, centred where they are placed.
class Menu : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null menu_.
  // The menu joins a scene that is already running.
  void SetUp() override {
    scene_ = engine::Scene::create();
    Director::getInstance()->startWithScene(scene_);
    Director::getInstance()->runFrame(1.0f / 60);
    ASSERT_TRUE(scene_->isRunning());
    menu_ = engine::Menu::create();
    scene_->addChild(menu_);
  }
  void TearDown() override { Director::getInstance()->shutdown(); }

  // The position is in the menu's space. It equals world space as long as the menu stays at the
  // origin, unscaled, so most tests tap at the very coordinates they pass here.
  LogItem* item(const std::string& name, Vec2 position, int z = 0) {
    LogItem* made = LogItem::make(name, log_);
    made->setPosition(position);
    menu_->addChild(made, z);
    return made;
  }
  // The id tells fingers apart; tests with a single finger leave it at 0.
  static void touch(TouchPhase phase, Vec2 world, int id = 0) {
    Director::getInstance()->getInputDispatcher()->dispatchTouch(phase, id, world);
  }
  // Ends a frame, so objects only the autorelease pool held are destroyed.
  static void drainPool() { Director::getInstance()->runFrame(1.0f / 60); }
  // On an enabled item this logs "a+ a- a! ": selected at the press, then unselected and activated
  // at the release.
  void tap(Vec2 world) {
    touch(TouchPhase::Began, world);
    touch(TouchPhase::Ended, world);
  }

  // Neither pointer owns its object: the director keeps the scene and the scene keeps the menu. A
  // test that removes the menu must not use menu_ afterwards unless it has retained it.
  engine::Scene* scene_ = nullptr;
  engine::Menu* menu_ = nullptr;
  std::string log_;
  int destroyedImages_ = 0;
};

// Items stacked on one spot, in the order added; the expected one is the front-most enabled, visible one.
struct StackItem {
  int z;
  bool visible;
  bool enabled;
};

struct StackCase {
  const char* name;
  std::vector<StackItem> items;
  int expected;  // index into items, -1 for none
};

// In HiddenHighZFallsToNext, item 0 has the highest z but is hidden, so item 1 with z 1 wins over
// item 2 with z 0 and the log reads "1+ 1- 1! ".
const StackCase kStackCases[] = {
    {"LastOfEqualZ", {{0, true, true}, {0, true, true}, {0, true, true}}, 2},
    {"HighestZWhateverTheOrder", {{3, true, true}, {0, true, true}, {1, true, true}}, 0},
    {"NegativeZBehind", {{-1, true, true}, {0, true, true}}, 1},
    {"InvisibleSkipped", {{0, true, true}, {0, false, true}}, 0},
    {"DisabledSkipped", {{0, true, true}, {5, true, false}}, 0},
    {"OnlyHiddenOrDisabled", {{0, false, true}, {0, true, false}}, -1},
    {"HiddenHighZFallsToNext", {{2, false, true}, {1, true, true}, {0, true, true}}, 1},
};

// Menu already derives from testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MenuStack : public Menu, public testing::WithParamInterface<StackCase> {};

// Each item is named after its index, so the log itself tells which one was picked. The items
// share one position, which leaves z, insertion order and the two flags to decide.
TEST_P(MenuStack, PicksFrontMostEnabledVisibleItem) {
  const StackCase& c = GetParam();
  for (size_t i = 0; i < c.items.size(); ++i) {
    LogItem* made = item(std::to_string(i), {200, 200}, c.items[i].z);
    made->setVisible(c.items[i].visible);
    made->setEnabled(c.items[i].enabled);
  }
  tap({200, 200});
  // For an expected index of -1 this string goes unused, because the comparison below then wants
  // an empty log.
  const std::string n = std::to_string(c.expected);
  EXPECT_EQ(log_, c.expected < 0 ? "" : n + "+ " + n + "- " + n + "! ");
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuStack, testing::ValuesIn(kStackCases), testsupport::ParamName());

// The rectangle is 200 ± 50 by 200 ± 25. Two opposite corners count as hits, while points half a
// unit outside the left and top edges miss.
TEST_F(Menu, TouchRectangleIncludesEdgesOnly) {
  item("a", {200, 200});  // covers (150..250, 175..225)
  tap({150, 175});
  tap({250, 225});
  EXPECT_EQ(log_, "a+ a- a! a+ a- a! ");
  log_.clear();
  tap({149.5f, 200});
  tap({200, 225.5f});
  EXPECT_EQ(log_, "");
}

// The item's centre moves to 1000 + 0.5 × 200 = 1100 across and 0.5 × 200 = 100 up, so a tap at
// its untransformed place must now miss.
TEST_F(Menu, HitTestFollowsMenuTransform) {
  item("a", {200, 200});
  menu_->setPosition({1000, 0});
  menu_->setScale(0.5f);  // the item now covers (1075..1125, 87.5..112.5)
  tap({200, 200});
  EXPECT_EQ(log_, "");
  tap({1100, 100});
  EXPECT_EQ(log_, "a+ a- a! ");
}

// The highlight follows the finger: the item being left is unselected before the next one is
// selected. Leaving every item does not end the tracking, so sliding back selects a again.
// Activation goes to the item under the finger at release.
TEST_F(Menu, FollowsASlidingFinger) {
  item("a", {200, 200});
  item("b", {400, 200});
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Moved, {210, 200});  // still on a: nothing changes
  touch(TouchPhase::Moved, {400, 200});
  touch(TouchPhase::Moved, {600, 600});  // off every item
  touch(TouchPhase::Moved, {200, 190});
  touch(TouchPhase::Ended, {200, 190});
  EXPECT_EQ(log_, "a+ a- b+ b- a+ a- a! ");
}

// Sliding off already unselects the item, so the release adds nothing to the log.
TEST_F(Menu, ReleaseOffEveryItemActivatesNothing) {
  item("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Moved, {600, 600});
  touch(TouchPhase::Ended, {600, 600});
  EXPECT_EQ(log_, "a+ a- ");
}

// Whether the menu follows a touch is settled when it begins. A finger that lands on empty space
// and then slides onto an item is ignored up to its release. A cancelled touch unselects its item
// without activating it, and the Ended sent after it finds nothing being tracked.
TEST_F(Menu, ActivatesOnlyOnReleaseWhileTracking) {
  item("a", {200, 200});
  touch(TouchPhase::Began, {600, 600});  // refused: no item there
  touch(TouchPhase::Moved, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(log_, "");

  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Cancelled, {200, 200});
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(log_, "a+ a- ");
}

// The second finger lands on b, yet b is not even selected, and its release does not end the first
// finger's touch.
TEST_F(Menu, SecondFingerRefusedWhileTracking) {
  item("a", {200, 200});
  item("b", {400, 200});
  touch(TouchPhase::Began, {200, 200}, 0);
  touch(TouchPhase::Began, {400, 200}, 1);
  touch(TouchPhase::Ended, {400, 200}, 1);
  touch(TouchPhase::Ended, {200, 200}, 0);
  EXPECT_EQ(log_, "a+ a- a! ");
}

TEST_F(Menu, DisabledMenuPassesTouchesOn) {
  item("a", {200, 200});
  std::string behind;
  engine::TouchListener* listener = engine::TouchListener::create();
  // Returning false declines the touch, so this listener only records that a touch got as far as
  // it.
  listener->onTouchBegan = [&behind](engine::Touch*, engine::Event*) {
    behind += "began ";
    return false;
  };
  Director::getInstance()->getInputDispatcher()->addListener(listener, 10);

  menu_->setEnabled(false);
  EXPECT_FALSE(menu_->isEnabled());
  tap({200, 200});
  EXPECT_EQ(log_, "");
  EXPECT_EQ(behind, "began ");

  // Enabled again, the menu takes and swallows the touch.
  menu_->setEnabled(true);
  tap({200, 200});
  EXPECT_EQ(log_, "a+ a- a! ");
  // Still the single entry from the first tap: the second tap was swallowed before it reached the
  // listener.
  EXPECT_EQ(behind, "began ");
}

// Disabling the menu in the middle of a touch does not stop that touch; the item is still
// activated on release.
TEST_F(Menu, EnabledFlagReadOnlyWhenTouchBegins) {
  item("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  menu_->setEnabled(false);
  touch(TouchPhase::Ended, {200, 200});
  EXPECT_EQ(log_, "a+ a- a! ");
}

TEST_F(Menu, InvisibleMenuOrAncestorIgnoresTouches) {
  Node* holder = Node::create();
  scene_->addChild(holder);
  // Holds the menu while it changes parent, so the move does not rely on the autorelease pool
  // still having a reference. The release comes only after holder has taken the menu over.
  menu_->retain();
  menu_->removeFromParent(false);
  holder->addChild(menu_);
  menu_->release();
  item("a", {200, 200});

  // The two conditions are tried one at a time: first a hidden ancestor with a visible menu, then
  // a visible ancestor with a hidden menu.
  holder->setVisible(false);
  tap({200, 200});
  holder->setVisible(true);
  menu_->setVisible(false);
  tap({200, 200});
  EXPECT_EQ(log_, "");

  menu_->setVisible(true);
  tap({200, 200});
  EXPECT_EQ(log_, "a+ a- a! ");
}

// Unlike the menu's flag, the item's flag counts at the moment of release, so disabling it between
// press and release suppresses the callback.
TEST_F(Menu, DisabledItemIsNotActivated) {
  LogItem* a = item("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  a->setEnabled(false);
  touch(TouchPhase::Ended, {200, 200});
  // Selected and unselected, but a disabled item does not call back.
  EXPECT_EQ(log_, "a+ a- ");
}

// The callback detaches the menu that is calling it, so the menu must cope with losing its parent
// before its own touch handling has returned.
TEST_F(Menu, CallbackMayRemoveTheMenu) {
  MenuItem* plain = MenuItem::create();
  plain->setContentSize({100, 50});
  plain->setPosition({200, 200});
  engine::RefCounted* sender = nullptr;
  plain->setCallback([this, &sender](engine::RefCounted* from) {
    sender = from;
    menu_->removeFromParent();  // the menu's only owner lets go mid-dispatch
  });
  menu_->addChild(plain);
  tap({200, 200});
  // Only addresses are compared; neither object is accessed after the removal.
  EXPECT_EQ(sender, plain);
  EXPECT_TRUE(scene_->getChildren().empty());
  // The menu died once the callback returned; touches afterwards reach nothing.
  tap({200, 200});
}

// The later touches fall inside the rectangle the item used to cover, so only its removal explains
// the silence: no unselect and no activation.
TEST_F(Menu, TrackedItemRemovedMidTouch) {
  LogItem* a = item("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  a->removeFromParent();
  touch(TouchPhase::Moved, {210, 200});
  touch(TouchPhase::Ended, {210, 200});
  EXPECT_EQ(log_, "a+ ");
}

// Removal unselects the pressed item, which gives the first "a-". The tap reuses finger id 0
// without an Ended for the old touch; had the menu still been tracking, the new press would be
// refused.
TEST_F(Menu, LeavingTheSceneDropsTheTouch) {
  item("a", {200, 200});
  touch(TouchPhase::Began, {200, 200});
  menu_->retain();
  menu_->removeFromParent(false);
  scene_->addChild(menu_);
  menu_->release();
  // The old touch was dropped on exit, so a new one can begin.
  tap({200, 200});
  EXPECT_EQ(log_, "a+ a- a+ a- a! ");
}

// These defaults are what the other tests build on: items are placed by their centre, and the
// menu's space starts at the world origin.
TEST_F(Menu, ItemDefaults) {
  MenuItem* plain = MenuItem::create();
  EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(plain->isEnabled());
  EXPECT_FALSE(plain->isSelected());
  plain->activate();  // no callback: nothing to call
  EXPECT_EQ(menu_->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(menu_->getPosition(), Vec2(0, 0));
}

// List order becomes child order, which also decides which of two overlapping items with equal z
// is in front.
TEST_F(Menu, CreateWithItemsAddsThemAsChildren) {
  MenuItem* first = MenuItem::create();
  MenuItem* second = MenuItem::create();
  engine::Menu* made = engine::Menu::create({first, second});
  ASSERT_EQ(made->getChildren().size(), 2u);
  EXPECT_EQ(made->getChildren()[0], first);
  EXPECT_EQ(made->getChildren()[1], second);
}

// Depth-first search of the dump for the node with the tag.
const cJSON* findByTag(const cJSON* node, int tag) {
  // The node itself is tested before its children, so an ancestor wins over a descendant with the
  // same tag. The result points into the parsed tree and is valid only until that tree is deleted.
  const cJSON* tagItem = cJSON_GetObjectItemCaseSensitive(node, "tag");
  if (cJSON_IsNumber(tagItem) && tagItem->valueint == tag) return node;
  const cJSON* child = nullptr;
  // A node without "children" yields null here, and the cJSON loop macro then runs zero times.
  cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children")) {
    if (const cJSON* found = findByTag(child, tag)) return found;
  }
  return nullptr;
}

TEST_F(Menu, DumpShowsEnabledAndSelected) {
  item("a", {200, 200})->setTag(7);
  LogItem* b = item("b", {400, 200});
  b->setTag(8);
  b->setEnabled(false);
  touch(TouchPhase::Began, {200, 200});
  // Taken while the finger is down, because a is selected only between press and release.
  cJSON* dump = cJSON_Parse(Director::getInstance()->dumpRunningScene().c_str());
  touch(TouchPhase::Ended, {200, 200});
  ASSERT_NE(dump, nullptr);
  const cJSON* a = findByTag(dump, 7);
  const cJSON* disabled = findByTag(dump, 8);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(disabled, nullptr);
  EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(a, "enabled")));
  EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(a, "selected")));
  EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItemCaseSensitive(disabled, "enabled")));
  EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItemCaseSensitive(disabled, "selected")));
  // A plain node carries neither field.
  EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(dump, "enabled"), nullptr);
  cJSON_Delete(dump);
}

// Images are plain nodes that record their destruction.
class Image : public Node {
 public:
  // The counter is held by reference until the destructor runs, so it has to outlive the image.
  static Image* make(float width, float height, int& destroyed) {
    auto* image = new Image(destroyed);
    image->init();
    image->setContentSize({width, height});
    image->autorelease();
    return image;
  }
  ~Image() override { ++destroyed_; }

 private:
  explicit Image(int& destroyed) : destroyed_(destroyed) {}
  int& destroyed_;
};

TEST_F(Menu, SpriteItemShowsOneImage) {
  int& destroyed = destroyedImages_;  // outlives the images, which may die in TearDown
  Image* normal = Image::make(80, 40, destroyed);
  Image* selected = Image::make(80, 40, destroyed);
  Image* disabled = Image::make(80, 40, destroyed);
  engine::SpriteMenuItem* button = engine::SpriteMenuItem::create(normal, selected, disabled, nullptr);
  ASSERT_NE(button, nullptr);
  menu_->addChild(button);
  // Lists every visible image, so two showing at once would give a text such as "NS" and fail the
  // comparison.
  auto shown = [&] {
    return std::string(normal->isVisible() ? "N" : "") + (selected->isVisible() ? "S" : "") +
           (disabled->isVisible() ? "D" : "");
  };
  EXPECT_EQ(shown(), "N");
  button->selected();
  EXPECT_EQ(shown(), "S");
  button->setEnabled(false);
  EXPECT_EQ(shown(), "D");
  // The selected state still changes while the item is disabled, though nothing visible does; that
  // is why enabling it next shows N and not S.
  button->unselected();
  EXPECT_EQ(shown(), "D");
  button->setEnabled(true);
  EXPECT_EQ(shown(), "N");

  // Without a disabled image a disabled item keeps showing what it would otherwise.
  button->setDisabledImage(nullptr);
  button->setEnabled(false);
  button->selected();
  EXPECT_EQ(shown(), "S");
  // Must come after the last shown(), which still reads the detached disabled image. Until this
  // frame ends, the pool keeps that image alive.
  drainPool();
  EXPECT_EQ(destroyed, 1);  // the removed image had no other owner
}

// The image starts with a position and anchor that differ from the expected ones, so the checks
// prove the item resets them. The item takes its size from the normal image but keeps its own
// centred anchor.
TEST_F(Menu, SpriteItemImagesAreChildrenAtOrigin) {
  int& destroyed = destroyedImages_;  // outlives the images, which may die in TearDown
  Image* normal = Image::make(120, 60, destroyed);
  normal->setPosition({33, 44});
  normal->setAnchorPoint({0.5f, 0.5f});
  engine::SpriteMenuItem* button = engine::SpriteMenuItem::create(normal, nullptr, nullptr, nullptr);
  EXPECT_EQ(normal->getParent(), button);
  EXPECT_EQ(normal->getPosition(), Vec2(0, 0));
  EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(normal->getLocalZOrder(), 0);
  EXPECT_EQ(button->getContentSize(), engine::Size(120, 60));
  EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(Menu, SpriteItemReplacingNormalImage) {
  int& destroyed = destroyedImages_;  // outlives the images, which may die in TearDown
  Image* first = Image::make(120, 60, destroyed);
  engine::SpriteMenuItem* button = engine::SpriteMenuItem::create(first, nullptr, nullptr, nullptr);
  // A running timer must not keep the replaced image alive; the destruction count below would stay
  // at 0 if it did.
  first->schedule([](float) {}, "pulse");
  Image* second = Image::make(30, 20, destroyed);
  // The button has no parent here, so without this reference draining the pool would destroy it.
  button->retain();
  button->setNormalImage(second);
  drainPool();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(button->getNormalImage(), second);
  EXPECT_EQ(button->getContentSize(), engine::Size(30, 20));
  ASSERT_EQ(button->getChildren().size(), 1u);
  EXPECT_EQ(button->getChildren()[0], second);

  // Emptying the slot keeps the size; the item still answers touches there.
  button->setNormalImage(nullptr);
  EXPECT_EQ(destroyed, 2);  // no pool holds it any more: removal destroys it at once
  EXPECT_TRUE(button->getChildren().empty());
  EXPECT_EQ(button->getContentSize(), engine::Size(30, 20));
  button->release();
}

// The image stays with its current parent and the slot is left empty, while creating the item
// still succeeds, even with no normal image.
TEST_F(Menu, SpriteItemRefusesImageWithAnotherParent) {
  int& destroyed = destroyedImages_;  // outlives the images, which may die in TearDown
  Image* owned = Image::make(10, 10, destroyed);
  scene_->addChild(owned);
  engine::SpriteMenuItem* button = engine::SpriteMenuItem::create(nullptr, owned, nullptr, nullptr);
  EXPECT_EQ(button->getSelectedImage(), nullptr);
  EXPECT_EQ(owned->getParent(), scene_);
}

TEST_F(Menu, SpriteItemImageRemovedFromOutside) {
  int& destroyed = destroyedImages_;  // outlives the images, which may die in TearDown
  Image* normal = Image::make(10, 10, destroyed);
  engine::SpriteMenuItem* button = engine::SpriteMenuItem::create(normal, nullptr, nullptr, nullptr);
  button->retain();
  // Leaves the button as the image's only holder, so the removal below destroys it immediately.
  drainPool();
  normal->removeFromParent();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(button->getNormalImage(), nullptr);
  button->selected();  // must not touch the dead image
  EXPECT_TRUE(button->isSelected());
  button->release();
}

TEST_F(Menu, SpriteItemCallbackGetsTheItem) {
  int& destroyed = destroyedImages_;  // outlives the images, which may die in TearDown
  engine::RefCounted* sender = nullptr;
  engine::SpriteMenuItem* button = engine::SpriteMenuItem::create(
      Image::make(100, 50, destroyed), nullptr, nullptr, [&sender](engine::RefCounted* from) { sender = from; });
  button->setPosition({300, 300});
  menu_->addChild(button);
  tap({300, 300});
  EXPECT_EQ(sender, button);
}

}  // namespace
