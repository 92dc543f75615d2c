#pragma once
// The table: the rules of the game in progress (GameRules, with the one GameState gstate) and its saved form.
// The table's presentation joins this class later; for now it holds the saved game only.
#include <string>

#include "engine/EngineFwd.h"
#include "game/rules/GameRules.h"

class Game : public GameRules {
 public:
  // Saved game (GameSave.cpp). The record is gstate itself, so "no record" and "an emptied record" are the
  // same state: a fresh GameState with exist false.
  static bool saveIsExist();  // gstate holds a started or loaded game
  static void saveNew();      // a fresh record
  static void saveDelete();   // the game is gone: a fresh record
  static void saveReset();    // every field to its initial value, exist false included
  // Rebuilds gstate_save from gstate; empty when no game exists. Nothing during an online game.
  static void save();
  // Appends gstate_save to a scores document under construction, when it holds a game and parses.
  static void saveToJson(std::string& doc);
  // Rebuilds gstate from a scores document; gstate changes only when the whole saved game passes its checks.
  // False when the document holds a saved game ("g_exist" true) that fails them.
  static bool saveFromJson(const engine::JsonItem& json);

  // The saved-game fragment of the last save: field lines without the document's braces.
  static std::string gstate_save;
  // The table plays an online game, which is never saved.
  static bool isMultiplayer;
};
