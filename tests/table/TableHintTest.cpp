// The hint and the reasons at the table: over whole games the hint names the bid and the card the rules-only
// self-play makes for the bottom seat and changes nothing; a long press or a right click on a computer card
// shows its reason; a continued game knows no reason of the tricks before it; the buttons cover nothing on any
// screen, every reason fits its box in every language, and pictures of it all for people to look at.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "game/rules/ExpertPlayer.h"
#include "game/rules/SelfPlay.h"
#include "game/rules/Transcript.h"
#include "storage/Language.h"
#include "storage/Profile.h"
#include "support/ParamName.h"
#include "support/render/SceneScreenshot.h"
#include "table/TableFixture.h"
#include "ui/NodeHelpers.h"

namespace {

using engine::TouchPhase;
using tabletest::TableFixture;

// The bottom seat's decisions in a self-play transcript: its bid per round, its card per round and trick,
// each with the key of its reason.
struct BottomChoices {
  std::vector<int> bids;
  std::vector<std::string> bidWhy;
  std::vector<std::vector<std::string>> cards;
  std::vector<std::vector<std::string>> cardWhy;
};

BottomChoices bottomChoicesOf(const std::string& transcript) {
  BottomChoices out;
  std::istringstream lines(transcript);
  auto field = [](const std::string& line, const std::string& name) {
    const size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) return std::string();
    const size_t start = at + name.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
  };
  // "why=left:forced,...,bottom:expert-card": the bottom seat's key.
  auto why = [&](const std::string& line) {
    const std::string all = field(line, "why");
    const size_t at = all.find("bottom:");
    if (at == std::string::npos) return std::string();
    const size_t start = at + 7;
    return all.substr(start, all.find(',', start) - start);
  };
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("round ", 0) == 0) {
      out.cards.emplace_back();
      out.cardWhy.emplace_back();
    }
    if (line.rfind("bids ", 0) == 0) {
      out.bids.push_back(std::stoi(field(line, "bottom")));
      out.bidWhy.push_back(why(line));
    }
    if (line.rfind("trick ", 0) == 0 && !out.cards.empty()) {
      out.cards.back().push_back(field(line, "bottom"));
      out.cardWhy.back().push_back(why(line));
    }
  }
  return out;
}

std::string cardText(const CardState& c) {
  std::string out;
  Transcript::appendCard(out, c);
  return out;
}

// The table's text of the reason with this key; the key itself when it names no reason.
std::string reasonText(const std::string& key) {
  const std::optional<DecisionReason> why = reasonFromKey(key);
  return why ? GameApp::str(Game::reasonTextId(*why)) : key;
}

