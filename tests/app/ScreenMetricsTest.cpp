/*
 * Checks how the screen is measured at launch and after a size change. The frame gives the
 * orientation and the visible size, with 768 units on the shorter side; in portrait the banner
 * then takes height from the bottom, and updateAllSizes() derives srect, crect and the area
 * values. A size change enters through host_->resizeFrame(), which queues the work, and is applied
 * by the next host_->stepFrame(), where open layers get resize(), newest first. The orientation,
 * the tablet flag and the rectangles are globals, so a test sets or launches what it reads.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/View.h"
#include "support/ParamName.h"
#include "support/core/AppFixture.h"
#include "support/core/FakeJava.h"

namespace {

// Wide enough for expected values written with two decimals, such as 1365.33 for 1365.3333.
constexpr float kTolerance = 0.01f;

void expectRect(const engine::Rect& actual, float x, float y, float w, float h) {
  EXPECT_NEAR(actual.origin.x, x, kTolerance);
  EXPECT_NEAR(actual.origin.y, y, kTolerance);
  EXPECT_NEAR(actual.size.width, w, kTolerance);
  EXPECT_NEAR(actual.size.height, h, kTolerance);
}

struct TabletCase {
  const char* name;
  float width;
  float height;
  bool tablet;
};

// The shorter side over the longer one, whichever comes first: 1080 / 1920 = 0.5625 is a phone,
// 1536 / 2048 = 0.75 a tablet. The limit itself, 700 / 1000, is excluded, and a 0 by 0 frame must
// give false although its ratio has no value.
const TabletCase kTabletCases[] = {
    {"PhoneLandscape", 1920, 1080, false},  // 0.5625
    {"PhonePortrait", 1080, 1920, false},
    {"TabletLandscape", 2048, 1536, true},  // 0.75
    {"TabletPortrait", 1536, 2048, true},
    {"ExactlySevenTenthsIsNoTablet", 1000, 700, false},
    {"JustAboveSevenTenths", 1000, 701, true},
    {"Square", 800, 800, true},
    {"TinySquare", 1, 1, true},
    {"NoFrameIsNoTablet", 0, 0, false},
};

class TabletFrame : public testing::TestWithParam<TabletCase> {};

TEST_P(TabletFrame, ShorterOverLongerAboveSevenTenths) {
  EXPECT_EQ(GameApp::isTabletFrame(GetParam().width, GetParam().height), GetParam().tablet);
}

INSTANTIATE_TEST_SUITE_P(ScreenMetrics, TabletFrame, testing::ValuesIn(kTabletCases), testsupport::ParamName());

TEST(BannerHeight, FivePlusFractionOfTheVisibleHeight) {
  // 5 + 0.08 * 1365 = 114.2, and for the lower height 5 + 0.08 * 768 = 66.44.
  EXPECT_NEAR(GameApp::bannerHeightFor(0.08f, 1365), 114.2f, kTolerance);
  EXPECT_NEAR(GameApp::bannerHeightFor(0.08f, 768), 66.44f, kTolerance);
  // No banner reported: nothing is kept free, not even the 5 units of margin.
  EXPECT_EQ(GameApp::bannerHeightFor(0, 1365), 0);
}

// The work area from given visible sizes and banners, independent of any frame.
struct AreaCase {
  const char* name;
  bool landscape;
  float visibleWidth;
  float visibleHeight;
  float banner;
  // The height left beside the banner; the rectangle itself still starts at y 0.
  float srectHeight;
  float bottomInset;
  float areaTop;
  float areaMidY;
};

// In portrait with a banner 1365 - 114.2 = 1250.8 units remain, from 114.2 up to 1365, with the
// middle at 114.2 + 625.4 = 739.6. In landscape a banner changes none of these values.
const AreaCase kAreaCases[] = {
    {"PortraitWithBanner", false, 768, 1365, 114.2f, 1250.8f, 114.2f, 1365, 114.2f + 1250.8f * 0.5f},
    {"PortraitWithoutBanner", false, 768, 1365, 0, 1365, 0, 1365, 682.5f},
    {"LandscapeBannerTakesNothing", true, 1365, 768, 66.44f, 768, 0, 768, 384},
    {"LandscapeWithoutBanner", true, 1365, 768, 0, 768, 0, 768, 384},
    {"TabletPortraitWithBanner", false, 768, 1024, 86.92f, 937.08f, 86.92f, 1024, 86.92f + 937.08f * 0.5f},
    {"TabletLandscape", true, 1024, 768, 0, 768, 0, 768, 384},
};

class WorkArea : public apptest::EngineFixture, public testing::WithParamInterface<AreaCase> {};

TEST_P(WorkArea, FollowsOrientationAndBanner) {
  const AreaCase& c = GetParam();
  GameApp application;
  // updateAllSizes() reads the global orientation and the members below, so they are set before
  // the call; no launch is needed.
  isLandscape = c.landscape;
  application.visibleWidth = c.visibleWidth;
  application.visibleHeight = c.visibleHeight;
  application.bannerHeight = c.banner;
  application.updateAllSizes();

  // srect loses the banner's height but keeps its origin at 0, so code that needs the shift
  // upwards has to take it from bottomInset or areaMidY.
  expectRect(srect, 0, 0, c.visibleWidth, c.srectHeight);
  expectRect(crect, 0, 0, c.visibleWidth, c.srectHeight);
  EXPECT_NEAR(application.bottomInset, c.bottomInset, kTolerance);
  EXPECT_NEAR(application.areaTop, c.areaTop, kTolerance);
  EXPECT_NEAR(application.areaMidY, c.areaMidY, kTolerance);
  EXPECT_EQ(application.areaLeft, 0);
  EXPECT_NEAR(application.areaWidth, c.visibleWidth, kTolerance);
  EXPECT_NEAR(application.areaRight, c.visibleWidth, kTolerance);
  EXPECT_NEAR(application.areaMidX, c.visibleWidth * 0.5f, kTolerance);
  EXPECT_NEAR(application.areaHeight, c.srectHeight, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(ScreenMetrics, WorkArea, testing::ValuesIn(kAreaCases), testsupport::ParamName());

class SideMargin : public apptest::EngineFixture {};

TEST_F(SideMargin, InsetsContentInLandscapeOnly) {
  // Put back as found: the other tests see the margin the program starts with.
  const float startMargin = LANDHOLE;
  GameApp application;
  application.visibleWidth = 1365;
  application.visibleHeight = 768;
  LANDHOLE = 40;
  isLandscape = true;
  application.updateAllSizes();
  // The margin is taken from both sides: 1365 - 2 * 40 = 1285. srect keeps the full width.
  expectRect(crect, 40, 0, 1285, 768);
  expectRect(srect, 0, 0, 1365, 768);

  // The margin is still 40 here, so the full width shows that portrait ignores it.
  isLandscape = false;
  application.visibleWidth = 768;
  application.visibleHeight = 1365;
  application.updateAllSizes();
  expectRect(crect, 0, 0, 768, 1365);
  LANDHOLE = startMargin;
}

// The launch's metrics for the frame sizes the hosts offer.
struct FrameCase {
  const char* name;
  float width;
  float height;
  bool landscape;
  bool tablet;
  float visibleWidth;
  float visibleHeight;
};

const FrameCase kFrameCases[] = {
    {"PhoneLandscape", 1920, 1080, true, false, 1365.33f, 768},
    {"PhonePortrait", 1080, 1920, false, false, 768, 1365.33f},
    {"TabletLandscape", 2048, 1536, true, true, 1024, 768},
    {"TabletPortrait", 1536, 2048, false, true, 768, 1024},
    // Only a frame wider than high is landscape.
    {"SquareIsPortrait", 1500, 1500, false, true, 768, 768},
};

class LaunchMetrics : public apptest::LaunchedApp, public testing::WithParamInterface<FrameCase> {};

TEST_P(LaunchMetrics, DesignResolutionAndRectangles) {
  const FrameCase& c = GetParam();
  launch({c.width, c.height});
  EXPECT_EQ(isLandscape, c.landscape);
  EXPECT_EQ(isTablet, c.tablet);
  engine::View* view = engine::Director::getInstance()->getView();
  // Landscape fixes the design height and portrait the width, so the fixed side is the shorter one
  // in both.
  EXPECT_EQ(view->getResolutionPolicy(),
            c.landscape ? engine::ResolutionPolicy::FixedHeight : engine::ResolutionPolicy::FixedWidth);
  EXPECT_NEAR(app_->visibleWidth, c.visibleWidth, kTolerance);
  EXPECT_NEAR(app_->visibleHeight, c.visibleHeight, kTolerance);
  // Without a platform there is no banner.
  EXPECT_EQ(app_->bannerHeight, 0);
  expectRect(srect, 0, 0, c.visibleWidth, c.visibleHeight);
  EXPECT_EQ(crect, srect);
}

INSTANTIATE_TEST_SUITE_P(ScreenMetrics, LaunchMetrics, testing::ValuesIn(kFrameCases), testsupport::ParamName());

// A layer that logs its resizes into a shared transcript.
class ResizeLogLayer : public Layer1 {
 public:
  static ResizeLogLayer* create(const std::string& name, std::string* log) {
    auto* layer = new ResizeLogLayer(name, log);
    layer->init();
    layer->autorelease();
    return layer;
  }
  // Reads srect at the moment of the call, so the log shows that the sizes were updated before the
  // layers were told. The casts cut the decimals off: 1365.33 is logged as 1365.
  void resize() override {
    *log_ += name_ + " " + std::to_string(static_cast<int>(srect.size.width)) + "x" +
             std::to_string(static_cast<int>(srect.size.height)) + "\n";
  }

 private:
  ResizeLogLayer(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
  std::string name_;
  // Borrowed from the test, which has to keep the string alive while a rotation can still reach
  // the layer.
  std::string* log_;
};

class Rotation : public apptest::LaunchedApp {
 protected:
  // Launched and one frame run, so the loading scene is the running scene.
  void start(engine::Size frame) {
    launch(frame);
    host_->stepFrame();
  }
};

TEST_F(Rotation, AppliedOnTheEngineThreadNewestLayerFirst) {
  start({1920, 1080});
  std::string log;
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  ASSERT_NE(scene, nullptr);
  scene->addChild(ResizeLogLayer::create("older", &log));
  scene->addChild(ResizeLogLayer::create("newer", &log));

  host_->resizeFrame(1080, 1920);
  // Nothing is laid out inside the hook: it may run on another thread.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(isLandscape);
  host_->stepFrame();
  EXPECT_EQ(log, "newer 768x1365\nolder 768x1365\n");
  EXPECT_FALSE(isLandscape);
  EXPECT_NEAR(app_->visibleHeight, 1365.33f, kTolerance);
  EXPECT_EQ(engine::Director::getInstance()->getView()->getResolutionPolicy(), engine::ResolutionPolicy::FixedWidth);
}

TEST_F(Rotation, OnlyTheLatestChangeIsApplied) {
  start({1920, 1080});
  std::string log;
  engine::Director::getInstance()->getRunningScene()->addChild(ResizeLogLayer::create("layer", &log));
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  bool otherRan = false;
  // Queued before the rotation, to see what the rotation does to other work in the queue.
  scheduler->runOnEngineThread([&otherRan] { otherRan = true; });

  host_->resizeFrame(1080, 1920);
  host_->resizeFrame(1200, 1920);
  // Three functions went in and one remains, the change to 1200 x 1920, whose height is 1920 * 768
  // / 1200 = 1228.8.
  EXPECT_EQ(scheduler->getQueuedFunctionCount(), 1u);
  host_->stepFrame();

  EXPECT_EQ(log, "layer 768x1228\n");
  EXPECT_EQ(engine::Director::getInstance()->getView()->getFrameSize(), engine::Size(1200, 1920));
  EXPECT_NEAR(app_->visibleHeight, 1228.8f, kTolerance);
  // The queue is emptied for the newest change, whatever else was waiting in it.
  EXPECT_FALSE(otherRan);
}

TEST_F(Rotation, TurningBackBeforeTheFrameKeepsTheLatestOrientation) {
  start({1920, 1080});
  host_->resizeFrame(1080, 1920);
  // The device turns back before the portrait change was applied: the screen ends wide again.
  host_->resizeFrame(1920, 1200);
  host_->stepFrame();

  EXPECT_TRUE(isLandscape);
  // The height 1200 differs from the launch frame's 1080, which shows that the turn back was
  // applied and the portrait change was not just dropped.
  EXPECT_EQ(engine::Director::getInstance()->getView()->getFrameSize(), engine::Size(1920, 1200));
  EXPECT_EQ(engine::Director::getInstance()->getView()->getResolutionPolicy(), engine::ResolutionPolicy::FixedHeight);
}

TEST_F(Rotation, SameOrientationIsIgnored) {
  start({1080, 1920});
  std::string log;
  engine::Director::getInstance()->getRunningScene()->addChild(ResizeLogLayer::create("layer", &log));
  const engine::Rect before = srect;
  const float visibleHeight = app_->visibleHeight;

  // Another height but still portrait, so the hook queues nothing and the old layout stays,
  // including visibleHeight.
  host_->resizeFrame(1080, 2400);
  EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getQueuedFunctionCount(), 0u);
  host_->stepFrame();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(srect, before);
  EXPECT_EQ(app_->visibleHeight, visibleHeight);
}

TEST_F(Rotation, AWindowLaidOutOnEverySizeChangeFollowsAGrowingAndShrinkingFrame) {
  start({1920, 1080});
  // Switches off the same-orientation shortcut: 2400 x 1080 is laid out though it is still
  // landscape, at 2400 * 768 / 1080 = 1706.67, logged as 1706.
  app_->setLayoutOnEverySizeChange(true);
  std::string log;
  engine::Director::getInstance()->getRunningScene()->addChild(ResizeLogLayer::create("layer", &log));

  host_->resizeFrame(2400, 1080);
  host_->stepFrame();
  host_->resizeFrame(1280, 1000);
  host_->resizeFrame(1280, 720);  // a drag: only the latest size is laid out
  // 1280 x 1000 would have logged 983x768; its absence from the log shows that it was replaced
  // before the frame.
  host_->stepFrame();
  host_->resizeFrame(720, 1280);
  host_->stepFrame();
  EXPECT_EQ(log, "layer 1706x768\nlayer 1365x768\nlayer 768x1365\n");
  EXPECT_EQ(engine::Director::getInstance()->getView()->getFrameSize(), engine::Size(720, 1280));
  EXPECT_FALSE(isLandscape);
}

TEST_F(Rotation, AfterARotationTheSameOrientationIsIgnored) {
  start({1920, 1080});
  host_->resizeFrame(1080, 1920);
  host_->stepFrame();
  ASSERT_FALSE(isLandscape);
  std::string log;
  engine::Director::getInstance()->getRunningScene()->addChild(ResizeLogLayer::create("layer", &log));

  // The comparison is made with the orientation the rotation left behind, portrait, and no longer
  // with that of the launch.
  host_->resizeFrame(1080, 2400);
  EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getQueuedFunctionCount(), 0u);
  host_->stepFrame();
  EXPECT_TRUE(log.empty());
}

TEST_F(Rotation, ASquareFrameIsNoTurnFromPortrait) {
  start({1080, 1920});
  std::string log;
  engine::Director::getInstance()->getRunningScene()->addChild(ResizeLogLayer::create("layer", &log));
  // Landscape needs a width greater than the height, so 1500 x 1500 counts as portrait and is no
  // turn here.
  host_->resizeFrame(1500, 1500);
  EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getQueuedFunctionCount(), 0u);
  host_->stepFrame();
  EXPECT_TRUE(log.empty());
}

TEST_F(Rotation, DoRotateAppliesTheFrameSizeItIsGiven) {
  start({1920, 1080});
  // Called directly, with no hook and no frame between: the new frame size, orientation and
  // rectangles are there on return.
  app_->doRotate(1080, 1920);
  EXPECT_EQ(engine::Director::getInstance()->getView()->getFrameSize(), engine::Size(1080, 1920));
  EXPECT_FALSE(isLandscape);
  expectRect(srect, 0, 0, 768, 1365.33f);
}

// A layer whose resize closes itself and the layer below it: the walk reads the live registry, so it neither
// visits the closed layers nor reads past the registry's end.
class ClosingLayer : public Layer1 {
 public:
  static ClosingLayer* create(std::string* log) {
    auto* layer = new ClosingLayer(log);
    return engine::autoreleasedOrNull(layer, layer->init());
  }
  void resize() override {
    *log_ += "closing resize\n";
    // The lower layer goes first, and nothing may touch this object after its own removal, as the
    // scene may hold the last reference to it.
    if (below != nullptr) below->removeFromParent();
    removeFromParent();
  }
  // Not owned; it must be null or still alive when resize() runs.
  Layer1* below = nullptr;

 private:
  explicit ClosingLayer(std::string* log) : log_(log) {}
  std::string* log_;
};

TEST_F(Rotation, AResizeThatClosesLayersEndsTheWalkThere) {
  start({1920, 1080});
  std::string log;
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  ResizeLogLayer* older = ResizeLogLayer::create("older", &log);
  scene->addChild(older);
  ClosingLayer* closing = ClosingLayer::create(&log);
  closing->below = older;
  scene->addChild(closing);
  host_->stepFrame();  // only the scene holds the layers now
  const size_t before = Layer1::layers.size();

  host_->resizeFrame(1080, 1920);
  host_->stepFrame();
  // The closing layer is the newer one and is visited first; after that the older one is gone from
  // the registry, so it logs nothing.
  EXPECT_EQ(log, "closing resize\n");
  EXPECT_EQ(Layer1::layers.size(), before - 2);
}

TEST_F(Rotation, TabletFlagIsKeptFromLaunch) {
  start({2048, 1536});
  ASSERT_TRUE(isTablet);
  // 1080 / 1920 = 0.5625 would make a phone by itself, but the flag is decided at launch and
  // survives both turns.
  host_->resizeFrame(1080, 1920);
  host_->stepFrame();
  EXPECT_FALSE(isLandscape);
  EXPECT_TRUE(isTablet);

  host_->resizeFrame(1920, 1080);
  host_->stepFrame();
  EXPECT_TRUE(isLandscape);
  expectRect(srect, 0, 0, 1365.33f, 768);
}

// The advert banner as the platform reports it, through the stand-in Java VM.
class RotationWithBanner : public Rotation {
 protected:
  // The fraction is keyed by the name of the Java method that reports it; a later change takes
  // effect when a rotation measures again.
  void setBanner(float fraction) { java_.floats["getBannerAdHeightPercent"] = fraction; }
  // Constructed before the launch, so the application talks to it from the start.
  platformtest::FakeJava java_;
};

TEST_F(RotationWithBanner, TheBannerIsMeasuredAgainForTheNewOrientation) {
  setBanner(0.08f);
  start({1080, 1920});
  EXPECT_NEAR(app_->bannerHeight, 5 + 0.08f * 1365.33f, kTolerance);
  EXPECT_NEAR(app_->bottomInset, app_->bannerHeight, kTolerance);

  host_->resizeFrame(1920, 1080);
  host_->stepFrame();
  // Landscape: the banner is measured against the shorter visible height and takes nothing from the area.
  EXPECT_NEAR(app_->bannerHeight, 5 + 0.08f * 768, kTolerance);
  EXPECT_EQ(app_->bottomInset, 0);
  expectRect(srect, 0, 0, 1365.33f, 768);

  host_->resizeFrame(1080, 1920);
  host_->stepFrame();
  EXPECT_NEAR(app_->bannerHeight, 5 + 0.08f * 1365.33f, kTolerance);
  EXPECT_NEAR(app_->bottomInset, app_->bannerHeight, kTolerance);
  expectRect(srect, 0, 0, 768, 1365.33f - app_->bannerHeight);
}

TEST_F(RotationWithBanner, ABannerShownAfterLaunchIsKeptClearOfAtTheNextRotation) {
  start({1920, 1080});
  ASSERT_EQ(app_->bannerHeight, 0);
  // The launch measured no banner, and the rotation asks again: 5 + 0.1 * 1365.33 = 141.53, which
  // leaves 1365.33 - 141.53 = 1223.80 for srect.
  setBanner(0.1f);
  host_->resizeFrame(1080, 1920);
  host_->stepFrame();
  EXPECT_NEAR(app_->bannerHeight, 5 + 0.1f * 1365.33f, kTolerance);
  EXPECT_NEAR(app_->bottomInset, app_->bannerHeight, kTolerance);
  // The top edge does not move; the banner takes its height from below.
  EXPECT_NEAR(app_->areaTop, 1365.33f, kTolerance);
  expectRect(srect, 0, 0, 768, 1365.33f - app_->bannerHeight);
}

}  // namespace
