// The robot user against real nodes: finding what a person could press, where it is on screen, pressing it
// through the real input path, and a plan whose steps wait in frames and fail loudly.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "desktop/RobotUser.h"
#include "engine/InputDispatcher.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "support/ParamName.h"
#include "support/Transcript.h"
#include "support/desktop/StageFixture.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"

using desktop::RobotUser;
using engine::TouchPhase;

namespace {

// Drives a RobotUser through short plans against a live scene and compares the touches it sends,
// and the commands they cause, with an exact transcript. The robot talks to a RecordingHost, which
// logs a touch before passing it to the fixture's real host; the CommandLog screen writes to the
// same transcript, so the order of cause and effect can be read from one text. play() alternates
// the robot and the frames. The later tests call findPressable() and frameCentreOf() directly on
// small hand-built trees, without a plan.
constexpr int kTag = 7;

// Passes touches on to the real host and logs them with the number of frames run before them.
class RecordingHost : public desktop::Host {
 public:
  RecordingHost(desktop::Host& inner, testsupport::Transcript& log) : inner_(inner), log_(log) {}
  bool launch(engine::Application& application) override { return inner_.launch(application); }
  bool runFrame() override { return inner_.runFrame(); }
  // The line is logged before the touch is forwarded, because listeners may log while
  // inner_.touch() runs: "began" has to stand above "cover took the touch". A phase that is
  // neither Began nor Ended reads "other", so a press that sent one would break the exact
  // transcripts.
  void touch(TouchPhase phase, int id, engine::Vec2 pixels) override {
    char line[96];
    std::snprintf(line, sizeof line, "%s %d at %.3f,%.3f after frame %llu",
                  phase == TouchPhase::Began   ? "began"
                  : phase == TouchPhase::Ended ? "ended"
                                               : "other",
                  id, static_cast<double>(pixels.x), static_cast<double>(pixels.y),
                  static_cast<unsigned long long>(RobotUser::currentFrame()));
    log_.add(line);
    inner_.touch(phase, id, pixels);
  }
  bool saveScreenshot(const std::string& path) override { return inner_.saveScreenshot(path); }

 private:
  desktop::Host& inner_;
  testsupport::Transcript& log_;
};

// A screen that logs each command it receives with the frame it ran in (counted from 1).
class CommandLog : public Layer1 {
 public:
  // Two-step construction: a layer whose init() fails was never handed to the autorelease pool and
  // is deleted here. On success the pool has it, so the caller must not delete it; screen() gives
  // it to the scene.
  static CommandLog* create(testsupport::Transcript& log) {
    auto* layer = new CommandLog(log);
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    layer->autorelease();
    return layer;
  }
  bool command(CommandType type, MenuItemImageZoom* item) override {
    // The frame count goes up when a frame is finished, so a command that runs inside the third
    // frame still reads 2; the 1 added names the frame in progress.
    log_.add("command " + std::to_string(type) + " in frame " + std::to_string(RobotUser::currentFrame() + 1));
    return Layer1::command(type, item);
  }

 protected:
  explicit CommandLog(testsupport::Transcript& log) : log_(log) {}

 private:
  testsupport::Transcript& log_;
};

class RobotUserTest : public desktoptest::StageFixture {
 protected:
  RobotUserTest() : recording_(host_, log_), robot_(recording_) {}

  // Called before button(), which takes its callback and its parent menu from the layer made here.
  CommandLog* screen() {
    CommandLog* layer = CommandLog::create(log_);
    scene_->addChild(layer);
    layer->createMenus();
    return layer;
  }
  // The tag does two jobs: RobotUser::press() looks the button up by it, and it is the command
  // type the layer receives when the button is pressed.
  MenuItemImageZoom2* button(Layer1* layer, int tag, engine::Vec2 at) {
    MenuItemImageZoom2* item =
        MenuItemImageZoom2::create("panel_menu.png", "panel_menu_back.png", nullptr, layer->getMenuCallback());
    item->setTag(tag);
    item->setPosition(at);
    layer->getLayerMenu()->addChild(item);
    return item;
  }
  // Frames with the robot before each, as the program runs them, until its plan ends or the frames run out.
  RobotUser::Status play(int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      // The robot acts before the frame, so a touch sent here is handled with the frame still to
      // come. Done and Failed both stop the loop before another frame runs; if the frames run out
      // first, the status returned is Running.
      if (robot_.beforeFrame() != RobotUser::Status::Running) break;
      host_.runFrame();
    }
    return robot_.getStatus();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) host_.runFrame();
  }

  // The order matters: members are built from the top down, so the log exists before the recorder
  // that refers to it, and the recorder before the robot that sends its touches through it. They
  // are torn down the other way round.
  testsupport::Transcript log_;
  RecordingHost recording_;
  RobotUser robot_;
};