engine::Rect worldBox(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f) {
  return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
         inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::vector<std::string> labelTexts(const engine::Node* node) {
  std::vector<std::string> out;
  if (node == nullptr) return out;
  for (const engine::Node* child : node->getChildren())
    if (const auto* label = dynamic_cast<const engine::Label*>(child)) out.push_back(label->getString());
  return out;
}

// The box's last line: the reason under the hint.
// The reason's line of a hint box, and the expected score's line after it in an expert game (empty when the
// box has none: a forced card, or the fixed rules).
struct HintLines {
  std::string reason, expected;
};

HintLines hintLines(const engine::Node* box, bool expertReason) {
  const std::vector<std::string> texts = labelTexts(box);
  const size_t reasonAt = expertReason ? 2 : 1;
  if (texts.size() < reasonAt) return {"(no label)", ""};
  return {texts[texts.size() - reasonAt], expertReason ? texts.back() : std::string()};
}

bool isExpertReason(const std::string& key) { return key == "expert-bid" || key == "expert-card"; }

class TableHint : public TableFixture {
 protected:
  std::vector<engine::Node*> helpBoxes(Game* table) {
    std::vector<engine::Node*> out;
    for (engine::Node* child : table->getCardsMenu()->getChildren())
      if (child->getTag() == Game::kTagHelpBox) out.push_back(child);
    return out;
  }
  engine::Node* bidHintBox(Game* table) {
    engine::Node* frame = table->getChildByTag(Game::kTagBidFrame);
    return frame != nullptr ? frame->getChildByTag(Game::kTagHelpBox) : nullptr;
  }
  bool hintOffered(Game* table) {
    return table->getHintButton() != nullptr && table->getHintButton()->isVisible() &&
           table->getHintButton()->getTag() == CMD_HINT;
  }
  // Steps the panel's bid to the target with the arrows and confirms it (a Nil twice).
  void bid(Game* table, int target) {
    while (g().players[PLAYER_BOTTOM].bid != target) tap(bidArrow(table, CMD_BID_UP));
    tap(table->getSelectButton());
    if (g().step == 2) tap(table->getSelectButton());
  }
  // A finger held still on the node for the frames, then lifted.
  void press(const engine::Node* node, int frames) {
    const engine::Vec2 at = centreOf(node);
    host_->touchWorld(TouchPhase::Began, 0, at);
    for (int i = 0; i < frames; ++i) host_->stepFrame(kFrame);
    host_->touchWorld(TouchPhase::Ended, 0, at);
    host_->stepFrame(kFrame);
  }
  // The desktop's right click as the window backend sends it: began, held at once, cancelled.
  void rightClick(const engine::Node* node) {
    const engine::Vec2 at = centreOf(node);
    host_->touchWorld(TouchPhase::Began, 1, at);
    host_->touchWorld(TouchPhase::Held, 1, at);
    host_->touchWorld(TouchPhase::Cancelled, 1, at);
    host_->stepFrame(kFrame);
  }
  // Plays to the human's turn with the cards of the left, top and right seats on the table.
  void toThirdTurnOfATrick(Game* table, size_t tricksPlayed) {
    ASSERT_TRUE(playUntil(table, [&] {
      return humanMayPlay(table) && hintOffered(table) && g().turn_counter == 3 && g().history.size() >= tricksPlayed;
    }));
  }
};

struct GameCase {
  unsigned seed;
  int difficulty;
};

class HintOverWholeGames : public TableHint, public testing::WithParamInterface<GameCase> {};

// The expert searches few deals here, in the self-play and at the table alike, to keep a whole game quick.
struct SmallExpertBudget {
  SmallExpertBudget() { expert::setBudget(expert::Budget{4, 6, 3}); }
  ~SmallExpertBudget() { expert::setBudget(expert::Budget{}); }
};

TEST_P(HintOverWholeGames, NamesTheSelfPlaysChoiceForTheBottomSeatAndChangesNothing) {
  const GameCase& c = GetParam();
  const SmallExpertBudget budget;
  std::string transcript;
  ASSERT_TRUE(SelfPlay::playGame(c.seed, c.difficulty, &transcript, {}, SelfPlay::Reasons::Shown).finished);
  const BottomChoices expected = bottomChoicesOf(transcript);
  // The table seeds the expert's generator itself, from the deal's seed.
  expert::setGameSeed(12345);
  launchAt({1920, 1080}, c.seed);
  // After the launch, which reads the profile's own difficulty.
  Profile::difficulty = c.difficulty;
  Game::saveReset();
  Game* table = openTable();
  ASSERT_NE(table, nullptr);

  int bidsChecked = 0, cardsChecked = 0;
  for (int frame = 0; frame < 400000 && g().exist; ++frame) {
    const size_t round = static_cast<size_t>(g().round);
    if (humanMayBid(table) && hintOffered(table)) {
      ASSERT_LT(round, expected.bids.size());
      const GameState before = g();
      const std::string saved = Game::gstate_save;
      tap(table->getHintButton());
      ASSERT_TRUE(table->isHintShown());
      const auto* value = dynamic_cast<const engine::Label*>(
          bidHintBox(table) != nullptr ? bidHintBox(table)->getChildByTag(Game::kTagHintBidValue) : nullptr);
      ASSERT_NE(value, nullptr);
      const int want = expected.bids[round];
      EXPECT_EQ(value->getString(), want == 0 ? GameApp::str(TEXT_BID_NIL) : std::to_string(want)) << "round " << round;
      const bool searched = isExpertReason(expected.bidWhy[round]);
      const HintLines lines = hintLines(bidHintBox(table), searched);
      EXPECT_EQ(lines.reason, reasonText(expected.bidWhy[round])) << "round " << round;
      if (searched) {
        expert::Outcome outcome;
        expert::chooseBid(PLAYER_BOTTOM, nullptr, &outcome);
        EXPECT_EQ(lines.expected, Game::expectedScoreText(outcome)) << "round " << round;
      }
      EXPECT_EQ(g(), before);
      EXPECT_EQ(Game::gstate_save, saved);
      bid(table, want);
      ++bidsChecked;
      continue;
    }
    if (humanMayPlay(table) && hintOffered(table)) {
      const size_t trick = g().history.size();
      ASSERT_LT(round, expected.cards.size());
      ASSERT_LT(trick, expected.cards[round].size());
      const GameState before = g();
      const std::string saved = Game::gstate_save;
      tap(table->getHintButton());
      const int hinted = table->getHintedCard();
      ASSERT_GE(hinted, 0);
      const CardState& card = g().players[PLAYER_BOTTOM].hand[static_cast<size_t>(hinted)];
      EXPECT_EQ(cardText(card), expected.cards[round][trick]) << "round " << round << " trick " << trick + 1;
      // Raised above every other card of its row, the record untouched.
      for (const CardState& other : g().players[PLAYER_BOTTOM].hand) {
        if (&other != &card && other.row == card.row) {
          EXPECT_GT(card.node->getPositionY(), other.node->getPositionY());
        }
      }
      EXPECT_EQ(g(), before);
      EXPECT_EQ(Game::gstate_save, saved);
      EXPECT_EQ(helpBoxes(table).size(), 1u);
      if (!helpBoxes(table).empty()) {
        const bool searched = isExpertReason(expected.cardWhy[round][trick]);
        const HintLines lines = hintLines(helpBoxes(table)[0], searched);
        EXPECT_EQ(lines.reason, reasonText(expected.cardWhy[round][trick]))
            << "round " << round << " trick " << trick + 1;
        if (searched) {
          expert::Outcome outcome;
          expert::chooseCard(PLAYER_BOTTOM, nullptr, &outcome);
          EXPECT_EQ(lines.expected, Game::expectedScoreText(outcome)) << "round " << round << " trick " << trick + 1;
        }
      }
      tap(card.node);
      ++cardsChecked;
      continue;
    }
    if (engine::Node* sheet = table->getChildByTag(Game::kTagResults); sheet != nullptr && g().step == 5) {
      tap(sheet);
      continue;
    }
    host_->stepFrame(kFrame);
  }
  ASSERT_FALSE(g().exist) << "the game did not end";
  EXPECT_EQ(bidsChecked, static_cast<int>(expected.bids.size()));
  // The last card of each round goes without a touch, so without a hint.
  EXPECT_EQ(cardsChecked, static_cast<int>(expected.bids.size()) * (kHandSize - 1));
}

INSTANTIATE_TEST_SUITE_P(Seeds, HintOverWholeGames, testing::Values(GameCase{1, 0}, GameCase{5, 2}, GameCase{4, 3}),
                         [](const auto& test) {
                           return "Seed" + std::to_string(test.param.seed) + "Difficulty" +
                                  std::to_string(test.param.difficulty);
                         });

TEST_F(TableHint, PressingTheHintAgainOrPlayingAnotherCardTakesItBack) {
  Game* table = newTable({1080, 1920});
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] { return humanMayPlay(table) && hintOffered(table); }));
  tap(table->getHintButton());
  const int hinted = table->getHintedCard();
  ASSERT_GE(hinted, 0);
  const CardState& card = g().players[PLAYER_BOTTOM].hand[static_cast<size_t>(hinted)];
  const float rowY = card.row ? table->getUpperRowY() : table->getHandY();
  EXPECT_GT(card.node->getPositionY(), rowY + 1);
  tap(table->getHintButton());
  EXPECT_FALSE(table->isHintShown());
  EXPECT_FLOAT_EQ(card.node->getPositionY(), rowY);
  EXPECT_TRUE(helpBoxes(table).empty());

  // Hinted, then another playable card played: the hint goes with the turn.
  tap(table->getHintButton());
  GameRules::CardIndexList playable;
  Game::thinkPlayableCards(playable, PLAYER_BOTTOM);
  int other = -1;
  for (int i : playable)
    if (i != table->getHintedCard()) other = i;
  if (other < 0) GTEST_SKIP() << "one playable card only";
  tap(g().players[PLAYER_BOTTOM].hand[static_cast<size_t>(other)].node);
  frames(2);
  EXPECT_FALSE(table->isHintShown());
  EXPECT_FALSE(hintOffered(table));
  EXPECT_TRUE(helpBoxes(table).empty());
}

