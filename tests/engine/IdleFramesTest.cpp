// Idle frames: with skipping on, a frame draws only when something drawn changed since the last drawing,
// while timers and actions keep their time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Action.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/View.h"
#include "support/ParamName.h"
#include "support/TestPaths.h"
#include "support/engine/SceneFixture.h"

using engine::Vec2;
using scenetest::MarkNode;

namespace {

// The nodes a change is made to, all in the running scene and drawn before the change.
struct Stage {
  // These pointers own nothing; the scene graph holds the nodes. Once a change has removed the
  // mark from its parent, a test must not count on this pointer any more.
  MarkNode* mark = nullptr;
  engine::DrawNode* lines = nullptr;
  engine::Label* label = nullptr;
  engine::SpriteMenuItem* item = nullptr;
  engine::ClippingNode* clip = nullptr;
};

// Starts each test from a scene that is already drawn and idle. A test calls build(), makes its
// change, and then compares the "<run>/<drawn>" text from runFrames, so one comparison covers both
// numbers.
class IdleFrames : public scenetest::SceneFixture {
 protected:
  void afterLaunch() override {
    // The label in build() names its font by a relative path, which is looked up under this root.
    engine::Files::getInstance()->setResourceRoot(testsupport::assetsDir());
    engine::Files::getInstance()->setNotifyMissingFiles(false);
  }

  // Adds one node of each kind, then turns skipping on and runs a frame that must draw, so that
  // later draws can only come from what the test does. It returns void because the ASSERT macros
  // leave a function with a plain return.
  void build() {
    stage_.mark = MarkNode::create("mark");
    stage_.mark->setContentSize(engine::Size(10, 10));
    scene_->addChild(stage_.mark);
    stage_.lines = engine::DrawNode::create(2);
    stage_.lines->drawLine(Vec2(0, 0), Vec2(5, 5), engine::Color4F(1, 1, 1, 1));
    scene_->addChild(stage_.lines);
    stage_.label = engine::Label::createFromFontFile("idle", "fonts/FreeSansBold.otf", 20);
    ASSERT_NE(stage_.label, nullptr);
    scene_->addChild(stage_.label);
    stage_.item =
        engine::SpriteMenuItem::create(MarkNode::create("normal"), MarkNode::create("pushed"), nullptr, nullptr);
    scene_->addChild(engine::Menu::create({stage_.item}));
    stage_.clip = engine::ClippingNode::create(nullptr);
    scene_->addChild(stage_.clip);
    director()->setSkipsUnchangedFrames(true);
    host_.stepFrame();
    ASSERT_TRUE(director()->didLastFrameDraw());
  }

  // Frames run and frames drawn, as "<run>/<drawn>".
  std::string runFrames(int frames) {
    // Draws are counted as a difference, so the frames drawn in build() or earlier in the test do
    // not matter.
    const uint64_t drawnBefore = director()->getDrawCount();
    for (int i = 0; i < frames; ++i) host_.stepFrame();
    return std::to_string(frames) + "/" + std::to_string(director()->getDrawCount() - drawnBefore);
  }

