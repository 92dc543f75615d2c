// The deal's commitment as a player sees it: before the first bid the table shows the SHA-256 of the seed and
// a nonce, the game's last score sheet shows the seed and the nonce, and the two agree (hashed here with
// libcrypto, as sha256sum would). A continued game keeps its commitment; a damaged nonce in "deal.json" costs
// the commitment, never the game; the revealed seed replays the game's deals. The texts stay in their frames
// in every language and on every screen; pictures are kept in the build's screenshots folder.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/engine/LabelBoxes.h"
#include "table/TableFixture.h"
#include "ui/NodeHelpers.h"
#include "ui/TextId.h"

namespace {

using tabletest::TableFixture;

constexpr unsigned kSeed = 11;

std::string sha256Of(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
  std::ostringstream hex;
  for (unsigned int i = 0; i < length; ++i) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex << kDigits[digest[i] >> 4] << kDigits[digest[i] & 0x0F];
  }
  return hex.str();
}

engine::Label* labelTagged(engine::Node* root, int tag) {
  if (root == nullptr) return nullptr;
  for (engine::Node* child : root->getChildren()) {
    if (child->getTag() == tag)
      if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    if (engine::Label* found = labelTagged(child, tag)) return found;
  }
  return nullptr;
}

// A label's text as one line: the hex is drawn in two.
std::string textOf(const engine::Label* label) {
  if (label == nullptr) return {};
  std::string text = label->getString();
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

bool isLowerHex(const std::string& text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

using Hands = std::vector<std::vector<std::pair<int, int>>>;

Hands handsOf(const GameState& state) {
  Hands hands;
  for (const PlayerState& p : state.players) {
    hands.emplace_back();
    for (const CardState& c : p.hand) hands.back().emplace_back(c.suit, c.value);
  }
  return hands;
}

class TableCommitment : public TableFixture {
 protected:
  static engine::Node* commitmentFrame(Game* table) { return table->getChildByTag(Game::kTagCommitment); }
  static std::string commitmentShown(Game* table) {
    return textOf(labelTagged(commitmentFrame(table), Game::kTagCommitmentHex));
  }
  static engine::Node* sheet(Game* table) { return g().step == 5 ? table->getChildByTag(Game::kTagResults) : nullptr; }
  static bool revealShown(Game* table) { return labelTagged(sheet(table), Game::kTagRevealNonce) != nullptr; }
  // Plays on until a round's sheet is up; false when the game does not get there.
  bool playToSheet(Game* table) {
    return playUntil(table, [&] { return sheet(table) != nullptr; });
  }
  // Plays on to the game's last sheet, checking that no earlier sheet reveals anything.
  bool playToLastSheet(Game* table) {
    for (int round = 0; round < 60; ++round) {
      if (!playToSheet(table)) return false;
      frames(2);
      GameResult we, them;
      Game::thinkGameResults(we, them);
      if (GameRules::isGameFinal(we.scoreAfter, them.scoreAfter)) return true;
      EXPECT_FALSE(revealShown(table)) << "round " << g().round;
      tap(sheet(table));
    }
    return false;
  }
  // The seed and the nonce as the last sheet shows them.
  static std::pair<std::string, std::string> revealed(Game* table) {
    return {textOf(labelTagged(sheet(table), Game::kTagRevealSeed)),
            textOf(labelTagged(sheet(table), Game::kTagRevealNonce))};
  }
  // The stores read back as the next launch would, and a new table over the continued game.
  Game* continueGame(const std::function<void()>& beforeRelaunch = [] {}) {
    frames(2);
    beforeRelaunch();
    Game::saveReset();
    Scores::load();
    EXPECT_TRUE(Game::saveIsExist());
    return openTable();
  }
  // A game a round away from its end: the score decides it whatever the round brings.
  static void nearItsEnd() {
    g().score_we = 900;
    g().score_them = 0;
  }
  std::string dealFile() const { return dataDir_ + "/deal.json"; }
};

TEST_F(TableCommitment, TheCommitmentBeforeBiddingIsTheHashOfTheSeedAndNonceRevealedAfterTheGame) {
  Game* table = newTable({1920, 1080}, kSeed);
  frames(2);
  const std::string before = commitmentShown(table);
  ASSERT_TRUE(isLowerHex(before)) << before;
  bidOne(table);
  frames(2);
  EXPECT_EQ(commitmentFrame(table), nullptr) << "the commitment stays after the first bid";

  ASSERT_TRUE(playToLastSheet(table));
  const auto [seed, nonce] = revealed(table);
  EXPECT_EQ(seed, std::to_string(kSeed));
  EXPECT_TRUE(isLowerHex(nonce)) << nonce;
  EXPECT_EQ(sha256Of(seed + ":" + nonce), before);
}

TEST_F(TableCommitment, EachNewGameDrawsItsOwnNonce) {
  Game* table = newTable({1920, 1080}, kSeed);
  frames(2);
  const std::string first = commitmentShown(table);
  Game::saveReset();
  table = openTable();
  frames(2);
  const std::string second = commitmentShown(table);
  // The same seed: only the nonce can tell the two games' commitments apart.
  EXPECT_TRUE(isLowerHex(first));
  EXPECT_TRUE(isLowerHex(second));
  EXPECT_NE(first, second);
}

TEST_F(TableCommitment, AContinuedGameShowsTheSameCommitmentAndRevealsItsNonce) {
  Game* table = newTable({1920, 1080}, kSeed);
  frames(2);
  const std::string before = commitmentShown(table);
  ASSERT_TRUE(isLowerHex(before));

  // Continued before the first bid: the same commitment is shown again.
  table = continueGame();
  frames(2);
  EXPECT_EQ(commitmentShown(table), before);

  // Continued in the middle of the game: the end reveals the nonce committed to at its start.
  ASSERT_TRUE(playUntil(table, [&] { return g().round == 1 && humanMayBid(table); }));
  table = continueGame();
  frames(2);
  EXPECT_EQ(commitmentFrame(table), nullptr) << "a later round shows no commitment";
  nearItsEnd();
  ASSERT_TRUE(playToLastSheet(table));
  const auto [seed, nonce] = revealed(table);
  EXPECT_EQ(sha256Of(seed + ":" + nonce), before);
}

TEST_F(TableCommitment, ADamagedOrMissingNonceKeepsTheGameAndShowsNoCommitment) {
  // What "deal.json" may hold in place of the nonce; the first is the written one, as a control.
  struct NonceCase {
    const char* name;
    std::string field;  // the nonce's member, empty for none
    bool commitment;
    unsigned seed = kSeed;
  };
  const std::string good(64, 'a');
  const NonceCase kCases[] = {
      {"Good", ",\"nonce\":\"" + good + "\"", true},
      {"GoodWithSeedZero", ",\"nonce\":\"" + good + "\"", true, 0},
      {"Missing", "", false},
      {"Empty", ",\"nonce\":\"\"", false},
      {"OneDigitShort", ",\"nonce\":\"" + good.substr(1) + "\"", false},
      {"OneDigitLong", ",\"nonce\":\"" + good + "a\"", false},
      {"UpperCase", ",\"nonce\":\"" + std::string(64, 'A') + "\"", false},
      {"NotHex", ",\"nonce\":\"" + good.substr(1) + "g\"", false},
      {"Number", ",\"nonce\":12345", false},
      {"Array", ",\"nonce\":[\"" + good + "\"]", false},
  };
  for (const NonceCase& c : kCases) {
    SCOPED_TRACE(c.name);
    newTable({1920, 1080}, kSeed);
    frames(2);
    const Hands dealt = handsOf(g());
    Game* table = continueGame([&] {
      std::ofstream(dealFile(), std::ios::trunc) << "{\"seed\":\"" << c.seed << "\",\"deals\":1" << c.field << "}";
    });
    frames(2);
    EXPECT_EQ(handsOf(g()), dealt);
    EXPECT_EQ(Game::dealSeed, c.seed);
    if (c.commitment) {
      EXPECT_EQ(commitmentShown(table), sha256Of(std::to_string(c.seed) + ":" + good));
    } else {
      EXPECT_EQ(commitmentFrame(table), nullptr);
      // The next save writes no nonce for the game: a later continue cannot pick one up.
      frames(2);
      EXPECT_EQ(testsupport::readFile(dealFile()).find("nonce"), std::string::npos);
      nearItsEnd();
      EXPECT_TRUE(playToLastSheet(table));
      EXPECT_FALSE(revealShown(table));
    }
    TearDown();
    SetUp();
  }
}

TEST_F(TableCommitment, TheRevealedSeedReplaysTheGamesDeals) {
  // The game's own seed comes from the clock; a continue in the middle of it.
  launchAt({1920, 1080});
  GameApp::clearSeed();
  Game::saveReset();
  Game* table = openTable();
  std::vector<Hands> deals;
  auto recordDeals = [&](Game* t, int rounds) {
    return playUntil(t, [&] {
      if (g().step == 1 && static_cast<int>(deals.size()) == g().round) deals.push_back(handsOf(g()));
      return static_cast<int>(deals.size()) >= rounds;
    });
  };
  ASSERT_TRUE(recordDeals(table, 2));
  table = continueGame();
  ASSERT_TRUE(recordDeals(table, 3));
  nearItsEnd();
  ASSERT_TRUE(playToLastSheet(table));
  const std::string seed = revealed(table).first;
  ASSERT_FALSE(seed.empty());
  const std::vector<Hands> original = deals;

  // What `spades --seed N` does: the fixed seed in place of the clock, then a new game, here continued in
  // the middle of a trick.
  GameApp::setSeed(static_cast<uint32_t>(std::stoul(seed)));
  Game::saveReset();
  deals.clear();
  table = openTable();
  ASSERT_TRUE(recordDeals(table, 2));
  ASSERT_TRUE(playUntil(table, [&] { return humanMayPlay(table) && g().history.size() == 3; }));
  const Hands held = handsOf(g());
  table = continueGame();
  EXPECT_EQ(handsOf(g()), held);
  ASSERT_TRUE(recordDeals(table, 3));
  EXPECT_EQ(deals, original);
}

struct ScreenCase {
  const char* name;
  engine::Size frame;
};

const ScreenCase kScreens[] = {
    {"LandscapePhone", {1920, 1080}},
    {"PortraitPhone", {1080, 1920}},
    {"LandscapeTablet", {2048, 1536}},
    {"PortraitTablet", {1536, 2048}},
};

struct FitCase {
  std::string name;
  ScreenCase screen;
  const char* lang;
};

std::vector<FitCase> fitCases() {
  std::vector<FitCase> cases;
  for (const ScreenCase& screen : kScreens)
    for (const char* lang : {"en", "fr", "es", "de"})
      cases.push_back({std::string(screen.name) + "_" + lang, screen, lang});
  return cases;
}

class CommitmentFits : public TableCommitment, public testing::WithParamInterface<FitCase> {
 protected:
  // Every label under the frame lies inside the frame's box, and the frame on the screen.
  static void expectInside(const engine::Node* frame) {
    ASSERT_NE(frame, nullptr);
    const engine::Rect box = testsupport::worldBox(frame);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_GE(box.getMinX(), -0.5f);
    EXPECT_GE(box.getMinY(), -0.5f);
    EXPECT_LE(box.getMaxX(), visible.width + 0.5f);
    EXPECT_LE(box.getMaxY(), visible.height + 0.5f);
    int labels = 0;
    for (const engine::Node* child : frame->getChildren()) {
      const auto* label = dynamic_cast<const engine::Label*>(child);
      if (label == nullptr) continue;
      ++labels;
      float left = 0, right = 0;
      ASSERT_TRUE(testsupport::inkedWorldSpan(label, left, right)) << label->getString();
      const engine::Rect own = testsupport::worldBox(label);
      EXPECT_GE(left, box.getMinX()) << label->getString();
      EXPECT_LE(right, box.getMaxX()) << label->getString();
      EXPECT_GE(own.getMinY(), box.getMinY() - 0.5f) << label->getString();
      EXPECT_LE(own.getMaxY(), box.getMaxY() + 0.5f) << label->getString();
    }
    EXPECT_GT(labels, 0);
  }
  static bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() - 0.5f && b.getMinX() < a.getMaxX() - 0.5f && a.getMinY() < b.getMaxY() - 0.5f &&
           b.getMinY() < a.getMaxY() - 0.5f;
  }
  // A new game's table on the case's screen, in the case's language.
  Game* openIn(const FitCase& c) {
    launchAt(c.screen.frame, kSeed);
    Profile::lang = c.lang;
    GameApp::loadStrings();
    Game::saveReset();
    Game* table = openTable();
    frames(20);
    return table;
  }
  // One picture per test (the offscreen renderer decodes the pictures for its own draw only), in English
  // and in German, the longest captions; a picture costs half a second.
  bool screenshot(const std::string& name) {
    if (std::string(GetParam().lang) != "en" && std::string(GetParam().lang) != "de") return true;
    std::filesystem::create_directories(SPADES_SCREENSHOT_DIR);
    return engine::SdlRenderBackend::saveSceneScreenshot(std::string(SPADES_SCREENSHOT_DIR) + "/" + name + ".png",
                                                         host_->renderer());
  }
};

TEST_P(CommitmentFits, TheCommitmentStaysInItsFrameClearOfTheTable) {
  Game* table = openIn(GetParam());
  const engine::Node* frame = commitmentFrame(table);
  expectInside(frame);
  if (frame == nullptr) return;
  // Clear of what the player needs for the bid: the panel, the plates, the hand and the buttons.
  std::vector<const engine::Node*> parts = {table->getChildByTag(Game::kTagBidFrame), table->getSelectButton(),
                                            table->getBackButton()};
  for (PlayerType seat : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT, PLAYER_BOTTOM})
    parts.push_back(table->getPlayerNode(seat));
  for (const CardState& card : g().players[PLAYER_BOTTOM].hand) parts.push_back(card.node);
  for (const engine::Node* part : parts) {
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(overlaps(testsupport::worldBox(frame), testsupport::worldBox(part)));
  }
  // The caption above the hex, not over it.
  const engine::Label* caption = nullptr;
  for (const engine::Node* child : frame->getChildren())
    if (const auto* label = dynamic_cast<const engine::Label*>(child);
        label != nullptr && getLabelAppStrID(label) == TEXT_DEAL_COMMITMENT)
      caption = label;
  ASSERT_NE(caption, nullptr);
  EXPECT_GE(testsupport::worldBox(caption).getMinY(),
            testsupport::worldBox(labelTagged(commitmentFrame(table), Game::kTagCommitmentHex)).getMaxY() - 0.5f);
  // Readable: each of the hex's two lines is at least a fifth of the table's text height.
  const engine::Label* hex = labelTagged(commitmentFrame(table), Game::kTagCommitmentHex);
  EXPECT_GT(testsupport::worldBox(hex).size.height, table->getTextHeight() * 0.4f);
  EXPECT_TRUE(screenshot("table_commitment_" + GetParam().name));
}