TEST_F(TableHint, LongPressAndRightClickShowTheReasonOfAComputerCard) {
  Game* table = newTable({1920, 1080});
  bidOne(table);
  toThirdTurnOfATrick(table, 1);
  const size_t trick = g().history.size();
  for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT}) {
    const std::optional<DecisionReason> why = table->getCardReason(static_cast<int>(trick), seat);
    ASSERT_TRUE(why.has_value()) << "seat " << seat;
    const std::vector<std::string> shown = {GameApp::str(Game::reasonTextId(*why))};
    const engine::Node* card = Game::getTableCard(seat)->node;

    press(card, 20);  // a third of a second: a touch, no long press
    EXPECT_TRUE(helpBoxes(table).empty());
    press(card, 35);
    ASSERT_EQ(helpBoxes(table).size(), 1u) << "seat " << seat;
    EXPECT_EQ(labelTexts(helpBoxes(table)[0]).back(), shown[0]);
    const engine::Rect box = worldBox(helpBoxes(table)[0]);
    const engine::Rect under = worldBox(card);
    EXPECT_TRUE(inside(box, srect));
    // Beside its card, above or below it, and never over it.
    EXPECT_TRUE(box.getMinY() >= under.getMaxY() - 0.5f || box.getMaxY() <= under.getMinY() + 0.5f) << "seat " << seat;
    EXPECT_TRUE(box.getMinX() < under.getMaxX() && box.getMaxX() > under.getMinX()) << "seat " << seat;
    // The next touch of the table takes it away.
    tapAt(engine::Vec2(crect.getMidX(), crect.getMidY()));
    EXPECT_TRUE(helpBoxes(table).empty());

    rightClick(card);
    ASSERT_EQ(helpBoxes(table).size(), 1u);
    EXPECT_EQ(labelTexts(helpBoxes(table)[0]).back(), shown[0]);
    EXPECT_EQ(table->getHintedCard(), -1);
    tapAt(engine::Vec2(crect.getMidX(), crect.getMidY()));
  }
  // The human's own hand and the felt hold no reason; a right click on a hand card plays nothing.
  const std::vector<CardState> hand = g().players[PLAYER_BOTTOM].hand;
  rightClick(hand.front().node);
  frames(3);
  EXPECT_TRUE(helpBoxes(table).empty());
  EXPECT_EQ(g().players[PLAYER_BOTTOM].card_id, -1);
  // A seat's plate shows its bid's reason.
  rightClick(table->getPlayerNode(PLAYER_TOP));
  ASSERT_EQ(helpBoxes(table).size(), 1u);
  ASSERT_TRUE(table->getBidReason(PLAYER_TOP).has_value());
  EXPECT_EQ(labelTexts(helpBoxes(table)[0]).back(), GameApp::str(Game::reasonTextId(*table->getBidReason(PLAYER_TOP))));
}

