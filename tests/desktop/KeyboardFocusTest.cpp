// The keyboard's focus on headless scenes: which nodes it reaches and in what order, how the keys move it,
// that Enter presses through the host's touch path, and how it follows nodes that go, come back and move.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/FocusRing.h"
#include "desktop/KeyboardFocus.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "support/ParamName.h"
#include "support/Transcript.h"
#include "support/desktop/StageFixture.h"

using desktop::Focusable;
using desktop::KeyboardFocus;
using engine::KeyCode;
using engine::KeyStroke;

namespace {

KeyStroke key(KeyCode code, bool shift = false) {
  KeyStroke stroke;
  stroke.code = code;
  stroke.pressed = true;
  stroke.shift = shift;
  return stroke;
}

KeyStroke released(KeyStroke stroke) {
  stroke.pressed = false;
  return stroke;
}

class Focus : public desktoptest::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    if (HasFatalFailure()) return;
    menu_ = engine::Menu::create();
    scene_->addChild(menu_);
    focus_ = std::make_unique<KeyboardFocus>(host_);
  }
  // The ring is a node: it goes before the engine.
  void TearDown() override {
    focus_.reset();
    StageFixture::TearDown();
  }

  // An item of 100 x 60 centred at (x, y) in world points whose press is logged with its tag.
  engine::MenuItem* item(int tag, float x, float y, engine::Menu* into = nullptr) {
    engine::MenuItem* made =
        engine::MenuItem::create([this, tag](engine::RefCounted*) { log_.add("pressed " + std::to_string(tag)); });
    made->setContentSize(engine::Size(100, 60));
    made->setPosition(x, y);
    made->setTag(tag);
    (into != nullptr ? into : menu_)->addChild(made);
    return made;
  }

  std::vector<int> tagsInOrder() {
    std::vector<int> tags;
    for (const Focusable& f : desktop::focusablesOf(scene_, director()->getVisibleSize())) {
      tags.push_back(f.item->getTag());
    }
    return tags;
  }

  int focusedTag() const { return focus_->getTarget() != nullptr ? focus_->getTarget()->getTag() : -1; }

  // The ring's node as another process reads it in the tree dump, and the tag of the node its path names.
  int dumpedTargetTag() {
    cJSON* root = cJSON_Parse(director()->dumpRunningScene().c_str());
    if (root == nullptr) return -2;
    const cJSON* ring = nullptr;
    const cJSON* child = nullptr;
    cJSON_ArrayForEach(child, cJSON_GetObjectItem(root, "children")) {
      if (cJSON_IsString(cJSON_GetObjectItem(child, "name")) &&
          std::string(cJSON_GetObjectItem(child, "name")->valuestring) == desktop::FocusRing::kName) {
        ring = child;
      }
    }
    int tag = -3;
    if (ring != nullptr && cJSON_IsTrue(cJSON_GetObjectItem(ring, "visible"))) {
      const cJSON* node = root;
      const cJSON* index = nullptr;
      cJSON_ArrayForEach(index, cJSON_GetObjectItem(cJSON_GetObjectItem(ring, "focusTarget"), "path")) {
        node = cJSON_GetArrayItem(cJSON_GetObjectItem(node, "children"), index->valueint);
      }
      tag = node != nullptr ? cJSON_GetObjectItem(node, "tag")->valueint : -4;
    }
    cJSON_Delete(root);
    return tag;
  }

  engine::Menu* menu_ = nullptr;
  testsupport::Transcript log_;
  std::unique_ptr<KeyboardFocus> focus_;
};