// World (300, 200) on 1920 x 1080 at 1024 x 768 fixed height: 1.40625 pixels a unit, y turned down.
constexpr const char* kButtonPixels = "421.875,798.750";

// The second button has another tag and another place, so the pixels in the transcript show that
// the tag chose the target. The count is already 1 when the plan starts, hence "after frame 1" for
// the first touch.
TEST_F(RobotUserTest, PressesATaggedButtonAndTheLayerGetsTheCommandAfterTheDelay) {
  CommandLog* layer = screen();
  button(layer, CMD_BID_DOWN, {600, 500});
  button(layer, CMD_BID_UP, {300, 200});
  robot_.press(CMD_BID_UP);
  robot_.waitFor(
      "the command", [this] { return log_.text().find("command") != std::string::npos; }, 5);
  EXPECT_EQ(play(20), RobotUser::Status::Done) << robot_.getFailure();
  // Began and ended a frame apart; the command runs 0.01 s after the release, so in the frame after it.
  EXPECT_EQ(log_.text(), std::string("began 0 at ") + kButtonPixels + " after frame 1\nended 0 at " + kButtonPixels +
                             " after frame 2\ncommand " + std::to_string(CMD_BID_UP) + " in frame 3\n");
}

// The search goes by tag and state, not by what lies in front, so the robot does press. The cover
// sits at z 100 and its listener swallows the touch, so the button gets nothing and no command
// line appears.
TEST_F(RobotUserTest, ButtonCoveredByASwallowingNodeIsNotPressedThroughIt) {
  CommandLog* layer = screen();
  button(layer, CMD_BID_UP, {300, 200});
  // A full-screen node in front of the menus that takes every touch for itself.
  engine::Node* cover = engine::Node::create();
  cover->setContentSize(director()->getVisibleSize());
  scene_->addChild(cover, 100);
  engine::TouchListener* listener = engine::TouchListener::create();
  listener->setSwallowing(true);
  listener->onTouchBegan = [this, cover](engine::Touch* touch, engine::Event*) {
    const bool hit = cover->hitTest(touch->getLocation());
    if (hit) log_.add("cover took the touch");
    return hit;
  };
  director()->getInputDispatcher()->addListener(listener, cover);

  robot_.press(CMD_BID_UP);
  // Five frames are more than the single frame a command needs after the release, so a press that
  // leaked through the cover would show up in the log.
  robot_.waitFrames(5);
  EXPECT_EQ(play(20), RobotUser::Status::Done) << robot_.getFailure();
  EXPECT_EQ(log_.text(), std::string("began 0 at ") + kButtonPixels +
                             " after frame 1\ncover took the touch\nended 0 at " + kButtonPixels + " after frame 2\n")
      << "the robot found the button but the touch went where a finger's would";
}

// Two separate things block the press, the item's own flag and the menu's switch, and they are
// lifted one at a time. The count runs from 1 to 4 and then to 7 in the two blocked plays, which
// is why the touch begins after frame 7.
TEST_F(RobotUserTest, PressWaitsUntilTheButtonCanBePressed) {
  CommandLog* layer = screen();
  MenuItemImageZoom2* item = button(layer, CMD_BID_UP, {300, 200});
  item->setEnabled(false);
  layer->setMenus(false);
  robot_.press(CMD_BID_UP);
  EXPECT_EQ(play(3), RobotUser::Status::Running);
  item->setEnabled(true);
  EXPECT_EQ(play(3), RobotUser::Status::Running) << "the menu is still switched off";
  EXPECT_EQ(log_.text(), "");
  layer->setMenus(true);
  robot_.waitFor(
      "the command", [this] { return log_.text().find("command") != std::string::npos; }, 5);
  EXPECT_EQ(play(10), RobotUser::Status::Done) << robot_.getFailure();
  EXPECT_EQ(log_.text(), std::string("began 0 at ") + kButtonPixels + " after frame 7\nended 0 at " + kButtonPixels +
                             " after frame 8\ncommand " + std::to_string(CMD_BID_UP) + " in frame 9\n");
}

