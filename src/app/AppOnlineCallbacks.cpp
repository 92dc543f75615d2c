/*
 * Builds one callback set by letting two subsystems fill it in turn.
 */
#include "app/AppOnlineCallbacks.h"

#include "game/GameOnline.h"
#include "screens/OnlineDialogs.h"

OnlineCallbacks appOnlineCallbacks() {
  OnlineCallbacks callbacks;
  addOnlineAccountCallbacks(callbacks);
  addTableOnlineCallbacks(callbacks);
  return callbacks;
}