  Stage stage_;
};

struct ChangeCase {
  const char* name;
  // The table is built before any stage or host exists. The change therefore captures nothing: it
  // receives the stage as an argument and looks up the Director when it runs.
  std::function<void(Stage&)> change;
};

// Each value must differ from what build() left behind, since setting an equal value draws
// nothing: the content size goes from 10x10 to 20x10 and the label from "idle" to "busy". A new
// case needs a real change too.
const ChangeCase kChanges[] = {
    {"Position", [](Stage& s) { s.mark->setPosition(3, 4); }},
    {"Anchor", [](Stage& s) { s.mark->setAnchorPoint(Vec2(0.5f, 0.5f)); }},
    {"ContentSize", [](Stage& s) { s.mark->setContentSize(engine::Size(20, 10)); }},
    {"Scale", [](Stage& s) { s.mark->setScale(2); }},
    {"ScaleY", [](Stage& s) { s.mark->setScaleY(0.5f); }},
    {"Rotation", [](Stage& s) { s.mark->setRotation(30); }},
    {"Visibility", [](Stage& s) { s.mark->setVisible(false); }},
    {"Opacity", [](Stage& s) { s.mark->setOpacity(100); }},
    {"Colour",
     [](Stage& s) {
       s.mark->setColor(engine::Color3B{10, 20, 30});
     }},
    {"CascadingOpacity", [](Stage& s) { s.mark->setCascadeOpacity(true); }},
    {"ZOrder", [](Stage& s) { s.mark->setLocalZOrder(5); }},
    {"ChildAdded", [](Stage& s) { s.mark->addChild(MarkNode::create("child")); }},
    {"NodeRemoved", [](Stage& s) { s.mark->removeFromParent(); }},
    {"LineAdded", [](Stage& s) { s.lines->drawLine(Vec2(1, 1), Vec2(2, 2), engine::Color4F(1, 0, 0, 1)); }},
    {"LinesCleared", [](Stage& s) { s.lines->clear(); }},
    {"LineWidth", [](Stage& s) { s.lines->setLineWidth(4); }},
    {"LabelText", [](Stage& s) { s.label->setString("busy"); }},
    {"LabelColour", [](Stage& s) { s.label->setTextColor(engine::Color4B(255, 0, 0, 255)); }},
    {"LabelOutline", [](Stage& s) { s.label->setOutline(engine::Color4B(0, 0, 0, 255), 2); }},
    {"ItemSelected", [](Stage& s) { s.item->selected(); }},
    {"ItemDisabled", [](Stage& s) { s.item->setEnabled(false); }},
    {"Stencil", [](Stage& s) { s.clip->setStencil(MarkNode::create("stencil")); }},
    {"FrameSize", [](Stage&) { engine::Director::getInstance()->getView()->setFrameSize(1280, 720); }},
    {"DesignResolution",
     [](Stage&) {
       engine::Director::getInstance()->getView()->setDesignResolution(1024, 768,
                                                                       engine::ResolutionPolicy::FixedHeight);
     }},
    {"SceneReplaced", [](Stage&) { engine::Director::getInstance()->replaceScene(engine::Scene::create()); }},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one from the fixture.
class IdleFrameChange : public IdleFrames, public testing::WithParamInterface<ChangeCase> {};

TEST_P(IdleFrameChange, DrawsOnceAfterTheChangeThenIdlesAgain) {
  build();
  // Proves the scene is idle before the change, so the single draw below can be put down to the
  // change alone.
  ASSERT_EQ(runFrames(3), "3/0");
  GetParam().change(stage_);
  EXPECT_EQ(runFrames(1), "1/1");
  // The change must be used up by one drawing; a flag left set would give 3/3 here.
  EXPECT_EQ(runFrames(3), "3/0");
}

INSTANTIATE_TEST_SUITE_P(Engine, IdleFrameChange, testing::ValuesIn(kChanges), testsupport::ParamName());

TEST_F(IdleFrames, SettingWhatIsAlreadyThereDrawsNothing) {
  build();
  stage_.mark->setPosition(3, 4);
  // Takes up the draw that the move to (3, 4) causes, so the callback below starts from a settled
  // position.
  ASSERT_EQ(runFrames(1), "1/1");
  // A per-frame callback that writes the same values every frame, as a layout pass may.
  stage_.mark->schedule(
      [this](float) {
        stage_.mark->setPosition(3, 4);
        // Scale, visibility and opacity repeat values that build() never touched, the text is the
        // one it created the label with, and the item was never selected.
        stage_.mark->setScale(1);
        stage_.mark->setVisible(true);
        stage_.mark->setOpacity(255);
        stage_.label->setString("idle");
        stage_.item->unselected();
      },
      "same");
  EXPECT_EQ(runFrames(10), "10/0");
}

TEST_F(IdleFrames, TimersAndActionsKeepTheirTimeWhileNothingIsDrawn) {
  build();
  std::string log;
  // Half a second of waiting draws nothing; the move that follows draws every frame it moves.
  stage_.mark->runAction(engine::Sequence::create(
      {engine::Delay::create(0.5f),
       engine::Call::create([&] { log += "called at " + std::to_string(director()->getFrameCount()) + "\n"; }),
       engine::MoveTo::create(0.1f, Vec2(60, 0))}));
  const uint64_t start = director()->getFrameCount();
  // At 1/60 s a frame, 29 frames make about 0.483 s, still short of the 0.5 s delay.
  EXPECT_EQ(runFrames(29), "29/0");
  EXPECT_EQ(runFrames(1), "1/1");  // the 30th frame reaches 0.5 s: the call, and the move's first step
  // The counter read inside the call holds the frames finished so far, so the 30th frame reports
  // start + 29.
  EXPECT_EQ(log, "called at " + std::to_string(start + 29) + "\n");
  // A move of 0.1 s takes six frames of 1/60 s. The last one lands exactly on the target, and the
  // five frames after it find nothing changed.
  EXPECT_EQ(runFrames(6), "6/6");
  EXPECT_EQ(stage_.mark->getPosition(), Vec2(60, 0));
  EXPECT_EQ(runFrames(5), "5/0");
}

TEST_F(IdleFrames, ARedrawRequestDrawsOneFrame) {
  build();
  director()->requestRedraw();
  // The request lasts for one frame: the first of the four draws and the other three are skipped.
  EXPECT_EQ(runFrames(4), "4/1");
}

TEST_F(IdleFrames, ThePictureOfAnIdleFrameIsTheLastOneDrawn) {
  build();
  stage_.mark->setVisible(false);
  host_.stepFrame();
  // Cleared only after the hidden mark has been drawn, so the recording can hold nothing but what
  // the five idle frames send.
  host_.renderer().clearRecording();
  runFrames(5);
  // Nothing reached the backend: no frame began, so nothing was presented.
  EXPECT_TRUE(host_.renderer().getFrames().empty());
}

TEST_F(IdleFrames, WithoutSkippingEveryFrameDraws) {
  build();
  director()->setSkipsUnchangedFrames(false);
  EXPECT_EQ(runFrames(5), "5/5");
}

TEST_F(IdleFrames, AStoppedFrameLoopDrawsNothing) {
  build();
  // With skipping off every frame would draw, as the test above shows, so the missing draws below
  // can only come from the stopped loop.
  director()->setSkipsUnchangedFrames(false);
  director()->stopFrameLoop();
  EXPECT_EQ(runFrames(3), "3/0");
  EXPECT_FALSE(director()->didLastFrameDraw());
  director()->startFrameLoop();
  EXPECT_EQ(runFrames(1), "1/1");
}

}  // namespace