TEST_F(RobotUserTest, StepThatTimesOutFailsWithTheFrameAndWhatItWaitedFor) {
  robot_.press(99, 4);
  robot_.run("never", [this] { log_.add("ran after a failure"); });
  // The step is tried at counts 1 to 4 and still runs; the fifth call comes at count 5 with its 4
  // frames used up, which gives the "frame 5: waited 4 frames" of the message. The step planned
  // after it must not run, so the log stays empty.
  for (int frame = 1; frame <= 4; ++frame) {
    ASSERT_EQ(robot_.beforeFrame(), RobotUser::Status::Running) << "before frame " << frame;
    host_.runFrame();
  }
  EXPECT_EQ(robot_.beforeFrame(), RobotUser::Status::Failed);
  EXPECT_EQ(robot_.getFailure(), "frame 5: waited 4 frames for a pressable node tagged 99");
  EXPECT_EQ(robot_.beforeFrame(), RobotUser::Status::Failed) << "a failed plan stays failed";
  EXPECT_EQ(log_.text(), "");
}

// What a step plans goes in front of the steps already waiting. "a" runs at 1 and plans a wait of
// 2 frames and "a2", so "a2" runs at 3 and "b" only after it. If new steps went to the end, "b"
// would log at 1. "a2" and "b" share a count because one beforeFrame() runs on through steps that
// finish at once.
TEST_F(RobotUserTest, StepsAddedByAStepRunRightAfterIt) {
  robot_.run("a", [this] {
    log_.add("a at " + std::to_string(RobotUser::currentFrame()));
    robot_.waitFrames(2);
    robot_.run("a2", [this] { log_.add("a2 at " + std::to_string(RobotUser::currentFrame())); });
  });
  robot_.run("b", [this] { log_.add("b at " + std::to_string(RobotUser::currentFrame())); });
  EXPECT_EQ(play(10), RobotUser::Status::Done) << robot_.getFailure();
  EXPECT_EQ(log_.text(), "a at 1\na2 at 3\nb at 3\n");
}

TEST_F(RobotUserTest, AnEmptyPlanIsDoneAtOnce) { EXPECT_EQ(robot_.beforeFrame(), RobotUser::Status::Done); }

using RobotUserDeathTest = RobotUserTest;

// The checks are assertions, which NDEBUG compiles out, so there would be no death to see. Each
// EXPECT_DEATH statement runs in a child process and leaves this process's robot_ as it was.
TEST_F(RobotUserDeathTest, AStepNeedsAConditionAndAFrame) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off";
#else
  EXPECT_DEATH(robot_.waitFor("nothing", nullptr, 5), "without a condition");
  EXPECT_DEATH(robot_.waitFor(
                   "an instant", [] { return true; }, 0),
               "at least one frame");
  // The pattern is a regular expression, so the parentheses are escaped to match literally. Naming
  // waitFrames() makes sure the message speaks of the call that was made.
  EXPECT_DEATH(robot_.waitFrames(0), "waitFrames\\(\\): at least one frame");
#endif
}

// A condition that returns false is asked again before the next frame, so one that also plans
// steps would add them again at each try. The robot stops on that instead of letting the plan
// grow.
TEST_F(RobotUserDeathTest, OnlyAFinishedStepPlansWhatFollowsIt) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off";
#else
  robot_.waitFor("a step that plans but never ends", [this] {
    robot_.waitFrames(1);
    return false;
  });
  EXPECT_DEATH(robot_.beforeFrame(), "only a finished step");
#endif
}

// ---- finding what a person could press

struct FindCase {
  const char* name;
  // Builds a tree under the root; returns the node the robot should find, or null.
  std::function<engine::Node*(engine::Node& root)> build;
};

engine::Node* child(engine::Node& parent, int tag, int z = 0) {
  engine::Node* node = engine::Node::create();
  parent.addChild(node, z, tag);
  return node;
}

engine::MenuItem* item(engine::Node& parent, int tag) {
  engine::MenuItem* made = engine::MenuItem::create();
  parent.addChild(made, 0, tag);
  return made;
}

