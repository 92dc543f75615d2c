// The headless host: launch order, the virtual clock, frame stepping and the application's hooks.
#include <gtest/gtest.h>

#include "engine/TimeSource.h"
#include "engine/View.h"
#include "support/engine/SceneFixture.h"

namespace {

// Writes each hook call to a transcript, together with whether the Director had a view at that
// moment, so a test can compare the launch order as one string. The constructor flag becomes the
// answer of onLaunch.
class HookApp : public engine::Application {
 public:
  explicit HookApp(scenetest::Transcript& log, bool launches = true) : log_(log), launches_(launches) {}
  bool onLaunch() override {
    log_.add(std::string("launch view=") + (engine::Director::getInstance()->getView() ? "yes" : "no"));
    return launches_;
  }
  void onEnterBackground() override { log_.add("background"); }
  void onEnterForeground() override { log_.add("foreground"); }
  void initContextAttributes() override {
    log_.add(std::string("context view=") + (engine::Director::getInstance()->getView() ? "yes" : "no"));
  }
  void onScreenSizeChanged(int width, int height) override {
    log_.add("size " + std::to_string(width) + "x" + std::to_string(height));
  }

 private:
  // Held by reference, so the transcript must outlive the application; the tests declare it first.
  scenetest::Transcript& log_;
  bool launches_;
};

TEST(HeadlessHost, LaunchInstallsClockAndViewThenCallsTheHooks) {
  scenetest::Transcript log;
  HookApp app(log);
  {
    // The inner scope destroys the host before the transcript is compared, so a hook called during
    // its destruction would show up too.
    engine::HeadlessHost host({1080, 1920}, "title");
    EXPECT_TRUE(host.launch(app));
    EXPECT_EQ(&engine::timeSource(), &host.clock());
    ASSERT_NE(host.view(), nullptr);
    EXPECT_EQ(host.view()->getFrameSize(), (engine::Size{1080, 1920}));
    EXPECT_EQ(host.view()->getTitle(), "title");
    EXPECT_EQ(engine::Director::getInstance()->getRenderBackend(), &host.renderer());

    int64_t start = engine::timeSource().monotonicNanos();
    // Half a second at 60 frames per second is 30 frames, and the return value counts them.
    EXPECT_EQ(host.runFor(0.5), 30);
    // 30 steps of the float 1/60.
    EXPECT_NEAR(double(engine::timeSource().monotonicNanos() - start), 500000000.0, 100.0);
    EXPECT_EQ(engine::Director::getInstance()->getFrameCount(), 30u);

    host.enterBackground();
    host.enterForeground();
    host.resizeFrame(1920, 1080);
    EXPECT_EQ(host.view()->getFrameSize(), (engine::Size{1920, 1080}));
    engine::Director::getInstance()->shutdown();
  }
  // The context attributes are asked for before a view exists, while onLaunch already finds one.
  EXPECT_EQ(log.text(), "context view=no\nlaunch view=yes\nbackground\nforeground\nsize 1920x1080\n");
}

TEST(HeadlessHost, RunForStopsWhenTheDirectorEnds) {
  scenetest::Transcript log;
  HookApp app(log);
  engine::HeadlessHost host({800, 600});
  ASSERT_TRUE(host.launch(app));
  host.stepFrame();
  engine::Director::getInstance()->end();
  // Ten seconds would be 600 frames, but after end() just one more is counted, and the next
  // stepFrame answers false.
  EXPECT_EQ(host.runFor(10), 1);
  EXPECT_FALSE(host.stepFrame());
  engine::Director::getInstance()->shutdown();
}

TEST(HeadlessHost, FailedLaunchIsReported) {
  scenetest::Transcript log;
  HookApp app(log, false);
  engine::HeadlessHost host({800, 600});
  EXPECT_FALSE(host.launch(app));
  // The Director is shared by the whole process, so it is shut down after a refused launch as
  // well.
  engine::Director::getInstance()->shutdown();
}

}  // namespace
