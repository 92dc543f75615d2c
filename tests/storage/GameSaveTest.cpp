// The saved game: its fragment's exact text, round trips of every save of self-played games, and what the reader
// rejects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/Game.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/StoreFixture.h"

namespace {

using storagetest::documentOf;
using storagetest::realSave;

// Takes plain numbers so that the tables stay short; suits run from 1 to 4 and values from 2 to 14
// here. The other members of the card keep their defaults, as they must for comparisons with
// loaded cards.
CardState card(int suit, int value, CardPositions position) {
  CardState c;
  c.suit = CardSuits(suit);
  c.value = CardValues(value);
  c.position = position;
  return c;
}

// Loads field lines as a whole scores document would carry them.
void loadFragment(const std::string& fields) {
  const auto doc = engine::JsonDoc::parse(documentOf(fields));
  // A failed ASSERT leaves only this helper, not the test that called it, so the text is printed
  // to show why the checks after it fail too.
  ASSERT_NE(doc, nullptr) << fields;
  Game::saveFromJson(doc->root());
}

// Goes through the real save, so it overwrites both Game::gstate and Game::gstate_save. A test
// that loads the fragment afterwards calls saveDelete() in between, or the record left here could
// pass for a loaded one.
std::string fragmentOf(const GameState& game) {
  Game::gstate = game;
  Game::save();
  return Game::gstate_save;
}

// Drops the line of one key from a fragment.
std::string withoutField(std::string fields, const std::string& key) {
  // The quotes and the colon are part of the search, so a key is not found inside a longer one.
  const size_t at = fields.find("\"" + key + "\":");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no field " << key;
    return fields;
  }
  // Each field has a line of its own, lists included, so cutting through the newline leaves the
  // other fields whole: for "g_step" with the value 4 that is twelve characters, from the first
  // quote to the line's end.
  fields.erase(at, fields.find('\n', at) + 1 - at);
  return fields;
}

// Puts another value text in the line of one key.
std::string withField(std::string fields, const std::string& key, const std::string& value) {
  const std::string head = "\"" + key + "\":";
  const size_t at = fields.find(head);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no field " << key;
    return fields;
  }
  const size_t from = at + head.size();
  // The value ends at a comma followed by a newline. A comma alone would stop inside a list: in
  // [4,12,3] only "[4" would be replaced.
  fields.replace(from, fields.find(",\n", from) - from, value);
  return fields;
}

// The round's history as play leaves it: the cards no hand holds, four to a page in deck order, as many pages as
// tricks have been swept, and the played flags of those cards and of the cards down in the open trick.
void playOutHistory(GameState& game) {
  // Starts from nothing, so it can be called again after a card has moved or a trick count has
  // changed; the flags and pages of the earlier call do not linger.
  game.out.assign(52, 0);
  std::vector<bool> held(52, false);
  for (const PlayerState& player : game.players) {
    for (const CardState& c : player.hand) {
      held[static_cast<size_t>(Game::getCardOrderId(c))] = true;
      // Relies on the order of the positions: the three for a card in hand are 1 to 3, and those
      // on the table start at 5.
      if (c.position >= CARD_POS_TABLE_LEFT) game.out[static_cast<size_t>(Game::getCardOrderId(c))] = 1;
    }
  }
  // The seats' trick counts fix the number of pages. In the base game 2 + 6 + 1 + 2 = 11 tricks,
  // and the 52 - 8 = 44 cards outside the hands fill exactly eleven pages of four.
  int swept = 0;
  for (const PlayerState& player : game.players) swept += player.tricks;
  game.history.clear();
  HistoryState page;
  int onPage = 0;
  for (int id = 0; id < 52 && static_cast<int>(game.history.size()) < swept; ++id) {
    if (held[static_cast<size_t>(id)]) continue;
    CardSuits suit;
    CardValues value;
    Game::getCardFromOrderId(id, suit, value);
    page.cards[static_cast<size_t>(onPage)] = card(suit, value, CARD_POS_HAND);
    game.out[static_cast<size_t>(id)] = 1;
    if (++onPage == 4) {
      // Any valid seat will do, so the winners simply go round. They need not agree with the
      // seats' trick counts: the base game loads although its eleven pages give the top seat three
      // wins and its count says six.
      page.trick_player = static_cast<int32_t>(game.history.size() % 4);
      game.history.push_back(page);
      onPage = 0;
    }
  }
}

// The human must choose in a trick the top seat opened: top's and right's cards lie on the table, eleven tricks
// have been swept.
GameState humanToPlayAfterTopAndRight() {
  // Most reader cases start from this game, so its numbers have to agree. Eleven swept tricks
  // leave two cards in each hand, the cards on the table included; turn_counter 2 with the bottom
  // seat (3) in turn means that seats 1 and 2 have played, and their card_id points at the card
  // they put down.
  GameState game;
  game.exist = true;
  game.score_we = 120;
  game.score_them = -40;
  game.score_int = 3;
  game.round = 2;
  game.step = 4;
  game.turn = PLAYER_BOTTOM;
  game.turn_counter = 2;
  game.can_spades = 1;
  game.players[PLAYER_LEFT].hand = {card(3, 5, CARD_POS_HAND), card(1, 9, CARD_POS_HAND)};
  game.players[PLAYER_TOP].hand = {card(2, 14, CARD_POS_TABLE_TOP), card(4, 3, CARD_POS_HAND)};
  game.players[PLAYER_RIGHT].hand = {card(2, 2, CARD_POS_TABLE_RIGHT), card(1, 4, CARD_POS_HAND)};
  game.players[PLAYER_BOTTOM].hand = {card(2, 10, CARD_POS_HAND_ENABLED), card(4, 12, CARD_POS_HAND_DISABLED)};
  game.players[PLAYER_TOP].card_id = 0;
  game.players[PLAYER_RIGHT].card_id = 0;
  for (PlayerState& player : game.players) player.bid = 3;
  const int tricks[4] = {2, 6, 1, 2};
  for (int seat = 0; seat < 4; ++seat) game.players[static_cast<size_t>(seat)].tricks = tricks[seat];
  playOutHistory(game);
  return game;
}

