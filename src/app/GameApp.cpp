// The application object's globals, construction and destruction, background and foreground.
#include "app/GameApp.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/View.h"
#include "platform/PlatformCalls.h"
#include "storage/PendingSaves.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "ui/Layer1.h"

GameApp* app = nullptr;
Game* game = nullptr;
bool isLandscape = false;
bool isTablet = false;
bool HDRES = false;
std::string RESSUFFIX;
int RESSCALE = 1;
float DRESSCALE = 1.0f;

GameApp::GameApp() { isLandscape = false; }

GameApp::~GameApp() {
  PendingSaves::flush(PendingSaves::Stores::Scores);
  Profile::save();
  if (app == this) app = nullptr;
}

void GameApp::initContextAttributes() {
  engine::ContextAttributes attributes;
  attributes.red = 8;
  attributes.green = 8;
  attributes.blue = 8;
  attributes.alpha = 8;
  attributes.depth = 24;
  attributes.stencil = 8;
  engine::View::setContextAttributes(attributes);
}

engine::LanguageType GameApp::getCurrentLanguage() { return engine::Application::getCurrentLanguage(); }

void GameApp::onEnterBackground() {
  systemPingPongPause(true);
  // Before the first successful load there is nothing worth writing, and a save would replace an old document
  // that merely failed to parse with empty scores.
  if (!Scores::loaded) return;
  // The process may be killed in the background: the saved game must be on disk now.
  PendingSaves::flush(PendingSaves::Stores::Scores);
  Profile::save();
  engine::Director* director = engine::Director::getInstance();
  director->stopFrameLoop();
  director->pause();
  engine::Audio* audio = engine::Audio::getInstance();
  audio->pauseMusic();
  audio->stopAllEffects();
  Layer1::procLayers(PROC_BACKGROUND, 0);
}

void GameApp::onEnterForeground() {
  systemPingPongPause(false);
  engine::Director* director = engine::Director::getInstance();
  director->startFrameLoop();
  director->resume();
  Layer1::procLayers(PROC_FOREGROUND, 0);
}
