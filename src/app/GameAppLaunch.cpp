// Launch and the paced loading steps that end in the first screen.
#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>

#include "app/GameApp.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/TimeSource.h"
#include "engine/View.h"
#include "platform/PlatformCalls.h"
#include "screens/Splash.h"
#include "storage/GameStats.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "ui/Layer1.h"

namespace {

// Fixed by the first step that runs and again by step 0, so the splash's pacing counts from its start.
std::optional<int64_t> stepStartMillis;

int64_t monotonicMillis() { return engine::timeSource().monotonicNanos() / 1000000; }

}  // namespace

bool GameApp::onLaunch() {
  bannerHeight = 0;
  game = nullptr;
  engine::Files* files = engine::Files::getInstance();
  files->setNotifyMissingFiles(false);

  seedRandom();

  engine::Director* director = engine::Director::getInstance();
  if (director->getView() == nullptr) director->setView(engine::View::create("Spades"));
  const engine::Size frame = director->getView()->getFrameSize();
  isTablet = isTabletFrame(frame.width, frame.height);

  HDRES = false;
  RESSUFFIX.clear();
  RESSCALE = 1;
  DRESSCALE = 1.0f;

  applyFrameMetrics();

  engine::Audio* audio = engine::Audio::getInstance();
  audio->setMusicVolume(1.0f);
  audio->setEffectsVolume(1.0f);
  setFrameInterval(1.0 / 60);

  files->setSearchPaths({"sprites", "Images", "fonts"});
  Layer1::textureLoad("splash");

  Scores::load();
  app = this;
  // Only a first start imports: a damaged profile has lost its install time, not this generation's history.
  const bool firstStart = !Profile::documentExists();
  Profile::load();
  Profile::increment(Profile::sessionsCount);
  if (firstStart) importOldGeneration();
  GameStats::load();

  Profile::save();
  updateAllSizes();
  runLoadingScene();
  return true;
}

void GameApp::runLoadingScene() {
  engine::Scene* scene = Splash::scene();
  if (scene == nullptr) return;
  if (scene->getChildren().empty()) {
    // The splash could not be built (its pictures are missing): the steps still run, one per frame.
    auto step = std::make_shared<int>(0);
    scene->schedule(
        [this, scene, step](float) {
          if (startStep((*step)++) == 0) scene->unschedule("loading");
        },
        "loading");
  }
  engine::Director* director = engine::Director::getInstance();
  if (director->getRunningScene() == nullptr) {
    director->startWithScene(scene);
  } else {
    director->replaceScene(scene);
  }
}

int GameApp::startStep(int step) {
  assert(step >= 0 && "GameApp::startStep(): negative step");
  if (!stepStartMillis) stepStartMillis = monotonicMillis();
  switch (step) {
    case 0:
      preloadEffect("click");
      stepStartMillis = monotonicMillis();
      break;
    case 1:
      systemLoadingStep(LOADING_STEP_STARTED);
      break;
    case 4:
      loadStrings();
      break;
    case 6:
      Layer1::textureLoad("common");
      break;
    case 8: {
      const int32_t round = systemTagManagerGetLong("interstitialRound");
      if (round > 0) Profile::interstitialRound = round;
      break;
    }
    default:
      if (step >= kFirstScreenStep) {
        openFirstScreen();
        return 0;
      }
      break;
  }
  // The splash stays up at least 200 ms per step, but one frame never blocks longer than the cap.
  const int64_t elapsed = monotonicMillis() - *stepStartMillis;
  const int64_t wait = std::min<int64_t>(step * kStepPaceMillis - elapsed, kStepSleepCapMillis);
  if (wait >= 1) engine::timeSource().sleepMillis(wait);
  return 1;
}

SceneType GameApp::chooseFirstScreen() {
  if (Profile::termsAccepted != 1) return SCENE_PRIVACY;
  if (systemConsentNeed() && systemConsentFormCanShow()) return SCENE_PRIVACY;
  return SCENE_MAIN_MENU;
}

void GameApp::openFirstScreen() {
  firstScreen = chooseFirstScreen();
  if (Profile::termsAccepted == 1) systemStartAd();
  engine::Scene* scene = Layer1::createScene(firstScreen);
  if (scene == nullptr) {
    // A screen that cannot be built still leaves a scene whose layer base carries the per-frame duties, the
    // pending saves among them.
    scene = engine::Scene::create();
    if (Layer1* duties = Layer1::create()) {
      duties->scheduleThink();
      scene->addChild(duties);
    }
  }
  engine::Director::getInstance()->replaceScene(scene);
}