// The same trick one card further: the left seat led it, so the human plays its last card.
GameState humanToPlayLastInTrick() {
  GameState game = humanToPlayAfterTopAndRight();
  game.turn_counter = 3;
  game.players[PLAYER_LEFT].card_id = 0;
  game.players[PLAYER_LEFT].hand[0].position = CARD_POS_TABLE_LEFT;
  // Run again because the left seat's card is now down and needs its flag in out. The pages come
  // out the same, as the hands and the trick counts have not changed.
  playOutHistory(game);
  return game;
}

// The bid panel of round 2, opened by the top seat: top and right have bid, left has not, the human's bid starts
// at 0.
GameState biddingOpen() {
  // The left seat's bid keeps its default, the "not yet bid" state that is allowed at this step
  // but rejected once play has begun.
  GameState game;
  game.exist = true;
  game.score_we = 70;
  game.score_them = 141;
  game.round = 2;
  game.step = 1;
  game.turn = PLAYER_TOP;
  game.out.assign(52, 0);
  for (int id = 0; id < 52; ++id) {
    CardSuits suit;
    CardValues value;
    Game::getCardFromOrderId(id, suit, value);
    // Dealing by the remainder of the card's number gives each seat 13 cards and no card twice,
    // which is what the reader demands before the first trick is swept.
    const int seat = id % 4;
    game.players[static_cast<size_t>(seat)].hand.push_back(
        card(suit, value, seat == PLAYER_BOTTOM ? CARD_POS_HAND_ENABLED : CARD_POS_HAND));
  }
  game.players[PLAYER_TOP].bid = 4;
  game.players[PLAYER_RIGHT].bid = 2;
  game.players[PLAYER_BOTTOM].bid = 0;
  return game;
}

// The round's results on show: every hand played out, thirteen pages, the last trick's winner in turn.
GameState resultsOnShow() {
  // The hands stay empty and no card_id is set. The tricks add up to 5 + 4 + 1 + 3 = 13, so
  // playOutHistory() puts all 52 cards on pages and sets every flag in out.
  GameState game;
  game.exist = true;
  game.score_we = 476;
  game.score_them = 218;
  game.round = 10;
  game.step = 5;
  game.turn = PLAYER_RIGHT;
  game.can_spades = 1;
  const int bids[4] = {3, 3, 2, 4};
  const int tricks[4] = {5, 4, 1, 3};
  for (int seat = 0; seat < 4; ++seat) {
    game.players[static_cast<size_t>(seat)].bid = bids[seat];
    game.players[static_cast<size_t>(seat)].tricks = tricks[seat];
  }
  playOutHistory(game);
  return game;
}

class SavedGame : public storagetest::StoreFixture {};