TEST_F(TableHint, AContinuedGameKnowsNoReasonOfTheTricksBeforeIt) {
  Game* table = newTable({1920, 1080});
  bidOne(table);
  toThirdTurnOfATrick(table, 2);
  const int before = static_cast<int>(g().history.size());
  ASSERT_TRUE(table->getCardReason(0, PLAYER_LEFT).has_value());
  // Leave and continue from the saved game, as the main menu would.
  ASSERT_TRUE(reloadSaved());
  table = openTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(until([&] { return humanMayPlay(table); }));
  for (int trick = 0; trick <= before; ++trick)
    for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT})
      EXPECT_FALSE(table->getCardReason(trick, seat).has_value()) << "trick " << trick;

  // Why? in the history: the first trick says so.
  tap(table->getScrollButton());
  while (table->getHistoryPage() > 0) tap(table->getHistoryArrow(false));
  ASSERT_TRUE(table->getWhyButton()->isVisible());
  tap(table->getWhyButton());
  ASSERT_EQ(helpBoxes(table).size(), 3u);
  for (engine::Node* box : helpBoxes(table)) EXPECT_EQ(labelTexts(box).back(), GameApp::str(TEXT_NO_REASON));
  tap(table->getWhyButton());
  EXPECT_TRUE(helpBoxes(table).empty());
  tap(table->getWhyButton());
  EXPECT_EQ(helpBoxes(table).size(), 3u);
  tap(table->getScrollButton());
  EXPECT_TRUE(helpBoxes(table).empty());

  // A trick played after the continue has its reasons again.
  ASSERT_TRUE(playUntil(table, [&] { return humanMayPlay(table) && g().history.size() == size_t(before) + 2; }));
  tap(table->getScrollButton());
  tap(table->getHistoryArrow(false));
  ASSERT_EQ(table->getHistoryPage(), before + 1);
  tap(table->getWhyButton());
  ASSERT_EQ(helpBoxes(table).size(), 3u);
  for (engine::Node* box : helpBoxes(table)) EXPECT_NE(labelTexts(box).back(), GameApp::str(TEXT_NO_REASON));
}

