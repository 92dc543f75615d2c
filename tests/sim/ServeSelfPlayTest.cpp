// spades-sim --serve asked, through a pipe and one line at a time, for every decision of self-played games
// as the deciding seat saw it: each answer must be the choice the game made, for the reason the game gives.
// The expert's games are asked of the protocol in this process, where its search budget can be made small.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ServePositions.h"
#include "ServeProcess.h"
#include "ServeProtocol.h"
#include "game/rules/DecisionReason.h"
#include "game/rules/ExpertPlayer.h"
#include "game/rules/GameRules.h"
#include "game/rules/SelfPlay.h"

namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
using Ask = std::function<std::string(const std::string&)>;

std::string stringField(const cJSON* object, const char* name) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
  if (cJSON_IsString(item)) return item->valuestring;
  if (cJSON_IsNumber(item)) return std::to_string(item->valueint);
  return "(none)";
}

struct Tally {
  long long asked = 0;
  long long expected = 0;
  int mismatches = 0;
};

// Plays the game and asks every one of its decisions; each answer that differs from the game's choice, its
// reason or its sentence, or that has an expected score where the expert did not search (or none where it
// did), is reported. Stops after five mismatches in all.
void askEveryDecision(unsigned seed, int difficulty, const Ask& ask, Tally& tally) {
  std::string transcript;
  const SelfPlaySummary game = SelfPlay::playGame(seed, difficulty, &transcript, {}, SelfPlay::Reasons::Shown);
  ASSERT_TRUE(game.finished) << seed;
  // Four bids and 52 cards a round, whoever holds the bottom seat.
  tally.expected += 56LL * game.rounds;
  for (const ServeDecision& d : decisionsOfTranscript(transcript, difficulty)) {
    if (tally.mismatches >= 5) return;
    ++tally.asked;
    const std::string request = d.position.json();
    const std::string line = ask(request);
    Json answer(cJSON_Parse(line.c_str()), &cJSON_Delete);
    ASSERT_TRUE(answer) << "no JSON answer to " << request << ": " << line;
    const bool bid = d.position.decision == "bid";
    const std::string choice = stringField(answer.get(), bid ? "bid" : "card");
    const std::string reason = stringField(answer.get(), "reason");
    const std::string sentence = stringField(answer.get(), "sentence");
    const auto known = reasonFromKey(reason);
    const bool searched = known == DecisionReason::ExpertBid || known == DecisionReason::ExpertCard;
    const bool scored = cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(answer.get(), "expected_score"));
    const bool ok = stringField(answer.get(), "id") == std::to_string(d.position.id) && choice == d.choice &&
                    known.has_value() && isBidReason(*known) == bid && sentence == reasonSentence(*known) &&
                    reason == d.reason && scored == searched;
    if (!ok) {
      ++tally.mismatches;
      ADD_FAILURE() << "seed " << seed << ": the game chose " << d.choice << " (" << d.reason << ")\n"
                    << request << "\n"
                    << line;
    }
  }
}

TEST(ServeSelfPlay, AnswersEveryDecisionOfFiftyGamesAsTheGameChose) {
  ServeProcess server;
  ASSERT_TRUE(server.started());
  Tally tally;
  for (unsigned seed = 1; seed <= 50 && tally.mismatches < 5; ++seed)
    askEveryDecision(
        seed, static_cast<int>(seed % 3), [&](const std::string& line) { return server.ask(line); }, tally);
  EXPECT_EQ(tally.asked, tally.expected);
}

TEST(ServeSelfPlay, AnswersEveryExpertDecisionOfAFewGamesAsTheGameChose) {
  // Few samples: the choices then hang most on the deals drawn, so a request that seeded the expert's
  // generator otherwise than the game would show at once.
  expert::setBudget(expert::Budget{4, 6, 3});
  Tally tally;
  // Each request must set up the expert by itself: what the game or another caller left on this thread is
  // moved away before every answer.
  const Ask fresh = [](const std::string& line) {
    expert::setGameSeed(0x5EED);
    GameRules::seatLevels = {2, 2, 2, 2};
    return ServeProtocol::answer(line);
  };
  for (unsigned seed : {1u, 2u, 7u}) askEveryDecision(seed, 3, fresh, tally);
  GameRules::seatLevels = {-1, -1, -1, -1};
  expert::setBudget(expert::Budget{});
  EXPECT_EQ(tally.asked, tally.expected);
}

}  // namespace
