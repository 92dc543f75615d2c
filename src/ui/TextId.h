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
  // Best results: the statistics button; statistics page: the title.
  TEXT_STATISTICS = 114,
  // Statistics page: games played.
  TEXT_STATS_GAMES = 115,
  // Statistics page: games won.
  TEXT_STATS_WON = 116,
  // Statistics page: games lost.
  TEXT_STATS_LOST = 117,
  // Statistics page: the share of games won.
  TEXT_STATS_WIN_SHARE = 118,
  // Statistics page: a share, filled with the whole percent.
  TEXT_STATS_PERCENT = 119,
  // Statistics page: rounds played.
  TEXT_STATS_ROUNDS = 120,
  // Statistics page: hands played.
  TEXT_STATS_HANDS = 121,
  // Statistics page: our side's contracts made.
  TEXT_STATS_CONTRACTS_MADE = 122,
  // Statistics page: our side's contracts set.
  TEXT_STATS_CONTRACTS_SET = 123,
  // Statistics page: the human's Nil bids.
  TEXT_STATS_NIL_TRIED = 124,
  // Statistics page: the human's Nil bids made.
  TEXT_STATS_NIL_MADE = 125,
  // Statistics page: our side's bags.
  TEXT_STATS_BAGS = 126,
  // Statistics page: our side's ten-bag penalties.
  TEXT_STATS_BAG_PENALTIES = 127,
  // Statistics page: our side's best round.
  TEXT_STATS_BEST_ROUND = 128,
  // Statistics page: our side's worst round.
  TEXT_STATS_WORST_ROUND = 129,
  // Statistics page: the longest run of games won.
  TEXT_STATS_WINNING_RUN = 130,
  // Statistics page: the reset button; reset dialog: the title.
  TEXT_STATS_RESET = 131,
  // Reset dialog: what the reset clears and keeps.
  TEXT_STATS_RESET_QUESTION = 132,
  // Table: the hint button.
  TEXT_HINT = 133,
  // Trick history: the button that shows the reasons of the computer cards.
  TEXT_WHY = 134,
  // Bid panel: the heading of the suggested bid, followed by the bid.
  TEXT_HINT_BID = 135,
  // Table: a computer card or bid from before the game was continued.
  TEXT_NO_REASON = 136,
  // Reason of a bid: every suit safe for a Nil.
  TEXT_REASON_BID_NIL = 137,
  // Reason of a bid: the point count.
  TEXT_REASON_BID_POINTS = 138,
  // Reason of a bid: under 100 points, 1.
  TEXT_REASON_BID_MINIMUM = 139,
  // Reason of a bid: cut to fit with the partner's.
  TEXT_REASON_BID_PARTNER_CAP = 140,
  // Reason of a bid: one less for the table's bids.
  TEXT_REASON_BID_TABLE_CUT = 141,
  // Reason of a card: the only legal card.
  TEXT_REASON_FORCED = 142,
  // Reason of a card: no legal card is real.
  TEXT_REASON_NO_REAL_CARD = 143,
  // Reason of a card: strong lead.
  TEXT_REASON_STRONG_LEAD = 144,
  // Reason of a card: lead a suit the partner can trump.
  TEXT_REASON_LEAD_PARTNER_VOID = 145,
  // Reason of a card: lead a suit the partner's Nil lacks.
  TEXT_REASON_LEAD_UNDER_NIL = 146,
  // Reason of a card: lead high over the partner's Nil.
  TEXT_REASON_LEAD_COVER_NIL = 147,
  // Reason of a card: lead the shortest suit.
  TEXT_REASON_LEAD_SHORT_SUIT = 148,
  // Reason of a card: trump to cover the partner's Nil.
  TEXT_REASON_COVER_NIL_TRUMP = 149,
  // Reason of a card: overtake to cover the partner's Nil.
  TEXT_REASON_COVER_NIL_OVERTAKE = 150,
  // Reason of a card: the highest winner before the Nil partner plays.
  TEXT_REASON_COVER_NIL_HIGHEST = 151,
  // Reason of a card: nothing beats, the lowest.
  TEXT_REASON_COVER_NIL_LOWEST = 152,
  // Reason of a card: the first card above the winning card.
  TEXT_REASON_COVER_NIL_ABOVE = 153,
  // Reason of a card: own Nil, stay under.
  TEXT_REASON_NIL_STAY_UNDER = 154,
  // Reason of a card: own Nil, every card wins, the lowest.
  TEXT_REASON_NIL_LOWEST_OVER = 155,
  // Reason of a card: own Nil, throw the highest side card.
  TEXT_REASON_NIL_THROW_HIGH = 156,
  // Reason of a card: the lowest winning spade.
  TEXT_REASON_TRUMP_LOWEST = 157,
  // Reason of a card: the highest spade.
  TEXT_REASON_TRUMP_HIGHEST = 158,
  // Reason of a card: a sure winner.
  TEXT_REASON_SURE_WINNER = 159,
  // Reason of a card: win with the highest card.
  TEXT_REASON_WIN_HIGHEST = 160,
  // Reason of a card: the cheapest winning card.
  TEXT_REASON_CHEAPEST_WINNER = 161,
  // Reason of a card: low, the partner wins.
  TEXT_REASON_PARTNER_WINNING = 162,
  // Reason of a card: low, nothing wins.
  TEXT_REASON_CANNOT_WIN = 163,
  // Reason of a card: low, void and no spade.
  TEXT_REASON_VOID_NO_TRUMP = 164,
  // Reason of a card: low, leave it to the opponent's Nil.
  TEXT_REASON_LEAVE_TO_NIL = 165,
  // Reason of a card: the highest discard value.
  TEXT_REASON_DISCARD_VALUE = 166,
  // Reason of a card: nothing stays under, the lowest.
  TEXT_REASON_DISCARD_LOWEST = 167,
  // Reason of a card: the expert's search over sampled deals.
  TEXT_REASON_EXPERT_CARD = 168,
  // Reason of a bid: the expert's search over sampled deals.
  TEXT_REASON_EXPERT_BID = 169,
  // Difficulty dialog: the expert level.
  TEXT_DIFFICULTY_EXPERT = 170,
  // Table, before the first bid: the caption of the deal's SHA-256 commitment.
  TEXT_DEAL_COMMITMENT = 171,
  // Last score sheet of a game: the caption of the revealed seed.
  TEXT_DEAL_SEED = 172,
  // Last score sheet of a game: the caption of the revealed secret (nonce).
  TEXT_DEAL_SECRET = 173,
  // Hint box of an expert game: the expected score of the round, %s the points.
  TEXT_HINT_EXPECTED = 174,
  // The highest id a label may be built from.
  TEXT_LAST = 174,
  // The number of texts in every table.
  TEXT_COUNT = 175,
};
