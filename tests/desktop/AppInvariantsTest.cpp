// The monkey's invariants: a real game passes them at every save moment, and a record, a registry or a run of
// totals with one thing wrong breaks the rule it names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/AppInvariants.h"
#include "game/Game.h"
#include "game/rules/GameRules.h"
#include "game/rules/SelfPlay.h"
#include "support/ParamName.h"
#include "support/core/DialogFixture.h"
#include "ui/Dialog.h"

using desktop::gameStateFault;
using desktop::layerFault;

namespace {

// A fixed seed keeps the record the same in every run, and the expected sentences quote its seats
// and counts.
constexpr unsigned kSeed = 7;

// The game of the seed at the first save moment that passes the test, or an empty record.
GameState recordWhere(const std::function<bool(const GameState&)>& wanted) {
  GameState found;
  bool taken = false;
  // The game is played to its end even after a match; the flag keeps the first matching record
  // from being overwritten by a later one.
  SelfPlay::playGame(kSeed, 0, nullptr, [&] {
    if (!taken && wanted(GameRules::gstate)) {
      found = GameRules::gstate;
      taken = true;
    }
  });
  // The game was played in the global state, which is blanked so that nothing of it reaches the
  // next test. A caller that wants the record there must assign the returned copy.
  GameRules::gstate = GameState{};
  return found;
}

// Five finished tricks leave 13 - 5 = 8 cards in each hand. The rows below count on this: one card
// removed gives "7 cards after 5", and one trick removed from the history gives "8 cards after 4",
// where 9 would be right.
GameState midRound() {
  return recordWhere([](const GameState& g) { return g.step == 4 && g.history.size() == 5; });
}

TEST(GameStateInvariants, HoldAtEverySaveMomentOfWholeGames) {
  // Seeds 1, 2 and 3 play at difficulties 1, 2 and 0, so each of the three is covered once.
  for (unsigned seed = 1; seed <= 3; ++seed) {
    int moments = 0;
    std::string first;
    SelfPlay::playGame(seed, static_cast<int>(seed % 3), nullptr, [&] {
      ++moments;
      const std::string fault = gameStateFault(GameRules::gstate);
      // Only the first fault is kept, because a broken record can go on failing at later moments
      // and hide where it began.
      if (first.empty() && !fault.empty()) first = fault;
    });
    // Without a lower limit, a game that reported hardly any save moments would pass with almost
    // nothing checked.
    EXPECT_GT(moments, 20) << "seed " << seed;
    EXPECT_EQ(first, "") << "seed " << seed;
  }
  GameRules::gstate = GameState{};
}

// One change to a sound mid-round record and the fault it must cause. An empty fault means that
// the changed record must still pass.
struct RecordCase {
  const char* name;
  std::function<void(GameState&)> change;
  const char* fault;  // a part of the sentence
};

const RecordCase kRecordCases[] = {
    {"Untouched", [](GameState&) {}, ""},
    {"NoGameHasNoRules",
     [](GameState& g) {
       // The emptied hand would break the card count in a running game; with no game it must not
       // be reported.
       g.exist = false;
       g.players[0].hand.clear();
     },
     ""},
    {"HandMissesACard", [](GameState& g) { g.players[2].hand.pop_back(); }, "seat 2 holds 7 cards after 5"},
    {"HandKeepsASweptCard", [](GameState& g) { g.history.pop_back(); }, "seat 0 holds 8 cards after 4"},
    {"TwoCardsOnTheTable",
     [](GameState& g) {
       // All of the seat's cards go back to the hand first, so exactly two end up on the table
       // whatever the record held. Card 0 is also the played one, which leaves the second card as
       // the thing that is wrong.
       for (CardState& c : g.players[1].hand) c.position = CARD_POS_HAND;
       g.players[1].card_id = 0;
       g.players[1].hand[0].position = CARD_POS_TABLE_TOP;
       g.players[1].hand[3].position = CARD_POS_TABLE_TOP;
     },
     "seat 1 has 2 cards on the table"},
    {"TableCardIsNotThePlayedOne",
     [](GameState& g) {
       // No card has index -1, so card 2 lies on the table without being the card the seat played.
       g.players[3].card_id = -1;
       g.players[3].hand[2].position = CARD_POS_TABLE_BOTTOM;
     },
     "seat 3 has card 2 on the table, not its played one"},
    {"PlayedCardOutsideTheHand", [](GameState& g) { g.players[0].card_id = 8; }, "seat 0 plays card 8 of 8"},
    {"TricksDoNotAddUp", [](GameState& g) { g.players[1].tricks += 1; }, "the seats took 6 tricks of 5 finished"},
    {"PlayedMarkWithoutACard",
     [](GameState& g) {
       // Only the first free mark is set: one more card counts as played than the rest of the
       // record accounts for.
       for (int& mark : g.out) {
         if (mark == 0) {
           mark = 1;
           break;
         }
       }
     },
     "cards marked played"},
};

class GameStateFault : public testing::TestWithParam<RecordCase> {};

TEST_P(GameStateFault, NamesTheBrokenRule) {
  GameState g = midRound();
  // midRound() returns an empty record when no moment matches, and the rows index into hands and
  // seats, so the shape is checked before the change.
  ASSERT_TRUE(g.exist);
  ASSERT_EQ(g.history.size(), 5u);
  ASSERT_EQ(g.out.size(), 52u);
  GetParam().change(g);
  const std::string fault = gameStateFault(g);
  // Every string contains the empty string, so find() would accept any fault here; a clean row
  // needs the exact comparison.
  if (std::string(GetParam().fault).empty()) {
    EXPECT_EQ(fault, "");
  } else {
    EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Records, GameStateFault, testing::ValuesIn(kRecordCases), testsupport::ParamName());

// The totals' watch over a round: each row is what happens after the result sheet of round 0 is up.
struct ScoreCase {
  const char* name;
  // Runs between two looks of the watch, which has already seen the result sheet.
  std::function<void()> then;
  const char* fault;
};

// As the table confirms a round: the sheet's totals, then the next deal.
void confirm() {
  GameRules::memoryGameEndResults();
  GameRules::resetNewRound();
}

const ScoreCase kScoreCases[] = {
    {"ConfirmedRoundAddsTheSheet", confirm, ""},
    {"ConfirmedRoundAddsSomethingElse",
     [] {
       confirm();
       // The confirmation itself is correct; the 10 points added after it make the new total
       // differ from the sheet.
       GameRules::gstate.score_we += 10;
     },
     "its sheet said"},
    {"TotalsMoveOnTheSheet", [] { GameRules::gstate.score_them += 10; }, "without a confirmed round"},
    {"NewGameStartsAtZero", [] { Game::saveReset(); }, ""},
    {"GameEndsAtTheSheetsTotals",
     [] {
       GameResult we, them;
       // The end scores are the totals the sheet works out, and they are set before the saved game
       // is deleted, so the next look finds a game that ended as its sheet said.
       GameRules::thinkGameResults(we, them);
       Game::end_score_we = we.scoreAfter;
       Game::end_score_them = them.scoreAfter;
       Game::saveDelete();
     },
     ""},
    {"GameEndsAtOtherTotals",
     [] {
       Game::end_score_we = 999;
       Game::saveDelete();
     },
     "the game ended at 999"},
};

class ScoreWatchCase : public testing::TestWithParam<ScoreCase> {
 protected:
  void TearDown() override {
    // The rows change global state, and an end score such as 999 would otherwise carry over into
    // the next row.
    GameRules::gstate = GameState{};
    Game::end_score_we = 0;
    Game::end_score_them = 0;
  }
};

TEST_P(ScoreWatchCase, LetsTheTotalsMoveOnlyAtAConfirmation) {
  // recordWhere() blanks the global state before it returns, so the record has to be put back for
  // the watch to see it.
  GameRules::gstate = recordWhere([](const GameState& g) { return g.step == 5 && g.round == 1; });
  ASSERT_TRUE(GameRules::gstate.exist);
  // Finding the record played a whole game; any end scores left from it must not count as this
  // one's.
  Game::end_score_we = 0;
  Game::end_score_them = 0;
  desktop::ScoreWatch watch;
  // The first look gives the watch its starting point; the second shows that looking again without
  // a change reports nothing.
  EXPECT_EQ(watch.look(), "");
  EXPECT_EQ(watch.look(), "") << "nothing happened";
  GetParam().then();
  const std::string fault = watch.look();
  if (std::string(GetParam().fault).empty()) {
    EXPECT_EQ(fault, "");
  } else {
    EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Rounds, ScoreWatchCase, testing::ValuesIn(kScoreCases), testsupport::ParamName());

// The record is in the middle of a round, so the watch has seen no result sheet when the round
// number goes up.
TEST(ScoreWatch, ARoundBeginningWithoutItsSheetIsAFault) {
  GameRules::gstate = midRound();
  desktop::ScoreWatch watch;
  EXPECT_EQ(watch.look(), "");
  GameRules::gstate.round += 1;
  EXPECT_NE(watch.look().find("began without a confirmed result sheet"), std::string::npos);
  GameRules::gstate = GameState{};
}

// The registry and the pause list of a real app, with the opener standing for the main menu.
class LayerInvariants : public uitest::DialogFixture {};

TEST_F(LayerInvariants, HoldForOpenAndClosedDialogs) {
  EXPECT_EQ(layerFault(true), "");
  Dialog* options = Dialog::dlgShow(opener_, DLG_OPTIONS);
  ASSERT_NE(options, nullptr);
  Dialog* about = Dialog::dlgShow(options, DLG_ABOUT);
  ASSERT_NE(about, nullptr);
  step(1);
  // The about dialog was opened from the options, yet it counts on the opener too: two dialogs
  // above it, count 2.
  EXPECT_EQ(opener_->getPauseCount(), 2);
  EXPECT_EQ(layerFault(true), "");
  about->hide();
  EXPECT_EQ(layerFault(false), "") << "a closing dialog leaves the pause list at once";
  // The closing takes some frames; only after them is the dialog gone from the live layers.
  step(10);
  EXPECT_FALSE(isLive(about));
  EXPECT_EQ(layerFault(true), "");
}

TEST_F(LayerInvariants, NameAPauseCountThatDoesNotMatchTheDialogsAbove) {
  Dialog* options = Dialog::dlgShow(opener_, DLG_OPTIONS);
  ASSERT_NE(options, nullptr);
  step(1);
  // One dialog is open, so the right count is 1. The two extra decrements take it to 0 and then to
  // -1, and each value has to be reported.
  options->pauseDec();
  EXPECT_NE(layerFault(true).find("has pause count 0 under 1 open dialogs"), std::string::npos) << layerFault(true);
  options->pauseDec();
  EXPECT_NE(layerFault(true).find("has pause count -1"), std::string::npos) << layerFault(true);
  // Two increments undo the two decrements, so the fixture is torn down with matching counts.
  options->pauseInc();
  options->pauseInc();
}

TEST_F(LayerInvariants, NameALayerOutsideTheShownScene) {
  // The reference alone keeps this layer alive, as no parent holds it.
  engine::RefPtr<Layer1> stray(Layer1::create());
  ASSERT_TRUE(stray);
  EXPECT_NE(layerFault(true).find("is in no scene"), std::string::npos) << "a layer kept alive after leaving";
  engine::Scene* next = engine::Scene::create();
  next->addChild(stray.get());
  // The argument sets how strict the check is: false accepts a layer whose scene is not shown yet,
  // true reports it.
  EXPECT_EQ(layerFault(false), "") << "right after an event the next scene may wait for its frame";
  EXPECT_NE(layerFault(true).find("is in a scene that is not shown"), std::string::npos);
  stray->removeFromParent();
}

TEST_F(LayerInvariants, NameASecondTable) {
  engine::Scene* first = Game::scene(0);
  ASSERT_NE(first, nullptr);
  engine::Director::getInstance()->replaceScene(first);
  step(1);
  EXPECT_EQ(layerFault(true), "");
  // The second scene is held but never shown; a second live table is a fault even for the lenient
  // check.
  engine::RefPtr<engine::Scene> second(Game::scene(0));
  ASSERT_TRUE(second);
  EXPECT_NE(layerFault(false).find("2 tables are live"), std::string::npos) << layerFault(false);
  // Dropping the newer scene leaves one live table, so the count is right again and the fault that
  // remains is the global.
  second.reset();
  step(1);
  EXPECT_NE(layerFault(true).find("the table global does not name the live table"), std::string::npos)
      << "the newer table took the global with it";
}

}  // namespace