// Most trees hold a second node with the same tag, or one that is blocked, so a search with the
// wrong order or a missing check returns the wrong node rather than passing by luck.
const FindCase kFindCases[] = {
    {"NoMatch",
     [](engine::Node& root) -> engine::Node* {
       child(root, kTag + 1);
       return nullptr;
     }},
    {"NegativeZChildDrawsBeforeItsParent",
     [](engine::Node& root) -> engine::Node* {
       engine::Node* parent = child(root, kTag);
       return child(*parent, kTag, -1);
     }},
    {"ParentDrawsBeforeItsOtherChildren",
     [](engine::Node& root) -> engine::Node* {
       engine::Node* parent = child(root, kTag);
       child(*parent, kTag, 0);
       return parent;
     }},
    {"LowerZSiblingFirstWhateverTheArrival",
     [](engine::Node& root) -> engine::Node* {
       // Added first but with the higher z, so a search in order of arrival would wrongly return
       // this one.
       child(root, kTag, 2);
       return child(root, kTag, 1);
     }},
    {"DepthFirstBeforeTheNextSibling",
     [](engine::Node& root) -> engine::Node* {
       engine::Node* first = child(root, 0);
       // Three levels down, yet found before the root's own tagged child, because a whole subtree
       // is searched before the next sibling.
       engine::Node* deep = child(*child(*first, 0), kTag);
       child(root, kTag);
       return deep;
     }},
    {"InvisibleSubtreeIsSkipped",
     [](engine::Node& root) -> engine::Node* {
       engine::Node* hidden = child(root, 0);
       hidden->setVisible(false);
       // This node's own flag still says visible; only its parent hides it.
       child(*hidden, kTag);
       return child(root, kTag);
     }},
    {"DisabledItemIsSkipped",
     [](engine::Node& root) -> engine::Node* {
       item(root, kTag)->setEnabled(false);
       return item(root, kTag);
     }},
    {"ItemOfASwitchedOffMenuIsSkipped",
     [](engine::Node& root) -> engine::Node* {
       engine::Menu* off = engine::Menu::create();
       root.addChild(off);
       off->setEnabled(false);
       // The item itself stays enabled, so the search has to ask the menu that holds it as well.
       item(*off, kTag);
       engine::Menu* on = engine::Menu::create();
       root.addChild(on);
       return item(*on, kTag);
     }},
    {"PlainNodeCountsAsEnabled", [](engine::Node& root) -> engine::Node* { return child(root, kTag); }},
};

class FindPressable : public desktoptest::StageFixture, public testing::WithParamInterface<FindCase> {};

// No frame runs between building the tree and searching it, so the z order must hold without one
// having been drawn.
TEST_P(FindPressable, FindsTheFirstInDrawOrder) {
  engine::Node* root = engine::Node::create();
  scene_->addChild(root);
  engine::Node* expected = GetParam().build(*root);
  EXPECT_EQ(desktop::findPressable(scene_, kTag), expected);
}

INSTANTIATE_TEST_SUITE_P(RobotUser, FindPressable, testing::ValuesIn(kFindCases), testsupport::ParamName());

// The hidden node lies above the node the search starts from, so looking downwards alone would
// miss it. Showing it again and finding the node proves that nothing else was in the way.
TEST_F(RobotUserTest, NothingIsPressableUnderAHiddenAncestorOfTheSearchRoot) {
  engine::Node* hidden = child(*scene_, 0);
  engine::Node* root = child(*hidden, 0);
  child(*root, kTag);
  hidden->setVisible(false);
  EXPECT_EQ(desktop::findPressable(root, kTag), nullptr);
  hidden->setVisible(true);
  EXPECT_NE(desktop::findPressable(root, kTag), nullptr);
}

TEST_F(RobotUserTest, CentreGoesThroughRotatedScaledParentsAndTheView) {
  engine::Node* parent = engine::Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  scene_->addChild(parent);
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(40, 20));
  node->setPosition(10, 10);
  node->setRotation(90);
  parent->addChild(node);
  // Turned a quarter clockwise about its corner: x 10..30, y -30..10 in the parent, centre (20, -10); in the
  // world (140, 80); in frame pixels (140 × 1.40625, 1080 − 80 × 1.40625).
  const engine::Vec2 at = desktop::frameCentreOf(*node, *director()->getView());
  EXPECT_NEAR(at.x, 196.875f, 1e-3f);
  EXPECT_NEAR(at.y, 967.5f, 1e-3f);
}

}  // namespace
