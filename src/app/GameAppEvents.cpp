// The app event queue's front door and the platform callbacks that reach the application object.
#include "app/GameApp.h"
#include "platform/AppEventQueue.h"

void GameApp::pushEvent(int32_t type, int32_t value1, int32_t value2) { AppEventQueue::push(type, value1, value2); }

void GameApp::procEvents() { AppEventQueue::drain(); }

void GameApp::adsShowed(float) {}

void GameApp::networkConnected(bool) {}

// The privacy screen answers the platform's consent form; until it exists there is nobody to tell.
void GameApp::concentAccept() {}

void GameApp::concentError() {}