// Pins the stored text itself: the order of the keys, one field to a line, the two-digit numbers
// of cards and pages, and g_exist at the end. A change that writes and reads another format alike
// would pass the round trips but fail here. The game need not be one that play could reach: save()
// writes it as it is, even with hands of unequal size that the reader would refuse.
TEST_F(SavedGame, FragmentIsExactLayout) {
  GameState game;
  game.exist = true;
  game.score_we = 10;
  game.score_them = -20;
  game.score_int = 1;
  game.round = 3;
  game.step = 4;
  game.turn = PLAYER_TOP;
  game.turn_counter = 1;
  game.can_spades = 1;
  game.out.assign(52, 0);
  game.out[51] = 1;
  game.players[PLAYER_LEFT].hand = {card(4, 14, CARD_POS_TABLE_LEFT)};
  game.players[PLAYER_LEFT].card_id = 0;
  game.players[PLAYER_BOTTOM].hand = {card(1, 2, CARD_POS_HAND_ENABLED), card(3, 10, CARD_POS_HAND_DISABLED)};
  game.players[PLAYER_LEFT].bid = 2;
  game.players[PLAYER_TOP].bid = 0;
  game.players[PLAYER_RIGHT].bid = 4;
  game.players[PLAYER_BOTTOM].bid = 5;
  game.players[PLAYER_BOTTOM].tricks = 7;
  HistoryState page;
  page.trick_player = PLAYER_RIGHT;
  page.cards = {card(2, 3, CARD_POS_HAND), card(2, 4, CARD_POS_HAND), card(1, 5, CARD_POS_HAND),
                card(2, 13, CARD_POS_HAND)};
  game.history = {page};
  EXPECT_EQ(fragmentOf(game),
            "\"g_score_we\":10,\n"
            "\"g_score_them\":-20,\n"
            "\"g_score_int\":1,\n"
            "\"g_round\":3,\n"
            "\"g_step\":4,\n"
            "\"g_turn\":1,\n"
            "\"g_turn_counter\":1,\n"
            "\"g_can_spades\":1,\n"
            "\"g_out\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
            "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1],\n"
            "\"g_p-left_bid\":2,\n"
            "\"g_p-left_tricks\":0,\n"
            "\"g_p-left_card_id\":0,\n"
            "\"g_p-left_hand_size\":1,\n"
            "\"g_p-left_card_00\":[4,14,5],\n"
            "\"g_p-top_bid\":0,\n"
            "\"g_p-top_tricks\":0,\n"
            "\"g_p-top_card_id\":-1,\n"
            "\"g_p-top_hand_size\":0,\n"
            "\"g_p-right_bid\":4,\n"
            "\"g_p-right_tricks\":0,\n"
            "\"g_p-right_card_id\":-1,\n"
            "\"g_p-right_hand_size\":0,\n"
            "\"g_p-bottom_bid\":5,\n"
            "\"g_p-bottom_tricks\":7,\n"
            "\"g_p-bottom_card_id\":-1,\n"
            "\"g_p-bottom_hand_size\":2,\n"
            "\"g_p-bottom_card_00\":[1,2,2],\n"
            "\"g_p-bottom_card_01\":[3,10,3],\n"
            "\"g_pages\":1,\n"
            "\"g_page-00_trick_player\":2,\n"
            "\"g_page-00_card_00\":[2,3,1],\n"
            "\"g_page-00_card_01\":[2,4,1],\n"
            "\"g_page-00_card_02\":[1,5,1],\n"
            "\"g_page-00_card_03\":[2,13,1],\n"
            "\"g_exist\":1,\n");
}

TEST_F(SavedGame, NoGameGivesEmptyFragmentAndNoKeysInScores) {
  Game::gstate = humanToPlayAfterTopAndRight();
  Game::save();
  ASSERT_FALSE(Game::gstate_save.empty());
  // The game is over: the record goes, and the next scores save leaves it out.
  Game::saveDelete();
  // saveDelete() clears only the record; it is this save of an empty record that clears the
  // fragment.
  Game::save();
  EXPECT_TRUE(Game::gstate_save.empty());
  Scores::saveReal();
  EXPECT_EQ(readFile("scores.bin").find("\"g_"), std::string::npos);
}

// Every record the table saves during self-played games loads back as it was, and the load writes the same
// fragment again: the reader's checks reject nothing that play reaches.
TEST_F(SavedGame, EverySaveOfSelfPlayedGamesLoadsAsSaved) {
  // Collect which phases and how many open cards the saves covered, so that the test cannot pass
  // on a narrow set of records.
  std::set<int> steps, openTricks;
  size_t checked = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
      for (const GameState& saved : storagetest::realSaves(seed, difficulty)) {
        const std::string fragment = fragmentOf(saved);
        // The record still holds the saved game after fragmentOf(). Emptying it makes the checks
        // below speak of what the load brought.
        Game::saveDelete();
        loadFragment(fragment);
        ASSERT_TRUE(Game::saveIsExist()) << "seed " << seed << " difficulty " << difficulty << "\n" << fragment;
        ASSERT_EQ(Game::gstate, saved) << "seed " << seed << " difficulty " << difficulty;
        // saveDelete() leaves gstate_save as it was, so this fails when the load puts a different
        // text there.
        ASSERT_EQ(Game::gstate_save, fragment);
        steps.insert(saved.step);
        openTricks.insert(saved.turn_counter);
        ++checked;
      }
    }
  }
  // The deal, the bid panel, play with 0 to 3 cards down, and the results were all among them.
  EXPECT_EQ(steps, (std::set<int>{0, 1, 4, 5}));
  EXPECT_EQ(openTricks, (std::set<int>{0, 1, 2, 3}));
  // Twenty seeds at three difficulties are 60 games, and together they must give more than 1020
  // saves.
  EXPECT_GT(checked, 60u * 17u);
}

TEST_F(SavedGame, RoundTripsThroughScoresFile) {
  const GameState original = humanToPlayAfterTopAndRight();
  Game::gstate = original;
  Game::save();
  Scores::best_scores = {150};
  Scores::saveReal();
  // Empties the record but not the file, so the game compared below has come back from scores.bin.
  Game::saveDelete();
  Scores::load();
  EXPECT_TRUE(Scores::loaded);
  EXPECT_EQ(Game::gstate, original);
  EXPECT_EQ(Scores::best_scores, std::vector<int32_t>{150});
}

// A page that cannot be read costs only the history, and the game goes on without it. A page whose
// card also lies in a hand or on another page makes the record contradict itself, and then the
// whole game is refused.
enum class Outcome { Rejected, Loaded, LoadedWithoutHistory };