struct ScreenCase {
  const char* name;
  engine::Size frame;
};

const ScreenCase kScreens[] = {
    {"LandscapePhone", {1920, 1080}}, {"PortraitPhone", {1080, 1920}}, {"LandscapeTablet", {2048, 1536}},
    {"PortraitTablet", {1536, 2048}}, {"WideLandscape", {2560, 1080}}, {"TallPortrait", {1080, 2400}},
    {"SmallLandscape", {1280, 720}},
};

class HelpButtonsPlace : public TableHint, public testing::WithParamInterface<ScreenCase> {
 protected:
  // Every other part of the table the button could hide.
  std::vector<const engine::Node*> parts(Game* table) {
    std::vector<const engine::Node*> out = {table->getScrollButton(), table->getBackButton(),
                                            table->getHistoryArrow(false), table->getHistoryArrow(true)};
    if (table->getSelectButton()->isVisible()) out.push_back(table->getSelectButton());
    for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM})
      out.push_back(table->getPlayerNode(seat));
    for (const CardState& c : g().players[PLAYER_BOTTOM].hand) out.push_back(c.node);
    if (const engine::Node* frame = table->getChildByTag(Game::kTagBidFrame)) out.push_back(frame);
    if (const engine::Node* counter = table->getScrollButton()->getChildByTag(Game::kTagHistoryPage))
      out.push_back(counter);
    return out;
  }
  void expectCoversNothing(Game* table, const engine::Node* button) {
    ASSERT_NE(button, nullptr);
    const engine::Rect box = worldBox(button);
    EXPECT_TRUE(inside(box, srect)) << GetParam().name;
    for (const engine::Node* part : parts(table)) {
      if (part == nullptr || part == button) continue;
      const engine::Rect other = worldBox(part);
      EXPECT_FALSE(box.intersectsRect(other))
          << GetParam().name << ": the button at " << box.getMinX() << "," << box.getMinY() << " " << box.size.width
          << "x" << box.size.height << " covers a part at " << other.getMinX() << "," << other.getMinY();
    }
    if (const engine::Node* caption = button->getChildByTag(MenuItemImageZoom::kCaptionTag)) {
      EXPECT_TRUE(inside(worldBox(caption), box));
    }
  }
};

TEST_P(HelpButtonsPlace, CoverNothingWhileBiddingPlayingAndInTheHistory) {
  Game* table = newTable(GetParam().frame);
  ASSERT_TRUE(until([&] { return humanMayBid(table) && hintOffered(table); }));
  for (const Language& language : Language::all()) {
    Profile::lang = language.code;
    GameApp::loadStrings();
    table->makeHelpButtons();  // the captions in this language
    frames(1);
    expectCoversNothing(table, table->getHintButton());
  }
  Profile::lang = "en";
  GameApp::loadStrings();
  table->makeHelpButtons();
  bidOne(table);
  ASSERT_TRUE(playUntil(table, [&] { return humanMayPlay(table) && hintOffered(table) && g().history.size() >= 1; }));
  expectCoversNothing(table, table->getHintButton());
  tap(table->getScrollButton());
  tap(table->getHistoryArrow(false));
  ASSERT_TRUE(table->getWhyButton()->isVisible());
  EXPECT_FALSE(table->getHintButton()->isVisible());
  expectCoversNothing(table, table->getWhyButton());
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpButtonsPlace, testing::ValuesIn(kScreens), testsupport::ParamName());

class ReasonBoxes : public TableHint, public testing::WithParamInterface<ScreenCase> {};

