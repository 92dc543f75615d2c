#pragma once
// The ids of the localised texts, by role. Written by tools/assets/make_strings.py with the string
// tables; change the names and roles there and run it again.

enum TextId : int {
  // No localised text: a label shows the text it was given.
  TEXT_NONE = 0,
  // Consent screen: the welcome and the policy in short.
  TEXT_PRIVACY_INTRO = 3,
  // Consent screen and instructions: the privacy policy button.
  TEXT_PRIVACY_POLICY = 4,
  // Consent screen: accept.
  TEXT_ACCEPT = 5,
  // Main menu: exit; consent screen: decline.
  TEXT_EXIT = 6,
  // Back button of the dialogs.
  TEXT_BACK = 7,
  // New game; title of the new-game and search dialogs; the online menu's play button.
  TEXT_NEW_GAME = 8,
  // Main menu button and dialog title.
  TEXT_INSTRUCTIONS = 9,
  // Main menu button and dialog title.
  TEXT_BEST_RESULTS = 10,
  // Main menu button and dialog title.
  TEXT_OPTIONS = 11,
  // Review dialog: rate now.
  TEXT_RATE = 12,
  // Main menu: rate the game.
  TEXT_LEAVE_REVIEW = 13,
  // Main menu: continue the saved game.
  TEXT_CONTINUE = 14,
  // Rules button and dialog title.
  TEXT_RULES = 15,
  // About button and dialog title.
  TEXT_ABOUT = 16,
  // Options: the sound switch, followed by the on or off word.
  TEXT_SOUND = 17,
  // Options button and dialog title.
  TEXT_DIFFICULTY = 18,
  // The sound switch is on.
  TEXT_ON = 19,
  // The sound switch is off.
  TEXT_OFF = 20,
  // Difficulty level 0.
  TEXT_DIFFICULTY_EASY = 21,
  // Difficulty level 1.
  TEXT_DIFFICULTY_NORMAL = 22,
  // Difficulty level 2.
  TEXT_DIFFICULTY_HARD = 23,
  // Rules dialog: the rules of the game.
  TEXT_RULES_BODY = 24,
  // About dialog: the game's name.
  TEXT_ABOUT_GAME = 25,
  // About dialog: the version line, filled with the version text.
  TEXT_ABOUT_VERSION = 26,
  // About dialog: the copyright line, filled with the year.
  TEXT_ABOUT_COPYRIGHT = 27,
  // About dialog: the game in one line.
  TEXT_ABOUT_SUMMARY = 28,
  // About dialog: the heading of the font licences.
  TEXT_ABOUT_FONTS = 29,
  // Table: the back button.
  TEXT_TABLE_BACK = 30,
  // Confirm (yes).
  TEXT_CONFIRM = 31,
  // Cancel (no).
  TEXT_CANCEL = 32,
  // New-game dialog: the question whether to drop the saved game.
  TEXT_NEW_GAME_QUESTION = 33,
  // Table: the confirm button.
  TEXT_TABLE_CONFIRM = 34,
  // Card value 11.
  TEXT_JACK = 35,
  // Card value 12.
  TEXT_QUEEN = 36,
  // Card value 13.
  TEXT_KING = 37,
  // Card value 14.
  TEXT_ACE = 38,
  // Table: the human's name.
  TEXT_SEAT_BOTTOM = 39,
  // Table: the left seat's name.
  TEXT_SEAT_LEFT = 40,
  // Table: the top seat's name.
  TEXT_SEAT_TOP = 41,
  // Table: the right seat's name.
  TEXT_SEAT_RIGHT = 42,
  // Table: a seat's bid label.
  TEXT_BID = 43,
  // Table: a seat's tricks label.
  TEXT_TRICKS = 44,
  // Score sheet row.
  TEXT_SHEET_CONTRACT = 45,
  // Score sheet row.
  TEXT_SHEET_NIL = 46,
  // Score sheet row.
  TEXT_SHEET_BAGS = 47,
  // Score sheet row.
  TEXT_SHEET_BAG_PENALTY = 49,
  // Score sheet row.
  TEXT_SHEET_ROUND = 50,
  // Score sheet row.
  TEXT_SHEET_PREVIOUS = 51,
  // Score sheet row.
  TEXT_SHEET_TOTAL = 52,
  // Bid panel: the title.
  TEXT_YOUR_BID = 53,
  // Bid panel: a bid of 0.
  TEXT_BID_NIL = 54,
  // Bid panel: the question before a Nil bid.
  TEXT_NIL_QUESTION = 55,
  // Score sheet: the we column.
  TEXT_SHEET_WE = 56,
  // Score sheet: the them column.
  TEXT_SHEET_THEM = 57,
  // Game-over dialog: the back button; consent screen: the consent form button.
  TEXT_GAME_OVER_BACK = 58,
  // Game-over dialog: the title.
  TEXT_GAME_OVER = 59,
  // Game-over dialog: the we side's score.
  TEXT_GAME_OVER_WE = 60,
  // Game-over dialog: the them side's score.
  TEXT_GAME_OVER_THEM = 61,
  // Game-over dialog: the difference.
  TEXT_GAME_OVER_DIFFERENCE = 62,
  // Game-over dialog: the status line after a single game.
  TEXT_THANKS = 63,
  // Review dialog: the question.
  TEXT_REVIEW_QUESTION = 64,
  // Review dialog: the request.
  TEXT_REVIEW_REQUEST = 65,
  // Review dialog: never.
  TEXT_NEVER = 66,
  // Review dialog: later.
  TEXT_LATER = 67,
  // Consent screen: the heading.
  TEXT_PRIVACY_TITLE = 69,
  // About dialog: one font licence, filled with the font, licence and link.
  TEXT_ABOUT_FONT_LICENCE = 72,
  // Options: the language button.
  TEXT_LANGUAGE = 73,
  // Online screens: waiting for the service.
  TEXT_LOADING = 80,
  // New-game choice: play online.
  TEXT_PLAY_ONLINE = 84,
  // Table: the question before leaving an online game.
  TEXT_LEAVE_ONLINE_QUESTION = 85,
  // Search dialog: looking for an opponent.
  TEXT_SEARCHING = 88,
  // No-connection dialog and search without a network.
  TEXT_NO_CONNECTION = 89,
  // Online menu: the rating.
  TEXT_RATING = 91,
  // Table: the online game is over.
  TEXT_ONLINE_OVER = 98,
  // Online menu button and dialog title.
  TEXT_DELETE_ACCOUNT = 99,
  // Delete-account dialog: the question.
  TEXT_DELETE_ACCOUNT_QUESTION = 100,
  // Online results: the rating gain.
  TEXT_RATING_GAIN = 103,
  // Main menu button; title of the online menu and the no-connection dialog.
  TEXT_ONLINE_GAME = 104,
  // Online menu button and dialog title.
  TEXT_LEADERBOARD = 105,
  // Online rules dialog, filled with the turn time limit.
  TEXT_ONLINE_RULES_BODY = 106,
  // Online table: the turn time left.
  TEXT_TIME = 107,
  // Reward dialog: the title.
  TEXT_REWARD = 109,
  // Reward dialog: the tournament's best players.
  TEXT_TOURNAMENT_OVER = 110,
  // Reward dialog: the reward, filled with its amount.
  TEXT_REWARD_RECEIVED = 111,
  // Consent screen: the personalised adverts.
  TEXT_PRIVACY_ADVERTS = 113,
  // Table, before the first bid: the caption of the deal's SHA-256 commitment.
  TEXT_DEAL_COMMITMENT = 114,
  // Last score sheet of a game: the caption of the revealed seed.
  TEXT_DEAL_SEED = 115,
  // Last score sheet of a game: the caption of the revealed secret (nonce).
  TEXT_DEAL_SECRET = 116,
  // The highest id a label may be built from.
  TEXT_LAST = 116,
  // The number of texts in every table.
  TEXT_COUNT = 117,
};
