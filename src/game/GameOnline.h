#pragma once
// The online service's callbacks that reach the table; they run on the engine thread.
#include <string>

struct OnlineCallbacks;

// A match starts: an empty text makes this device the server, any other is the server's first deal.
void onNativeStartMultiplayerGame(const std::string& text);
// A message from the other device: to the table when there is one, else kept for the next table.
void onNativeSetMultiplayerState(const std::string& text);
// The service's verdict on the match: to the table when there is one, else to the open screen.
void onNativeSetMultiplayerGameState(int state);
// Fills the table's part of the online callbacks.
void addTableOnlineCallbacks(OnlineCallbacks& callbacks);
