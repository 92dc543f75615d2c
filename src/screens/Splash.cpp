/*
 * Builds the launch screen and drives the start-up from it. init lays out the picture, the logo
 * and the bar for the current orientation, then schedules think. Each think call hands stepCounter
 * to the application object's startStep, advances the counter and redraws the bar from it. A zero
 * answer from startStep ends the schedule.
 */
#include "screens/Splash.h"

#include <algorithm>

#include "app/GameApp.h"
#include "engine/RefCounted.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/Dialog.h"
#include "ui/NodeHelpers.h"
#include "ui/ProgressBar3.h"

namespace {

constexpr const char* kThinkKey = "Splash::think";
constexpr float kLogoMaxScale = 99;

}  // namespace

engine::Scene* Splash::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  if (Splash* layer = Splash::create()) scene->addChild(layer);
  return scene;
}

Splash* Splash::create() {
  auto* layer = new Splash();
  return engine::autoreleasedOrNull(layer, layer->init());
}

bool Splash::init() {
  if (!engine::Layer::init()) return false;
  const float width = srect.size.width;
  const float height = srect.size.height;
  const float inset = app != nullptr ? app->bottomInset : 0.0f;

  // A portrait picture: turned on its side in landscape, so that it still covers the screen.
  if (engine::Sprite* background = createSprite("back_vertical.png")) {
    if (isLandscape) {
      background->setRotation(90);
      // Width and height are swapped because the fit applies before the turn: on a 1920 by 1080
      // screen the picture is fitted to 1080 by 1920.
      fitNodeSize(background, height, width, false);
      background->setPosition(width / 2, height / 2);
    } else {
      fitNodeSize(background, width, height + inset, false);
      background->setPosition(width / 2, (height + inset) / 2);
    }
    addChild(background, -1);
  }

  if (engine::Sprite* logo = createSprite("logo.png")) {
    if (isLandscape) {
      // The hundredfold width takes that side out of the fit, so the height alone limits the logo;
      // portrait does the reverse.
      fitNode(logo, engine::Size(width * 100, height * 0.7f), true, kLogoMaxScale);
      logo->setPosition(width / 2, height * 0.55f);
    } else {
      fitNode(logo, engine::Size(width * 0.9f, height * 100), true, kLogoMaxScale);
      logo->setPosition(width / 2, (height + inset) / 2);
    }
    addChild(logo);
  }

  if (ProgressBar3* bar = Dialog::createProgressBar()) {
    bar->setContentSize(engine::Size(crect.size.width * 0.5f, bar->getContentSize().height));
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bar->setPosition(crect.getMidX(), crect.getMinY() + crect.size.height * 0.02f + bar->getContentSize().height / 2);
    bar->setMinMax(0, 100);
    bar->setValue(0);
    addChild(bar, 0, Dialog::kProgressBarTag);
  }

  stepCounter = 0;
  schedule([this](float dt) { think(dt); }, kThinkKey);
  return true;
}

ProgressBar3* Splash::getProgressBar() const {
  return dynamic_cast<ProgressBar3*>(getChildByTag(Dialog::kProgressBarTag));
}

void Splash::think(float) {
  // Without an application there is nothing to load: the splash just stands still.
  const bool goesOn = app != nullptr && app->startStep(stepCounter) != 0;
  // The bar is full when the step that opens the first screen is reached.
  constexpr int kShownSteps = GameApp::kFirstScreenStep;
  ++stepCounter;
  // Held at the last shown step, which startStep then receives again on every further frame until
  // it answers zero.
  stepCounter = std::min(stepCounter, kShownSteps);
  // Integer division rounds down: with 8 steps, a counter of 3 would give 37.
  const int progress = std::min(stepCounter * 100 / kShownSteps, 100);
  if (ProgressBar3* bar = getProgressBar()) bar->setValue(static_cast<float>(progress));
  if (!goesOn) unschedule(kThinkKey);
}