TEST_P(CommitmentFits, TheRevealStaysInTheLastSheet) {
  Game* table = openIn(GetParam());
  bidOne(table);
  nearItsEnd();
  ASSERT_TRUE(playToLastSheet(table));
  frames(5);
  ASSERT_TRUE(revealShown(table));
  expectInside(sheet(table));
  // The seed reads on one line with its caption, after it; the secret's hex below both.
  const engine::Label* seed = labelTagged(sheet(table), Game::kTagRevealSeed);
  const engine::Label* nonce = labelTagged(sheet(table), Game::kTagRevealNonce);
  const engine::Label* caption = nullptr;
  for (const engine::Node* child : sheet(table)->getChildren())
    if (const auto* label = dynamic_cast<const engine::Label*>(child);
        label != nullptr && getLabelAppStrID(label) == TEXT_DEAL_SEED)
      caption = label;
  ASSERT_NE(caption, nullptr);
  const engine::Rect seedBox = testsupport::worldBox(seed);
  const engine::Rect captionBox = testsupport::worldBox(caption);
  EXPECT_GE(seedBox.getMinX(), captionBox.getMaxX() - 0.5f);
  EXPECT_NEAR(seedBox.getMinY(), captionBox.getMinY(), captionBox.size.height * 0.25f);
  EXPECT_LE(testsupport::worldBox(nonce).getMaxY(), std::min(seedBox.getMinY(), captionBox.getMinY()) + 0.5f);
  EXPECT_TRUE(screenshot("table_reveal_" + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Screens, CommitmentFits, testing::ValuesIn(fitCases()),
                         [](const testing::TestParamInfo<FitCase>& param) { return param.param.name; });

}  // namespace
