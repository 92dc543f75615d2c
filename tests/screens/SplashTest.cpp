/*
 * Launches the app at a given frame size and checks the loading screen it shows first. One test
 * steps frame by frame, noting the progress bar's value whenever the step counter advances, until
 * the first real screen takes over. The other runs once per screen size and measures the
 * background, logo and bar after a single frame. Both find the layer through the running scene, so
 * they launch and step one frame before looking.
 */
#include "screens/Splash.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/core/AppFixture.h"
#include "ui/Dialog.h"
#include "ui/NodeHelpers.h"
#include "ui/ProgressBar3.h"
#include "ui/TextId.h"

namespace {

constexpr float kEps = 0.05f;

class SplashLaunch : public apptest::LaunchedApp {
 protected:
  // Searches the running scene anew on each call, so the answer turns to null once another scene
  // has taken over; the bar test ends on that.
  Splash* splash() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
      if (auto* found = dynamic_cast<Splash*>(child)) return found;
    }
    return nullptr;
  }

  engine::Sprite* sprite(const Splash* layer, const std::string& name) const {
    for (engine::Node* child : layer->getChildren()) {
      auto* picture = dynamic_cast<engine::Sprite*>(child);
      if (picture != nullptr && picture->getSourceName() == name) return picture;
    }
    return nullptr;
  }
};

TEST_F(SplashLaunch, BarCountsTheStepsToTheFirstScreen) {
  launch({1920, 1080});
  host_->stepFrame();
  Splash* layer = splash();
  ASSERT_NE(layer, nullptr) << "the launch shows the splash first";
  // The last step replaces the scene within its frame; held here so it can still be read afterwards.
  engine::RefPtr<Splash> keep(layer);
  ProgressBar3* bar = layer->getProgressBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getTag(), Dialog::kProgressBarTag);

  // The scene's first frame only starts it; from then on one step a frame, integer percent of 17 steps.
  std::vector<int> shown;
  // The limit of 40 frames ends the loop if the first screen never comes. A frame that leaves the
  // counter unchanged adds no entry, so the closing frame must not repeat the 100.
  for (int frame = 0; frame < 40 && app_->getFirstScreen() == SCENE_NONE; ++frame) {
    const int before = layer->getStepCounter();
    host_->stepFrame();
    if (layer->getStepCounter() != before) shown.push_back(static_cast<int>(bar->getValue()));
  }
  // Fractions are dropped: step 9 is 900 / 17 = 52.9 and shows 52, while step 17 gives exactly
  // 100.
  const std::vector<int> expected = {5, 11, 17, 23, 29, 35, 41, 47, 52, 58, 64, 70, 76, 82, 88, 94, 100};
  EXPECT_EQ(shown, expected);
  EXPECT_NEAR(bar->getShare(), 1.0f, 1e-6f);

  // The frame after the seventeenth step runs the last one, which opens the first screen.
  EXPECT_EQ(app_->getFirstScreen(), SCENE_PRIVACY);
  EXPECT_EQ(layer->getStepCounter(), GameApp::kFirstScreenStep);
  EXPECT_FLOAT_EQ(bar->getValue(), 100);
  EXPECT_EQ(GameApp::texts.size(), static_cast<size_t>(TEXT_COUNT));
  EXPECT_EQ(Layer1::textureCache.count("common"), 1u);
  EXPECT_EQ(splash(), nullptr);
}

struct LayoutCase {
  const char* name;
  engine::Size frame;
};

const LayoutCase kLayoutCases[] = {
    {"PhoneLandscape", {1920, 1080}},
    {"PhonePortrait", {1080, 1920}},
    {"TabletLandscape", {2048, 1536}},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from SplashLaunch.
class SplashLayout : public SplashLaunch, public testing::WithParamInterface<LayoutCase> {};

TEST_P(SplashLayout, BackgroundCoversTheScreenAndTheBarSitsAtTheBottom) {
  launch(GetParam().frame);
  host_->stepFrame();
  Splash* layer = splash();
  ASSERT_NE(layer, nullptr);
  const float width = srect.size.width;
  const float height = srect.size.height;
  const float inset = app_->bottomInset;

  engine::Sprite* background = sprite(layer, "back_vertical.png");
  ASSERT_NE(background, nullptr);
  const engine::Rect box = background->getBoundingBox();
  EXPECT_NEAR(box.getMinX(), 0, kEps);
  EXPECT_NEAR(box.getMaxX(), width, kEps);
  EXPECT_NEAR(box.getMinY(), 0, kEps);
  // In portrait the picture must also cover the bottom inset, so its top edge lies that much above
  // the height.
  EXPECT_NEAR(box.getMaxY(), isLandscape ? height : height + inset, kEps);
  EXPECT_FLOAT_EQ(background->getRotation(), isLandscape ? 90 : 0);

  engine::Sprite* logo = sprite(layer, "logo.png");
  ASSERT_NE(logo, nullptr);
  EXPECT_NEAR(logo->getPositionX(), width / 2, kEps);
  if (isLandscape) {
    // Landscape sizes the logo by height, portrait by width: a height of 1000 gives a logo 700
    // high at y 550.
    EXPECT_NEAR(getHeight(logo), 0.7f * height, kEps);
    EXPECT_NEAR(logo->getPositionY(), 0.55f * height, kEps);
  } else {
    EXPECT_NEAR(getWidth(logo), 0.9f * width, kEps);
    EXPECT_NEAR(logo->getPositionY(), (height + inset) / 2, kEps);
  }
  // Each branch checks one dimension only; equal scales show that the other kept its proportion.
  EXPECT_FLOAT_EQ(logo->getScaleX(), logo->getScaleY());

  ProgressBar3* bar = layer->getProgressBar();
  ASSERT_NE(bar, nullptr);
  // The bar is placed within crect, whereas the background and logo are measured against srect.
  EXPECT_NEAR(getWidth(bar), 0.5f * crect.size.width, kEps);
  EXPECT_NEAR(getPosXmiddle(bar), crect.getMidX(), kEps);
  EXPECT_NEAR(getPosBottom(bar), crect.getMinY() + 0.02f * crect.size.height, kEps);
  EXPECT_GT(getHeight(bar), 0);
  EXPECT_FLOAT_EQ(bar->getMinimum(), 0);
  EXPECT_FLOAT_EQ(bar->getMaximum(), 100);
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashLayout, testing::ValuesIn(kLayoutCases), testsupport::ParamName());

}  // namespace
