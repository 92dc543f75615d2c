// The app event queue's front door and the platform callbacks that reach the application object.
#include "app/GameApp.h"
#include "platform/AppEventQueue.h"
#include "screens/Privacy.h"

void GameApp::pushEvent(int32_t type, int32_t value1, int32_t value2) { AppEventQueue::push(type, value1, value2); }

void GameApp::procEvents() { AppEventQueue::drain(); }

void GameApp::adsShowed(float) {}

void GameApp::networkConnected(bool) {}

// An answer of the consent form while no privacy screen is live has nobody to tell.
void GameApp::concentAccept() {
  if (Privacy::instance != nullptr) Privacy::instance->PrivacyAccept();
}

void GameApp::concentError() {
  if (Privacy::instance != nullptr) Privacy::instance->PrivacyAcceptError();
}