TEST_P(ReasonBoxes, EveryReasonFitsItsBoxInEveryLanguage) {
  Game* table = newTable(GetParam().frame);
  ASSERT_NE(table, nullptr);
  std::vector<std::optional<DecisionReason>> all(allDecisionReasons().begin(), allDecisionReasons().end());
  all.push_back(std::nullopt);
  for (const Language& language : Language::all()) {
    Profile::lang = language.code;
    GameApp::loadStrings();
    for (const std::optional<DecisionReason>& why : all) {
      for (engine::NineSliceSprite* box :
           {table->makeReasonBox(PLAYER_LEFT, why), table->makeBidHintBox(0, why.value_or(DecisionReason::BidNil))}) {
        ASSERT_NE(box, nullptr);
        table->addChild(box);
        const engine::Size size = box->getContentSize();
        EXPECT_LE(size.width, crect.size.width);
        const engine::Rect frame = worldBox(box);
        for (const engine::Node* child : box->getChildren())
          EXPECT_TRUE(inside(worldBox(child), frame, 0.5f))
              << language.code << " " << (why ? reasonKey(*why) : "none") << ": "
              << dynamic_cast<const engine::Label*>(child)->getString();
        box->removeFromParent();
      }
    }
  }
  Profile::lang = "en";
  GameApp::loadStrings();
}

TEST(ReasonTexts, EveryRuleHasItsOwnText) {
  std::map<int, std::string> seen;
  for (DecisionReason why : allDecisionReasons()) {
    const TextId id = Game::reasonTextId(why);
    EXPECT_NE(id, TEXT_NO_REASON) << reasonKey(why) << " has no text";
    EXPECT_TRUE(seen.emplace(id, reasonKey(why)).second) << reasonKey(why) << " shares text " << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReasonBoxes,
                         testing::Values(ScreenCase{"LandscapePhone", {1920, 1080}},
                                         ScreenCase{"PortraitPhone", {1080, 1920}},
                                         ScreenCase{"SmallLandscape", {1280, 720}}),
                         testsupport::ParamName());

// Pictures for people to look at: the hint on the bid panel and on a card, and a reason shown (one picture a
// run: the software renderer draws one scene per test).
enum class Shown { Bid, Card, Reason };

struct PictureCase {
  const char* name;
  engine::Size frame;
  Shown shown;
  int difficulty = 2;  // 3: the expert's box, with its expected score
};

class HintPictures : public TableHint, public testing::WithParamInterface<PictureCase> {};

TEST_P(HintPictures, AreWrittenAndShowTheBox) {
  const PictureCase& pc = GetParam();
  launchAt(pc.frame, 3);
  Profile::difficulty = pc.difficulty;
  Game::saveReset();
  Game* table = openTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(until([&] { return humanMayBid(table) && hintOffered(table); }));
  const engine::Node* box = nullptr;
  if (pc.shown == Shown::Bid) {
    tap(table->getHintButton());
    box = bidHintBox(table);
  } else {
    bidOne(table);
    toThirdTurnOfATrick(table, 1);
    if (pc.shown == Shown::Card)
      tap(table->getHintButton());
    else
      rightClick(Game::getTableCard(PLAYER_TOP)->node);
    ASSERT_EQ(helpBoxes(table).size(), 1u);
    box = helpBoxes(table)[0];
  }
  ASSERT_NE(box, nullptr);
  frames(20);
  const engine::Image image = testsupport::checkedSceneScreenshot(
      SPADES_SCREENSHOT_DIR, std::string("table_hint_") + pc.name, host_->renderer(), pc.frame);
  EXPECT_GT(testsupport::variedPercent(image, box), 5);
}

const PictureCase kPictures[] = {
    {"BidLandscape", {1920, 1080}, Shown::Bid},          {"BidPortrait", {1080, 1920}, Shown::Bid},
    {"CardLandscape", {1920, 1080}, Shown::Card},        {"CardPortrait", {1080, 1920}, Shown::Card},
    {"ReasonLandscape", {1920, 1080}, Shown::Reason},    {"ReasonPortrait", {1080, 1920}, Shown::Reason},
    {"ExpertBidLandscape", {1920, 1080}, Shown::Bid, 3}, {"ExpertCardPortrait", {1080, 1920}, Shown::Card, 3},
};

INSTANTIATE_TEST_SUITE_P(Screens, HintPictures, testing::ValuesIn(kPictures), testsupport::ParamName());

}  // namespace