TEST_F(Focus, ScreenOrderIsRowsFromTheTopEachFromTheLeft) {
  // Two rows, the lower one a little uneven (a raised card stays in its row), given out of order.
  item(5, 600, 200);
  item(1, 300, 500);
  item(4, 150, 212);
  item(2, 600, 490);
  item(6, 900, 190);
  item(3, 900, 505);
  EXPECT_EQ(tagsInOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  const std::vector<Focusable> all = desktop::focusablesOf(scene_, director()->getVisibleSize());
  EXPECT_EQ(all.front().row, 0);
  EXPECT_EQ(all.back().row, 1);
}

TEST_F(Focus, OnlyWhatATouchCouldPressIsFocusable) {
  item(1, 100, 100);
  item(2, 300, 100)->setEnabled(false);
  item(3, 500, 100)->setVisible(false);
  item(4, 700, 100)->setPositionX(-300);  // off the screen
  item(1009, 900, 100);                   // a title plate: no command answers it
  engine::Menu* off = engine::Menu::create();
  scene_->addChild(off);
  item(6, 1100, 100, off);
  off->setEnabled(false);  // a paused layer's menu
  item(7, 100, 400);
  item(8, 100, 400);  // covers 7 whole: a touch never reaches 7
  EXPECT_EQ(tagsInOrder(), (std::vector<int>{8, 1}));
}

TEST_F(Focus, ACoveredCentreIsPressedWhereTheNodeShows) {
  // A fanned hand: each card covers most of the one before.
  item(1, 300, 300);
  item(2, 330, 300);
  item(3, 360, 300);
  const std::vector<Focusable> all = desktop::focusablesOf(scene_, director()->getVisibleSize());
  ASSERT_EQ(all.size(), 3u);
  for (size_t index = 0; index + 1 < all.size(); ++index) {
    // The part left of the next card, 250..280 for the first.
    EXPECT_GE(all[index].pressPoint.x, all[index].box.getMinX()) << index;
    EXPECT_LT(all[index].pressPoint.x, all[index + 1].box.getMinX()) << index;
  }
  EXPECT_FLOAT_EQ(all[2].pressPoint.x, 360);
}

TEST_F(Focus, TheFirstKeyShowsTheRingThenKeysMoveItInScreenOrder) {
  item(1, 200, 500);
  item(2, 500, 500);
  item(3, 800, 500);
  item(4, 250, 200);
  item(5, 750, 200);
  host_.runFrame();
  focus_->afterFrame();
  EXPECT_EQ(focusedTag(), -1) << "no ring before any key";
  struct Step {
    KeyStroke stroke;
    int focused;
  };
  const Step steps[] = {
      {key(KeyCode::Tab), 1},       {key(KeyCode::Tab), 2},   {key(KeyCode::Right), 3},
      {key(KeyCode::Right), 4},     {key(KeyCode::Right), 5}, {key(KeyCode::Tab), 1},  // wraps round
      {key(KeyCode::Left), 5},      {key(KeyCode::Up), 3},    {key(KeyCode::Left), 2},
      {key(KeyCode::Down), 4},      {key(KeyCode::Down), 1},  // the rows wrap round too
      {key(KeyCode::Tab, true), 5}, {key(KeyCode::Up), 3},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(focus_->handleKey(step.stroke));
    EXPECT_EQ(focusedTag(), step.focused);
    EXPECT_EQ(dumpedTargetTag(), step.focused) << "the dump names another node";
  }
}

TEST_F(Focus, EnterPressesThroughATouchThatEndsWhenTheKeyComesUp) {
  item(1, 200, 500);
  item(2, 500, 500);
  focus_->handleKey(key(KeyCode::Tab));
  focus_->handleKey(key(KeyCode::Tab));
  log_.add("down");
  focus_->handleKey(key(KeyCode::Enter));
  log_.add("up");
  focus_->handleKey(released(key(KeyCode::Enter)));
  focus_->handleKey(key(KeyCode::Space));
  focus_->handleKey(released(key(KeyCode::Space)));
  EXPECT_EQ(log_.text(), "down\nup\npressed 2\npressed 2\n");
}

TEST_F(Focus, APointerTouchHidesTheRingUntilTheNextKeyWhichOnlyShowsIt) {
  item(1, 200, 500);
  item(2, 500, 500);
  focus_->handleKey(key(KeyCode::Tab));
  focus_->handleKey(key(KeyCode::Tab));
  focus_->pointerUsed();
  EXPECT_FALSE(focus_->getRing()->isVisible());
  EXPECT_EQ(dumpedTargetTag(), -3);
  focus_->handleKey(key(KeyCode::Enter));
  focus_->handleKey(released(key(KeyCode::Enter)));
  EXPECT_EQ(log_.text(), "") << "a key after the pointer pressed something unseen";
  EXPECT_TRUE(focus_->getRing()->isVisible());
  EXPECT_EQ(focusedTag(), 2);
}

TEST_F(Focus, ANodeThatGoesGivesWayToTheNearestLikeItAndComesBackWhenItsLikeDoes) {
  // Cards (7) in a row and two buttons (1, 2) below.
  engine::MenuItem* cards[] = {item(7, 200, 400), item(7, 400, 400), item(7, 600, 400)};
  item(1, 300, 100);
  item(2, 1000, 100);
  focus_->handleKey(key(KeyCode::Tab));
  focus_->handleKey(key(KeyCode::Tab));
  EXPECT_EQ(focus_->getTarget(), cards[1]);
  // Played: the nearest card takes the focus.
  cards[1]->removeFromParent();
  focus_->afterFrame();
  EXPECT_EQ(focusedTag(), 7);
  EXPECT_TRUE(focus_->getTarget() == cards[0] || focus_->getTarget() == cards[2]);
  // The other seats' turn: no card takes a press, a button stands in, and the ring stays shown.
  cards[0]->setEnabled(false);
  cards[2]->setEnabled(false);
  focus_->afterFrame();
  EXPECT_EQ(focusedTag(), 1);
  EXPECT_TRUE(focus_->getRing()->isVisible());
  // The bottom seat's turn again: back on a card.
  cards[2]->setEnabled(true);
  focus_->afterFrame();
  EXPECT_EQ(focus_->getTarget(), cards[2]);
  // Nothing to press at all: the ring goes, and comes back with the first node that can be pressed.
  menu_->setEnabled(false);
  focus_->afterFrame();
  EXPECT_EQ(focus_->getTarget(), nullptr);
  EXPECT_FALSE(focus_->getRing()->isVisible());
  menu_->setEnabled(true);
  focus_->afterFrame();
  EXPECT_EQ(focus_->getTarget(), cards[2]);
  EXPECT_TRUE(focus_->getRing()->isVisible());
}

TEST_F(Focus, TheRingFollowsItsNodeAndStaysInsideTheScreen) {
  engine::MenuItem* moving = item(1, 300, 300);
  focus_->handleKey(key(KeyCode::Tab));
  const float before = focus_->getRing()->getPositionX();
  moving->setPosition(600, 300);
  focus_->afterFrame();
  EXPECT_FLOAT_EQ(focus_->getRing()->getPositionX() - before, 300);
  // A corner button half off the screen: the ring is drawn within it.
  moving->setPosition(0, 0);
  focus_->afterFrame();
  EXPECT_GE(focus_->getRing()->getPositionX(), 0);
  EXPECT_GE(focus_->getRing()->getPositionY(), 0);
}

TEST_F(Focus, KeysItDoesNotUseAreLeftToOthers) {
  item(1, 200, 500);
  EXPECT_FALSE(focus_->handleKey(key(KeyCode::Back)));
  EXPECT_FALSE(focus_->handleKey(key(KeyCode::F11)));
  KeyStroke digit = key(KeyCode::Character);
  digit.symbol = '4';
  EXPECT_FALSE(focus_->handleKey(digit)) << "a digit away from the bid panel";
}

struct BidKeyCase {
  const char* name;
  char symbol;
  int bid;  // -1: none
};

const BidKeyCase kBidKeys[] = {
    {"Zero", '0', 0},           {"Nine", '9', 9},
    {"TenIsT", 't', 10},        {"JackIsEleven", 'j', 11},
    {"QueenIsTwelve", 'q', 12}, {"KingIsThirteen", 'k', 13},
    {"AceIsNothing", 'a', -1},  {"UpperCaseIsNot", 'K', -1},
};

class BidKey : public testing::TestWithParam<BidKeyCase> {};

TEST_P(BidKey, SetsTheBidOfTheTable) {
  const std::optional<int> bid = desktop::bidForKey(GetParam().symbol);
  EXPECT_EQ(bid.value_or(-1), GetParam().bid);
}

INSTANTIATE_TEST_SUITE_P(Keys, BidKey, testing::ValuesIn(kBidKeys), testsupport::ParamName());

}  // namespace