struct ReaderCase {
  const char* name;
  // A function rather than a text, so that the fragment is built when its test runs. Building one
  // writes Game's shared state, which the set-up of this table at program start should not do.
  std::function<std::string()> fragment;
  Outcome outcome;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

std::string base() { return fragmentOf(humanToPlayAfterTopAndRight()); }

// Changes the game before it is saved, so the fields derived from it follow: a card taken from a
// hand lowers the stored hand_size too, and only the rule on hand sizes is broken. withField()
// changes the text alone, for fields that contradict each other, such as a hand_size of 3 over two
// stored cards.
std::string mutated(GameState (*from)(), const std::function<void(GameState&)>& change) {
  GameState game = from();
  change(game);
  return fragmentOf(game);
}

std::string mutated(const std::function<void(GameState&)>& change) {
  return mutated(humanToPlayAfterTopAndRight, change);
}

// For 3 entries this gives [0,0,0]. All flags are zero although cards have been played; the case
// with 53 entries loads all the same, so the reader looks at the length and does not compare the
// flags with the cards.
std::string outWith(int entries) {
  std::string list = "[";
  for (int i = 0; i < entries; ++i) list += i == 0 ? "0" : ",0";
  return list + "]";
}

// The first card of the base's oldest page, at another position.
std::string firstPageCardAt(int position) {
  // The base game is built the same way each time, so this card is the one in the field
  // "g_page-00_card_00" of base(). Putting it in a second place makes a duplicate.
  const CardState c = humanToPlayAfterTopAndRight().history[0].cards[0];
  return "[" + std::to_string(c.suit) + "," + std::to_string(c.value) + "," + std::to_string(position) + "]";
}

// The pages a fragment stores and the reader reads, at most thirteen.
size_t storedPages(const std::string& fragment) {
  // Gives the number of pages a loaded game should have: 0 for the open bidding, 11 for the base
  // game, 13 for the results. A fragment that does not parse counts as none.
  const auto doc = engine::JsonDoc::parse(documentOf(fragment));
  int32_t pages = 0;
  if (doc) Scores::getIntFromJson(doc->root(), "g_pages", 0, pages);
  return static_cast<size_t>(std::clamp(pages, 0, 13));
}

// Each row that is refused changes one thing in a game that loads, so the refusal can be put down
// to it. Two examples: one trick more for the left seat makes 12 swept, which asks for hands of
// one card while they hold two; a turn_counter of 3 with the bottom seat in turn asks for cards
// from seats 0, 1 and 2, but the left seat's are still in its hand. A new rule in the reader needs
// a row here on each side of its bound.
const ReaderCase kReaderCases[] = {
    // What the table saves: the human to choose with two cards down or three, the bid panel, the results.
    {"HumanToChooseWithTwoCardsOnTable", base, Outcome::Loaded},
    {"HumanToChooseLastInTrick", [] { return fragmentOf(humanToPlayLastInTrick()); }, Outcome::Loaded},
    {"BiddingOpen", [] { return fragmentOf(biddingOpen()); }, Outcome::Loaded},
    {"ResultsOnShow", [] { return fragmentOf(resultsOnShow()); }, Outcome::Loaded},

    {"NoExist", [] { return withoutField(base(), "g_exist"); }, Outcome::Rejected},
    {"ExistFalse", [] { return withField(base(), "g_exist", "0"); }, Outcome::Rejected},

    {"BottomCardOnTable",
     [] { return mutated([](GameState& g) { g.players[3].hand[0].position = CARD_POS_TABLE_BOTTOM; }); },
     Outcome::Rejected},
    {"BottomCardRaised", [] { return mutated([](GameState& g) { g.players[3].hand[1].position = CARD_POS_RAISED; }); },
     Outcome::Rejected},
    {"TopCardAtLeftPosition",
     [] { return mutated([](GameState& g) { g.players[1].hand[0].position = CARD_POS_TABLE_LEFT; }); },
     Outcome::Rejected},
    {"LeftCardAway", [] { return mutated([](GameState& g) { g.players[0].hand[0].position = CARD_POS_AWAY_LEFT; }); },
     Outcome::Rejected},

    {"OutWith51", [] { return withField(base(), "g_out", outWith(51)); }, Outcome::Rejected},
    {"OutWith53", [] { return withField(base(), "g_out", outWith(53)); }, Outcome::Loaded},
    {"OutMissing", [] { return withoutField(base(), "g_out"); }, Outcome::Rejected},

    {"StepMissing", [] { return withoutField(base(), "g_step"); }, Outcome::Rejected},
    {"RoundMissing", [] { return withoutField(base(), "g_round"); }, Outcome::Rejected},
    {"TurnMissing", [] { return withoutField(base(), "g_turn"); }, Outcome::Rejected},
    {"TurnCounterMissing", [] { return withoutField(base(), "g_turn_counter"); }, Outcome::Rejected},
    {"RoundNegative", [] { return withField(base(), "g_round", "-1"); }, Outcome::Rejected},
    {"TurnFour", [] { return withField(base(), "g_turn", "4"); }, Outcome::Rejected},

    // The phase agrees with the tricks swept: none while bidding, all thirteen once the results show.
    {"StepThreeWhileBidding", [] { return withField(fragmentOf(biddingOpen()), "g_step", "3"); }, Outcome::Loaded},
    {"StepFourWithEveryTrickSwept", [] { return withField(fragmentOf(resultsOnShow()), "g_step", "4"); },
     Outcome::Rejected},
    {"StepFiveWithTricksToPlay", [] { return mutated([](GameState& g) { g.step = 5; }); }, Outcome::Rejected},
    {"StepSixAfterResults", [] { return withField(fragmentOf(resultsOnShow()), "g_step", "6"); }, Outcome::Rejected},
    {"StepSeven", [] { return withField(base(), "g_step", "7"); }, Outcome::Rejected},

    // The open trick: cards lie on the table for the turn_counter seats before the one in turn, and only there.
    {"TurnCounterFourAfterThreeCards",
     [] { return withField(fragmentOf(humanToPlayLastInTrick()), "g_turn_counter", "4"); }, Outcome::Rejected},
    {"TurnCounterFive", [] { return withField(base(), "g_turn_counter", "5"); }, Outcome::Rejected},
    {"TurnCounterThreeWithoutLeftCard", [] { return withField(base(), "g_turn_counter", "3"); }, Outcome::Rejected},
    {"TurnCounterOneWithTopCardDown", [] { return withField(base(), "g_turn_counter", "1"); }, Outcome::Rejected},
    {"TurnCounterOneWhileBidding", [] { return withField(fragmentOf(biddingOpen()), "g_turn_counter", "1"); },
     Outcome::Rejected},
    {"TurnCounterOneAtResults", [] { return withField(fragmentOf(resultsOnShow()), "g_turn_counter", "1"); },
     Outcome::Rejected},
    {"TurnOfSeatWhoseCardIsDown", [] { return withField(base(), "g_turn", "2"); }, Outcome::Rejected},

    {"PlayedSeatWithoutCardId", [] { return withField(base(), "g_p-top_card_id", "-1"); }, Outcome::Rejected},
    {"CardIdOnHeldCard", [] { return withField(base(), "g_p-top_card_id", "1"); }, Outcome::Rejected},
    {"CardIdAtHandSize", [] { return withField(base(), "g_p-right_card_id", "2"); }, Outcome::Rejected},
    {"CardIdBelowMinusOne", [] { return withField(base(), "g_p-left_card_id", "-2"); }, Outcome::Rejected},
    {"CardIdOfSeatStillToPlay", [] { return withField(base(), "g_p-left_card_id", "0"); }, Outcome::Rejected},
    {"TableCardOfSeatStillToPlay",
     [] { return mutated([](GameState& g) { g.players[0].hand[0].position = CARD_POS_TABLE_LEFT; }); },
     Outcome::Rejected},
    {"CardIdWhileBidding", [] { return withField(fragmentOf(biddingOpen()), "g_p-left_card_id", "0"); },
     Outcome::Rejected},
    {"CardIdZeroOfEmptyHand", [] { return withField(fragmentOf(resultsOnShow()), "g_p-left_card_id", "0"); },
     Outcome::Rejected},
    {"CardIdPastEmptyHand", [] { return withField(fragmentOf(resultsOnShow()), "g_p-left_card_id", "9"); },
     Outcome::Rejected},

    {"BidMinusOneAtStep4", [] { return withField(base(), "g_p-left_bid", "-1"); }, Outcome::Rejected},
    {"BidMinusOneAtStep5", [] { return withField(fragmentOf(resultsOnShow()), "g_p-top_bid", "-1"); },
     Outcome::Rejected},
    {"BidThirteen", [] { return withField(base(), "g_p-top_bid", "13"); }, Outcome::Loaded},
    {"BidFourteen", [] { return withField(base(), "g_p-top_bid", "14"); }, Outcome::Rejected},

    // Every hand holds 13 cards less one per trick swept.
    {"TricksOneMore", [] { return withField(base(), "g_p-left_tricks", "3"); }, Outcome::Rejected},
    {"TricksOneFewer", [] { return withField(base(), "g_p-left_tricks", "1"); }, Outcome::Rejected},
    {"TricksFourteen", [] { return withField(base(), "g_p-top_tricks", "14"); }, Outcome::Rejected},
    {"TrickTakenWhileBidding", [] { return withField(fragmentOf(biddingOpen()), "g_p-left_tricks", "1"); },
     Outcome::Rejected},
    {"TricksTwelveAtResults", [] { return withField(fragmentOf(resultsOnShow()), "g_p-left_tricks", "4"); },
     Outcome::Rejected},
    {"LeftHandOneShort", [] { return mutated([](GameState& g) { g.players[0].hand.pop_back(); }); }, Outcome::Rejected},
    {"BottomHandEmptyInPlay", [] { return mutated([](GameState& g) { g.players[3].hand.clear(); }); },
     Outcome::Rejected},
    {"BottomHandEmptyWhileBidding",
     [] { return mutated(biddingOpen, [](GameState& g) { g.players[3].hand.clear(); }); }, Outcome::Rejected},
    {"HandSizeMissing", [] { return withoutField(base(), "g_p-right_hand_size"); }, Outcome::Rejected},
    {"HandSizeBeyondCards", [] { return withField(base(), "g_p-right_hand_size", "3"); }, Outcome::Rejected},

    {"HandCardWithTwoEntries", [] { return withField(base(), "g_p-bottom_card_01", "[4,12]"); }, Outcome::Rejected},
    {"HandCardWithExtraEntries", [] { return withField(base(), "g_p-bottom_card_01", "[4,12,3,9]"); }, Outcome::Loaded},
    {"HandCardSuitFive", [] { return withField(base(), "g_p-left_card_00", "[5,5,1]"); }, Outcome::Rejected},
    {"HandCardValueOne", [] { return withField(base(), "g_p-left_card_00", "[3,1,1]"); }, Outcome::Rejected},

    // A card lies in one place.
    {"CardInTwoHands", [] { return withField(base(), "g_p-left_card_00", "[2,10,1]"); }, Outcome::Rejected},
    {"TableCardAlsoHeld", [] { return withField(base(), "g_p-left_card_00", "[2,14,1]"); }, Outcome::Rejected},
    {"CardTwiceInOneHand", [] { return withField(base(), "g_p-left_card_01", "[3,5,1]"); }, Outcome::Rejected},
    {"HandCardAlsoOnPage", [] { return withField(base(), "g_p-left_card_00", firstPageCardAt(1)); }, Outcome::Rejected},
    {"CardOnTwoPages", [] { return withField(base(), "g_page-07_card_02", firstPageCardAt(1)); }, Outcome::Rejected},

    {"PageCardValueFifteen", [] { return withField(base(), "g_page-04_card_02", "[3,15,1]"); },
     Outcome::LoadedWithoutHistory},
    {"PageCardShort", [] { return withField(base(), "g_page-10_card_03", "[3]"); }, Outcome::LoadedWithoutHistory},
    {"PageCardAnyPosition", [] { return withField(base(), "g_page-00_card_00", firstPageCardAt(12)); },
     Outcome::Loaded},
    {"PageWinnerFour", [] { return withField(base(), "g_page-03_trick_player", "4"); }, Outcome::LoadedWithoutHistory},
    {"PageWinnerMissing", [] { return withoutField(base(), "g_page-00_trick_player"); }, Outcome::LoadedWithoutHistory},
    {"PagesBeyondStored", [] { return withField(base(), "g_pages", "12"); }, Outcome::LoadedWithoutHistory},
    {"PagesZero", [] { return withField(base(), "g_pages", "0"); }, Outcome::LoadedWithoutHistory},
};

class SavedGameReader : public storagetest::StoreFixture, public testing::WithParamInterface<ReaderCase> {};

TEST_P(SavedGameReader, AcceptsOrRejects) {
  // Built before saveDelete(), because building it leaves the unchanged or altered game in
  // Game::gstate.
  const std::string fragment = GetParam().fragment();
  Game::saveDelete();
  loadFragment(fragment);
  switch (GetParam().outcome) {
    case Outcome::Rejected:
      EXPECT_FALSE(Game::saveIsExist());
      // Stronger than saveIsExist(): the fields read before the fault was found must not stay
      // behind in the record.
      EXPECT_EQ(Game::gstate, GameState{});
      break;
    case Outcome::Loaded:
      ASSERT_TRUE(Game::saveIsExist());
      EXPECT_EQ(Game::gstate.history.size(), storedPages(fragment));
      break;
    case Outcome::LoadedWithoutHistory:
      ASSERT_TRUE(Game::saveIsExist());
      EXPECT_TRUE(Game::gstate.history.empty());
      // The rows with this outcome all start from base(), so its players are the ones to expect:
      // dropping the history must not touch the hands, bids or tricks.
      EXPECT_EQ(Game::gstate.players, humanToPlayAfterTopAndRight().players);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SavedGameReader, testing::ValuesIn(kReaderCases), testsupport::ParamName());

// Sets the stored number of pages against what the reader takes, which is at most the thirteen
// tricks of a round.
struct PageCountCase {
  const char* name;
  bool fourteenthPage;   // the document also holds the fields of a page "13"
  const char* pagesKey;  // the "g_pages" value
  size_t loadedPages;
};

void PrintTo(const PageCountCase& c, std::ostream* os) { *os << c.name; }

// The second row really has a fourteenth page to read. The third only claims more pages than it
// holds, and the reader has to limit the count before it uses it.
const PageCountCase kPageCounts[] = {
    {"ThirteenPages", false, "13", 13},
    {"FourteenStoredReadThirteen", true, "14", 13},
    {"HugeCountReadsThirteen", false, "2147483647", 13},
};

class SavedGamePages : public storagetest::StoreFixture, public testing::WithParamInterface<PageCountCase> {};

TEST_P(SavedGamePages, ARoundNeverHasMoreThanThirteen) {
  // Already holds pages 00 to 12, so the page added below is the fourteenth. Its fields come after
  // g_exist, which does no harm as fields are found by their keys.
  std::string fragment = fragmentOf(resultsOnShow());
  if (GetParam().fourteenthPage) {
    fragment += "\"g_page-13_trick_player\":1,\n";
    // The same card four times, and one that already lies on an earlier page. If the reader looked
    // at this page, the game would be refused for its duplicates or lose its history, so loading
    // with thirteen pages shows that it did not.
    for (const char* seat : {"00", "01", "02", "03"})
      fragment += std::string("\"g_page-13_card_") + seat + "\":[3,2,1],\n";
  }
  Game::saveDelete();
  loadFragment(withField(fragment, "g_pages", GetParam().pagesKey));
  ASSERT_TRUE(Game::saveIsExist());
  EXPECT_EQ(Game::gstate.history.size(), GetParam().loadedPages);
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SavedGamePages, testing::ValuesIn(kPageCounts), testsupport::ParamName());

// Stored scores and rounds on both sides of the bounds that keep the scoring and the next round inside int.
struct ExtremeCase {
  // One field of the base game replaced by a value at a bound or beyond it; the key and the value
  // go to withField() as text.
  const char* name;
  const char* key;
  const char* value;
  bool loads;
};

void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.name; }

// The bounds themselves load: 100000 either way for the scores of both sides, 10000 for the round.
// The values near the ends of int show why there are bounds at all: 2147483637 is 10 below the
// largest int, so adding a round's points could overflow it, and the largest int itself leaves no
// next round.
const ExtremeCase kExtremes[] = {
    {"ScoreWeAtBound", "g_score_we", "100000", true},
    {"ScoreWeAboveBound", "g_score_we", "100001", false},
    {"ScoreWeNearIntMax", "g_score_we", "2147483637", false},
    {"ScoreWeAtNegativeBound", "g_score_we", "-100000", true},
    {"ScoreThemAtNegativeBound", "g_score_them", "-100000", true},
    {"ScoreThemBelowBound", "g_score_them", "-100001", false},
    {"ScoreThemNearIntMin", "g_score_them", "-2147483640", false},
    {"ScoreThemAtBound", "g_score_them", "100000", true},
    {"ScoreIntAtBound", "g_score_int", "100000", true},
    {"ScoreIntAboveBound", "g_score_int", "100001", false},
    {"ScoreIntBelowBound", "g_score_int", "-100001", false},
    {"RoundAtBound", "g_round", "10000", true},
    {"RoundAboveBound", "g_round", "10001", false},
    {"RoundAtIntMax", "g_round", "2147483647", false},
};

class SavedGameExtremes : public storagetest::StoreFixture, public testing::WithParamInterface<ExtremeCase> {};

TEST_P(SavedGameExtremes, ScoringAndTheNextRoundStayInRange) {
  // Comes before saveDelete(), since base() leaves its own game in the record and a refused load
  // would then seem to have loaded.
  const std::string fragment = withField(base(), GetParam().key, GetParam().value);
  Game::saveDelete();
  loadFragment(fragment);
  EXPECT_EQ(Game::saveIsExist(), GetParam().loads);
  // Kept because the scoring and the new deal below both change the record, and the checks need
  // the values from before them.
  const GameState loaded = Game::gstate;
  // The score sheet's confirmation on whatever the load left: the round's results added, then the next
  // deal. An overflow here is undefined behaviour, which the sanitizer build stops at.
  Game::memoryGameEndResults();
  Game::resetNewRound();
  // A refused game has left the empty record, for which it is enough that scoring and dealing ran
  // through. The sums below are checked only for values that were accepted.
  if (!GetParam().loads) return;
  GameResult we, them;
  // Puts the loaded game back and scores it a second time, now taking the round's points first, so
  // that each new score can be checked as the old one plus those points.
  Game::gstate = loaded;
  Game::thinkGameResults(we, them);
  Game::memoryGameEndResults();
  EXPECT_EQ(Game::gstate.score_we, loaded.score_we + we.roundPoints);
  EXPECT_EQ(Game::gstate.score_them, loaded.score_them + them.roundPoints);
  Game::resetNewRound();
  EXPECT_EQ(Game::gstate.round, loaded.round + 1);
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SavedGameExtremes, testing::ValuesIn(kExtremes), testsupport::ParamName());

// These four fields fall back to 0 instead of refusing the game, unlike the step, the round or the
// turn. The saved game has 120, -40, 3 and 1 in them, so a zero can only come from the default.
TEST_F(SavedGame, ScoresAndTheSpadesFlagMayBeMissing) {
  GameState game = humanToPlayAfterTopAndRight();
  game.can_spades = 1;
  std::string fragment = fragmentOf(game);
  for (const char* key : {"g_score_we", "g_score_them", "g_score_int", "g_can_spades"}) {
    fragment = withoutField(fragment, key);
  }
  Game::saveDelete();
  loadFragment(fragment);
  ASSERT_TRUE(Game::saveIsExist());
  EXPECT_EQ(Game::gstate.score_we, 0);
  EXPECT_EQ(Game::gstate.score_them, 0);
  EXPECT_EQ(Game::gstate.score_int, 0);
  EXPECT_EQ(Game::gstate.can_spades, 0);
  EXPECT_EQ(Game::gstate.round, game.round);
}

// The position stored with a page's card is ignored: 12 goes in and CARD_POS_HAND comes out. In a
// hand the position matters and is kept, as the two cards on the table show. The node is a
// pointer, which no saved text can carry, so it has to be null after a load.
TEST_F(SavedGame, LoadedCardsHaveNoNodeAndPagesLieInHand) {
  loadFragment(withField(base(), "g_page-00_card_00", firstPageCardAt(12)));
  ASSERT_TRUE(Game::saveIsExist());
  EXPECT_EQ(Game::gstate.history[0].cards[0].position, CARD_POS_HAND);
  for (const PlayerState& player : Game::gstate.players) {
    for (const CardState& c : player.hand) {
      EXPECT_EQ(c.node, nullptr);
      EXPECT_FALSE(c.row);
    }
  }
  EXPECT_EQ(Game::gstate.players[PLAYER_TOP].hand[0].position, CARD_POS_TABLE_TOP);
  EXPECT_EQ(Game::gstate.players[PLAYER_RIGHT].hand[0].position, CARD_POS_TABLE_RIGHT);
}

// Extra flags are neither cut off nor a reason to refuse, so code that goes over out must not
// count on exactly 52 entries after a load.
TEST_F(SavedGame, OutWith53KeepsAllEntries) {
  loadFragment(withField(base(), "g_out", outWith(53)));
  ASSERT_TRUE(Game::saveIsExist());
  EXPECT_EQ(Game::gstate.out.size(), 53u);
}

TEST_F(SavedGame, ExistingGameStaysWhenDocumentHasNone) {
  // Has to be made first: base() overwrites Game::gstate and the fragment, which the test sets to
  // its own values next.
  const std::string damaged = withField(base(), "g_step", "9");
  const GameState running = realSave(7);
  Game::gstate = running;
  // No save writes this word, so any rewriting of the fragment by the two loads would show.
  Game::gstate_save = "kept";
  loadFragment("\"best_scores\":[1],\n");
  EXPECT_EQ(Game::gstate, running);
  // A refused game must not end the one in progress either. Only a record without a running game
  // is emptied by a failed load, as the next test shows.
  loadFragment(damaged);
  EXPECT_EQ(Game::gstate, running);
  EXPECT_EQ(Game::gstate_save, "kept");
}

TEST_F(SavedGame, DealtButUnstartedRecordIsEmptiedByFailedLoad) {
  Game::gstate = realSave(8);
  // The record now holds a dealt round but counts as no game. A load that finds none must clear
  // those leftovers, or cards would lie in a record that says it has no game.
  Game::gstate.exist = false;
  loadFragment("");
  EXPECT_EQ(Game::gstate, GameState{});
}

// The counterpart of the test above: there a document was read and held no game, here there is no
// document at all, and the same unstarted record stays as it is.
TEST_F(SavedGame, NullTreeChangesNothing) {
  Game::gstate = realSave(9);
  Game::gstate.exist = false;
  const GameState before = Game::gstate;
  // No document holds no saved game, so nothing was rejected either.
  EXPECT_TRUE(Game::saveFromJson(engine::JsonItem()));
  EXPECT_EQ(Game::gstate, before);
}

TEST_F(SavedGame, OnlineGameKeepsFragmentAndAddsNothing) {
  Game::gstate = humanToPlayAfterTopAndRight();
  Game::save();
  const std::string single = Game::gstate_save;
  // From here on save() must not write the record to gstate_save, and saveToJson() must append
  // nothing. The fragment goes on holding the single game while the record holds the online one.
  Game::isMultiplayer = true;
  Game::gstate = realSave(3);
  Game::save();
  EXPECT_EQ(Game::gstate_save, single);
  std::string doc = "head";
  Game::saveToJson(doc);
  EXPECT_EQ(doc, "head");
}

TEST_F(SavedGame, LeavingOnlineGameBringsSingleGameBack) {
  const GameState single = humanToPlayAfterTopAndRight();
  Game::gstate = single;
  Game::save();
  Scores::saveReal();
  Game::isMultiplayer = true;
  Game::saveNew();
  Game::gstate = realSave(11);
  Game::save();
  // Scores are saved while the online game is in the record. This must not cost the stored single
  // game, which the load at the end has to find again.
  Scores::saveReal();
  // Leaving from the exit question: the online record goes, the store is read again.
  Game::saveDelete();
  Game::isMultiplayer = false;
  Scores::load();
  EXPECT_TRUE(Game::saveIsExist());
  EXPECT_EQ(Game::gstate, single);
}

TEST_F(SavedGame, DamagedFragmentIsLeftOutOfScores) {
  Game::gstate = humanToPlayAfterTopAndRight();
  // One text is cut off inside a field, one has no g_exist and one says 0. The record itself holds
  // a game throughout, so it is the text alone that keeps the fragment out; writing the first one
  // would break the whole scores document.
  const char* damaged[] = {"\"g_exist\":1,\n\"g_step\":", "\"g_step\":4,\n", "\"g_exist\":0,\n"};
  for (const char* text : damaged) {
    Game::gstate_save = text;
    std::string doc = "head";
    Game::saveToJson(doc);
    EXPECT_EQ(doc, "head") << text;
  }
  // A new save replaces the bad text, and saveToJson() then appends the fragment unchanged.
  Game::save();
  std::string doc;
  Game::saveToJson(doc);
  EXPECT_EQ(doc, Game::gstate_save);
}

// The three operations are alike in what they leave behind: an empty record and an untouched
// fragment. Only a following save() clears the fragment, as
// NoGameGivesEmptyFragmentAndNoKeysInScores shows.
TEST_F(SavedGame, ResetNewAndDeleteLeaveNoGameButKeepFragment) {
  const std::function<void()> operations[] = {Game::saveReset, Game::saveNew, Game::saveDelete};
  for (const auto& operation : operations) {
    Game::gstate = humanToPlayAfterTopAndRight();
    Game::save();
    const std::string fragment = Game::gstate_save;
    operation();
    EXPECT_FALSE(Game::saveIsExist());
    EXPECT_EQ(Game::gstate, GameState{});
    EXPECT_EQ(Game::gstate_save, fragment);
    std::string doc;
    // The fragment is still a good one here, so the empty result comes from the record: without a
    // running game nothing is written, whatever gstate_save holds.
    Game::saveToJson(doc);
    EXPECT_TRUE(doc.empty());
  }
}

}  // namespace
