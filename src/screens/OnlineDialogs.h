#pragma once
// The online service's callbacks that concern the account and the tournaments, and the game-over dialog's
// rating report. The dialog bodies themselves are Dialog members (OnlineDialogs.cpp).
#include <string>

struct OnlineCallbacks;

// The account document: into MultiplayerGame::myPlayer, then PROC_ACCOUNT for the open screens.
void onNativeAccount(const std::string& text);
// The opponent's player document, into MultiplayerGame::oppPlayer.
void onNnativeOpponentFind(const std::string& text);
// The current tournament: drawn by the newest open leaderboard dialog, dropped when none is open.
void onNativeGetCurrentTournament(const std::string& text);
// The finished tournament: kept for the run, and its reward dialog opened on the newest open online menu.
void onNativeGetLastTournament(const std::string& text);
// The platform's own idea of the signed-in player's name.
void onGamePlayIsLoggedIn(const std::string& name);
// Fills the account, opponent and tournament handlers; the others are left as they are.
void addOnlineAccountCallbacks(OnlineCallbacks& callbacks);

// After an online game decided by the scores: reports the new rating, leaves the match, and answers the
// rating gain of a win or -1 after a loss or a draw. Dialog::onlineGameOverRatingGain points here.
int onlineGameOverRatingGain();

// The turn time limit of an online game in seconds: the remote "multiplayerTimer" when it is 1 or more.
int multiplayerTurnSeconds();
