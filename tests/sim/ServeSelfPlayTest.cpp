// spades-sim --serve asked, through a pipe and one line at a time, for every decision of self-played games
// as the deciding seat saw it: each answer must be the choice the game made, for the reason the game gives.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServePositions.h"
#include "ServeProcess.h"
#include "game/rules/DecisionReason.h"
#include "game/rules/SelfPlay.h"

namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

std::string stringField(const cJSON* object, const char* name) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
  if (cJSON_IsString(item)) return item->valuestring;
  if (cJSON_IsNumber(item)) return std::to_string(item->valueint);
  return "(none)";
}

TEST(ServeSelfPlay, AnswersEveryDecisionOfFiftyGamesAsTheGameChose) {
  ServeProcess server;
  ASSERT_TRUE(server.started());
  long long asked = 0, expected = 0;
  int mismatches = 0;
  for (unsigned seed = 1; seed <= 50 && mismatches < 5; ++seed) {
    const int difficulty = static_cast<int>(seed % 3);
    std::string transcript;
    const SelfPlaySummary game = SelfPlay::playGame(seed, difficulty, &transcript, {}, SelfPlay::Reasons::Shown);
    ASSERT_TRUE(game.finished) << seed;
    // Four bids and 52 cards a round, whoever holds the bottom seat.
    expected += 56LL * game.rounds;
    for (const ServeDecision& d : decisionsOfTranscript(transcript, difficulty)) {
      ++asked;
      const std::string request = d.position.json();
      const std::string line = server.ask(request);
      Json answer(cJSON_Parse(line.c_str()), &cJSON_Delete);
      ASSERT_TRUE(answer) << "no JSON answer to " << request << ": " << line;
      const bool bid = d.position.decision == "bid";
      const std::string choice = stringField(answer.get(), bid ? "bid" : "card");
      const std::string reason = stringField(answer.get(), "reason");
      const std::string sentence = stringField(answer.get(), "sentence");
      const auto known = reasonFromKey(reason);
      const bool ok = stringField(answer.get(), "id") == std::to_string(d.position.id) && choice == d.choice &&
                      known.has_value() && isBidReason(*known) == bid && sentence == reasonSentence(*known) &&
                      reason == d.reason;
      if (!ok) {
        ++mismatches;
        ADD_FAILURE() << "seed " << seed << ": the game chose " << d.choice << " (" << d.reason << ")\n"
                      << request << "\n"
                      << line;
      }
      if (mismatches >= 5) break;
    }
  }
  EXPECT_EQ(asked, expected);
}

}  // namespace
