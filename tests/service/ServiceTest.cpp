// The service's rules on a real store with a hand-driven clock: what each request publishes and what it keeps.
#include "service/Service.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ParamName.h"
#include "support/TempFiles.h"

namespace {

// Milliseconds on a clock that moves only when a test changes now_. A search runs out long before
// a tournament does, so a test can pass the search time without ending a tournament.
constexpr long long kStart = 1'000'000;
constexpr long long kSearchMs = 5'000;
constexpr long long kTournamentMs = 60'000;

// One JSON document read back for checks; members missing from it read as -1 or "".
class Doc {
 public:
  // Text that does not parse leaves json_ null. The cJSON lookups accept that, so a Doc made from
  // "(none)" reads as -1 and "" and fails the checks without crashing.
  explicit Doc(const std::string& text) : json_(cJSON_Parse(text.c_str())) {}
  ~Doc() { cJSON_Delete(json_); }
  // The destructor frees the tree, so a copy would free it twice.
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  bool valid() const { return json_ != nullptr; }
  int number(const char* name) const {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(json_, name);
    return cJSON_IsNumber(item) ? item->valueint : -1;
  }
  std::string text(const char* name) const {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(json_, name);
    return cJSON_IsString(item) ? item->valuestring : "";
  }
  // "id:score:place" per entry of the first array, in order.
  std::vector<std::string> entries() const {
    std::vector<std::string> found;
    // Takes the first member of the document whatever its name, so the list has to come first in
    // the JSON.
    const cJSON* array = json_ == nullptr ? nullptr : json_->child;
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, array) {
      const cJSON* id = cJSON_GetObjectItemCaseSensitive(entry, "id");
      // Each entry must have id, score and place; there is no null check here. An entry becomes,
      // for example, "dev-c:24:1".
      found.push_back(std::string(id->valuestring) + ":" +
                      std::to_string(cJSON_GetObjectItemCaseSensitive(entry, "score")->valueint) + ":" +
                      std::to_string(cJSON_GetObjectItemCaseSensitive(entry, "place")->valueint));
    }
    return found;
  }

 private:
  cJSON* json_;
};

// Each test gets a new directory, store and service. Requests go straight into the service as
// topic and payload, without a broker, and the returned messages are what it would publish.
class ServiceRules : public testing::Test {
 protected:
  void SetUp() override { open(); }

  void open() {
    // The service was built on *store_, so it goes before the store, and both go before the file
    // is opened again. On the first call both are null and the resets do nothing.
    service_.reset();
    store_.reset();
    std::string error;
    store_ = Store::open(dir_.file("service.db"), &error);
    ASSERT_NE(store_, nullptr) << error;
    // The log lines are kept in log_, where logged() searches them. They stay there when open()
    // runs again.
    service_ = std::make_unique<Service>(*store_, ServiceOptions{kSearchMs, kTournamentMs},
                                         [this](const std::string& line) { log_.push_back(line); });
  }

  std::vector<Outgoing> send(const std::string& id, const std::string& payload) {
    // The sender is known by the topic alone, and the time is now_, so requests without a change
    // of now_ in between happen at the same instant.
    return service_->handle("spades/up/" + id, payload, now_);
  }

  // The payload published on spades/down/<id>/<kind>, or "(none)".
  static std::string to(const std::vector<Outgoing>& out, const std::string& id, const std::string& kind) {
    for (const Outgoing& o : out) {
      if (o.topic == "spades/down/" + id + "/" + kind) return o.payload;
    }
    // Not valid JSON on purpose of the checks: a Doc built from it has valid() false.
    return "(none)";
  }

  int rating(const std::string& id) {
    // Asks as a device would, so the value comes from the published account document and not from
    // a look into the store.
    const Doc doc(to(send(id, R"({"op":"account"})"), id, "account"));
    return doc.number("rating");
  }

  // Pairs a (dealer) with b and returns the match name.
  std::string pair(const std::string& a, const std::string& b) {
    // The first search must find nobody waiting, or a would be paired at once with a device left
    // over from an earlier step. For dev-a the payload reads {"op":"search","name":"Player
    // dev-a"}.
    EXPECT_TRUE(send(a, R"({"op":"search","name":"Player )" + a + "\"}").empty());
    const std::vector<Outgoing> out = send(b, R"({"op":"search","name":"Player )" + b + "\"}");
    // The second search returns the messages for both devices. If no pairing took place, the match
    // name is "".
    const Doc match(to(out, b, "match"));
    return match.text("match");
  }

  // The service's answer is dropped. Callers that pass rating 0 rely on the service storing its
  // own number; they care about who won.
  void report(const std::string& id, const std::string& match, int win, int rating) {
    send(id, R"({"op":"result","match":")" + match + R"(","win":)" + std::to_string(win) + R"(,"rating":)" +
                 std::to_string(rating) + "}");
  }

  bool logged(const std::string& part) const {
    // Searches every line since the test began, so a check that something was not logged covers
    // all earlier steps as well.
    for (const std::string& line : log_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Members are destroyed in reverse order: the service before the store it uses, and the store
  // before the directory with its file.
  testsupport::TempDir dir_{"service-rules"};
  std::unique_ptr<Store> store_;
  std::unique_ptr<Service> service_;
  std::vector<std::string> log_;
  long long now_ = kStart;
};

TEST_F(ServiceRules, NewAccountDocumentHasEveryField) {
  const Doc doc(to(send("dev-a", R"({"op":"account","name":"Guest 1"})"), "dev-a", "account"));
  ASSERT_TRUE(doc.valid());
  EXPECT_EQ(doc.text("id"), "dev-a");
  EXPECT_EQ(doc.text("name"), "Guest 1");
  EXPECT_EQ(doc.number("rating"), Store::kStartRating);
  // The only account in a new store, so it has first place, and the first tournament is running.
  EXPECT_EQ(doc.number("place"), 1);
  EXPECT_EQ(doc.number("turnamentId"), 1);
  EXPECT_EQ(doc.number("last_tournament_id"), -1);
  EXPECT_EQ(doc.number("reward"), 0);
}

TEST_F(ServiceRules, PairingTellsEachDeviceItsOpponentSideAndTopics) {
  send("dev-a", R"({"op":"search","name":"Ann"})");
  // The second search makes the pair, so its result holds the documents for both devices.
  const std::vector<Outgoing> out = send("dev-b", R"({"op":"search","name":"Ann"})");
  const Doc aMatch(to(out, "dev-a", "match"));
  const Doc bMatch(to(out, "dev-b", "match"));
  EXPECT_EQ(aMatch.number("dealer"), 1);
  EXPECT_EQ(bMatch.number("dealer"), 0);
  EXPECT_EQ(aMatch.text("match"), bMatch.text("match"));
  EXPECT_EQ(aMatch.text("send"), bMatch.text("receive"));
  // The receiver's id comes before the sender's, so what dev-a sends ends in /dev-b/dev-a, and the
  // same text is dev-b's receive topic.
  EXPECT_EQ(aMatch.text("send"), "spades/match/" + aMatch.text("match") + "/dev-b/dev-a");
  EXPECT_EQ(aMatch.text("opponent"), "dev-b");
  // Equal names stay two players.
  const Doc aOpponent(to(out, "dev-a", "opponent"));
  EXPECT_EQ(aOpponent.text("id"), "dev-b");
  EXPECT_EQ(aOpponent.text("name"), "Ann");
  EXPECT_EQ(aOpponent.number("rating"), Store::kStartRating);
  // The non-dealer is told first.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1].topic, "spades/down/dev-b/match");
}

TEST_F(ServiceRules, RepeatedSearchKeepsOnePlaceAndNeverPairsWithItself) {
  EXPECT_TRUE(send("dev-a", R"({"op":"search"})").empty());
  EXPECT_TRUE(send("dev-a", R"({"op":"search"})").empty());
  const std::vector<Outgoing> out = send("dev-b", R"({"op":"search"})");
  // If the second search had given dev-a another place in the queue, that place would be left over
  // here and dev-c would be paired with it below.
  EXPECT_NE(to(out, "dev-b", "match"), "(none)");
  // Nobody waits any more: a third device waits alone.
  EXPECT_TRUE(send("dev-c", R"({"op":"search"})").empty());
}

TEST_F(ServiceRules, SearchWithoutOpponentEndsAfterTheSearchTime) {
  send("dev-a", R"({"op":"search"})");
  // One millisecond short of the limit: at 1,004,999 the search still runs, and at 1,005,000 it
  // ends.
  now_ += kSearchMs - 1;
  EXPECT_TRUE(service_->tick(now_).empty());
  now_ += 1;
  const std::vector<Outgoing> out = service_->tick(now_);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (Outgoing{"spades/down/dev-a/state", "3"}));
  // No longer waiting: the next searcher is not paired with it.
  EXPECT_TRUE(send("dev-b", R"({"op":"search"})").empty());
}

TEST_F(ServiceRules, LeavingASearchRemovesTheDevice) {
  send("dev-a", R"({"op":"search"})");
  EXPECT_TRUE(send("dev-a", R"({"op":"leave"})").empty());
  EXPECT_TRUE(send("dev-b", R"({"op":"search"})").empty());
  now_ += kSearchMs;
  // dev-b searched at the same instant and runs out in this tick too, so only dev-a's message is
  // checked, not that the result is empty.
  EXPECT_EQ(to(service_->tick(now_), "dev-a", "state"), "(none)");
}

// How a match ends, and what each player's rating is afterwards. Both start at 1000, so a win brings 12 and a
// loss costs nothing; a counted draw changes nothing.
struct EndingCase {
  const char* name;
  std::vector<std::string> steps;  // "a:result:win:rating", "b:leave", "a:gone"
  int ratingA;
  int ratingB;
  const char* verdictTo;  // who gets state 1, or ""
  const char* logPart;    // a log line expected, or ""
};

// The order of steps matters. In LeavingAfterReportingIsNoVerdict a's reported loss stands when it
// leaves, and b's later win completes the result, so b gets 12 and nobody is sent state 1. In
// LostAfterTheOtherReportedDecidesWithoutTellingIt a reported a loss with 1000, then b is gone: a
// is given the win, its rating becomes 1012, and that shows as a correction in the log, not as a
// state message.
const EndingCase kEndingCases[] = {
    {"BothReportAgreeingResults", {"a:result:1:1012", "b:result:0:1000"}, 1012, 1000, "", ""},
    {"BothReportADraw", {"a:result:0:1000", "b:result:0:1000"}, 1000, 1000, "", ""},
    {"OneReportCountsNothing", {"a:result:1:1012"}, 1000, 1000, "", ""},
    {"BothClaimAWin", {"a:result:1:1012", "b:result:1:1012"}, 1000, 1000, "", "disagree"},
    {"WrongRatingIsCorrected", {"a:result:1:1500", "b:result:0:1000"}, 1012, 1000, "", "rating corrected: dev-a"},
    {"LastWillGivesTheOtherTheWin", {"b:gone"}, 1012, 1000, "a", ""},
    {"LeavingWithoutResultGivesTheOtherTheWin", {"a:leave"}, 1000, 1012, "b", ""},
    {"VerdictWinnerReportLaterChangesNothing", {"b:gone", "a:result:1:1012"}, 1012, 1000, "a", ""},
    {"VerdictWinnerReportWithWrongRating", {"b:gone", "a:result:1:1013"}, 1012, 1000, "a", "rating corrected"},
    {"LeaverReportingItsLossLaterIsNotCorrected", {"a:leave", "a:result:0:1000"}, 1000, 1012, "b", ""},
    {"LeavingAfterReportingIsNoVerdict", {"a:result:0:1000", "a:leave", "b:result:1:1012"}, 1000, 1012, "", ""},
    {"LostAfterTheOtherReportedDecidesWithoutTellingIt",
     {"a:result:0:1000", "b:gone"},
     1012,
     1000,
     "",
     "rating corrected: dev-a reported 1000"},
    {"RepeatedReportsCountOnce",
     {"a:result:1:1012", "b:result:0:1000", "a:result:1:1012", "b:result:0:1000"},
     1012,
     1000,
     "",
     ""},
    {"SearchingAgainGivesTheMatchUp", {"a:search"}, 1000, 1012, "b", ""},
};

// Joins the fixture to the table, so each case runs on its own empty store.
class MatchEnding : public ServiceRules, public testing::WithParamInterface<EndingCase> {};

TEST_P(MatchEnding, CountsWhatTheServiceCanVouchFor) {
  const EndingCase& c = GetParam();
  const std::string match = pair("dev-a", "dev-b");
  ASSERT_FALSE(match.empty());
  std::string verdictTo;
  for (const std::string& step : c.steps) {
    const std::string id = step[0] == 'a' ? "dev-a" : "dev-b";
    // Drops the device letter and the colon: "a:result:1:1012" leaves "result:1:1012".
    const std::string rest = step.substr(2);
    std::vector<Outgoing> out;
    if (rest.rfind("result:", 0) == 0) {
      // "result:" has 7 characters, so the win digit is at 7 and the rating starts at 9, after the
      // next colon. That makes win 1 and rating 1012 in the example.
      const int win = rest[7] - '0';
      out = send(id, R"({"op":"result","match":")" + match + R"(","win":)" + std::to_string(win) + R"(,"rating":)" +
                         rest.substr(9) + "}");
    } else {
      // Any other step is the op itself: "b:gone" sends {"op":"gone"}, the same payload a lost
      // device's will carries.
      out = send(id, R"({"op":")" + rest + R"("})");
    }
    for (const char* who : {"a", "b"}) {
      // Letters are added after each step, so a verdict sent twice would read "aa" and fail the
      // comparison, as would one sent to the wrong player.
      if (to(out, std::string("dev-") + who, "state") == "1") verdictTo += who;
    }
  }
  // Read only after all steps, so the account requests cannot come between them.
  EXPECT_EQ(rating("dev-a"), c.ratingA);
  EXPECT_EQ(rating("dev-b"), c.ratingB);
  EXPECT_EQ(verdictTo, c.verdictTo);
  if (*c.logPart != '\0') {
    EXPECT_TRUE(logged(c.logPart)) << c.logPart;
  } else {
    // A right report is never called wrong.
    EXPECT_FALSE(logged("rating corrected"));
  }
  EXPECT_FALSE(logged("store error"));
}

INSTANTIATE_TEST_SUITE_P(Service, MatchEnding, testing::ValuesIn(kEndingCases), testsupport::ParamName());

TEST_F(ServiceRules, RatingsUseThePairingRatingsOfBothPlayers) {
  // dev-a climbs to 1024 by beating two fresh players; then dev-c (1000) beats dev-a: d = 24, i = 0, 13 points.
  for (const char* other : {"dev-x", "dev-y"}) {
    const std::string m = pair("dev-a", other);
    // Rating 0 is wrong for both players, but the service stores its own numbers: 1000 + 12 + 12 =
    // 1024 after two wins.
    report("dev-a", m, 1, 0);
    report(other, m, 0, 0);
  }
  ASSERT_EQ(rating("dev-a"), 1024);
  const std::string m = pair("dev-a", "dev-c");
  // The expected gain is 13 here, against 12 between equal players, so 1013 is the right report.
  // The loser keeps 1024.
  report("dev-c", m, 1, 1013);
  report("dev-a", m, 0, 1024);
  EXPECT_EQ(rating("dev-c"), 1013);
  EXPECT_EQ(rating("dev-a"), 1024);
  // The zero ratings reported above may be logged as corrections, so these checks name the exact
  // lines that must be missing.
  EXPECT_FALSE(logged("rating corrected: dev-c"));
  EXPECT_FALSE(logged("rating corrected: dev-a reported 1024"));
}

TEST_F(ServiceRules, ResultFromAnOutsiderOrForAnUnknownMatchIsIgnored) {
  const std::string m = pair("dev-a", "dev-b");
  // dev-c is no player of this match, and the next report comes from a real player but names a
  // match that does not exist.
  report("dev-c", m, 0, 1000);
  report("dev-a", "m999", 1, 1012);
  // This is the one report that fits. Had dev-a's claim been taken for this match, both would
  // agree and dev-a would stand at 1012.
  report("dev-b", m, 0, 1000);
  EXPECT_EQ(rating("dev-a"), 1000);
  EXPECT_EQ(rating("dev-b"), 1000);
  EXPECT_TRUE(logged("did not play"));
}

TEST_F(ServiceRules, MalformedRequestsChangeNothing) {
  const std::string m = pair("dev-a", "dev-b");
  // Besides texts that are no request at all, these cover an op of the wrong type, a win other
  // than 0 or 1, a rating that is fractional or too large, malformed match names, a win sent as
  // text and an unknown op.
  const char* payloads[] = {
      "",
      "not json",
      "[]",
      R"({"op":5})",
      R"({"op":"result","match":")"
      "m1"
      R"(","win":2,"rating":1012})",
      R"({"op":"result","match":"m1","win":1,"rating":1012.5})",
      R"({"op":"result","match":"m1","win":1,"rating":1e40})",
      R"({"op":"result","match":"1","win":1,"rating":1012})",
      R"({"op":"result","match":"m1x","win":1,"rating":1012})",
      R"({"op":"result","match":"m1","win":"1","rating":1012})",
      R"({"op":"dance"})",
  };
  for (const char* payload : payloads) {
    // An empty result shows that no answer was sent; the reports at the end show that the match
    // was left alone.
    EXPECT_TRUE(send("dev-a", payload).empty()) << payload;
  }
  // A 70-byte name is merely cut, as NamesAreCleanedAndCut shows, but a request this long gets no
  // answer.
  EXPECT_TRUE(send("dev-a", R"({"op":"account","name":")" + std::string(5000, 'x') + "\"}").empty());
  // Here the payload is good and the topic is not: a level too many, an empty id, a wildcard
  // character in the id, and the direction meant for answers.
  EXPECT_TRUE(service_->handle("spades/up/dev-a/extra", R"({"op":"account"})", now_).empty());
  EXPECT_TRUE(service_->handle("spades/up/", R"({"op":"account"})", now_).empty());
  EXPECT_TRUE(service_->handle("spades/up/dev+a", R"({"op":"account"})", now_).empty());
  EXPECT_TRUE(service_->handle("spades/down/dev-a", R"({"op":"account"})", now_).empty());
  // The match is still open: b's later report with a's proper one counts.
  report("dev-a", m, 1, 1012);
  report("dev-b", m, 0, 1000);
  EXPECT_EQ(rating("dev-a"), 1012);
}

TEST_F(ServiceRules, NamesAreCleanedAndCut) {
  struct NameCase {
    std::string sent;
    std::string stored;
  };
  // Valid UTF-8 stays, while control characters, an unfinished sequence and an overlong one are
  // dropped. The limit is 64 bytes, not characters: 63 x and a two-byte letter make 65, so the
  // whole letter goes and 63 bytes remain. The literal with \x01 is split because b is a hex digit
  // and would become part of the escape.
  const NameCase cases[] = {
      {"Zo\xc3\xab", "Zo\xc3\xab"},
      {"a\x01"
       "b",
       "ab"},
      {"bad\xc3", "bad"},
      {"over\xc0\xaflong", "overlong"},
      {std::string(70, 'x'), std::string(64, 'x')},
      {std::string(63, 'x') + "\xc3\xab", std::string(63, 'x')},
  };
  for (const NameCase& c : cases) {
    // Building the request with cJSON escapes the control character properly, so the cleaning is
    // tested and not the JSON parser.
    cJSON* request = cJSON_CreateObject();
    cJSON_AddStringToObject(request, "op", "account");
    cJSON_AddStringToObject(request, "name", c.sent.c_str());
    char* text = cJSON_PrintUnformatted(request);
    // All cases use dev-a, so each name must also replace the one before it.
    const Doc doc(to(send("dev-a", text), "dev-a", "account"));
    cJSON_free(text);
    cJSON_Delete(request);
    EXPECT_EQ(doc.text("name"), c.stored);
  }
}

TEST_F(ServiceRules, PlaceFollowsRating) {
  const std::string m = pair("dev-a", "dev-b");
  // The first searcher loses, so places given by order of arrival would come out the other way
  // round.
  report("dev-a", m, 0, 1000);
  report("dev-b", m, 1, 1012);
  EXPECT_EQ(Doc(to(send("dev-b", R"({"op":"account"})"), "dev-b", "account")).number("place"), 1);
  EXPECT_EQ(Doc(to(send("dev-a", R"({"op":"account"})"), "dev-a", "account")).number("place"), 2);
}

TEST_F(ServiceRules, TournamentEndsWithRewardsAndDocuments) {
  // Four players: c beats d twice, a beats b once; scores c 24, a 12, b 0, d 0 (b made first, so ahead of d).
  auto play = [&](const char* winner, const char* loser) {
    const std::string m = pair(winner, loser);
    // The ratings are sent as 0 because only the winner matters here; the service works out the
    // points itself.
    report(winner, m, 1, 0);
    report(loser, m, 0, 0);
  };
  play("dev-a", "dev-b");
  play("dev-c", "dev-d");
  play("dev-c", "dev-d");
  const std::string board = to(send("dev-d", R"({"op":"leaderboard"})"), "dev-d", "leaderboard");
  EXPECT_NE(board.find(R"({"id":"dev-c","name":"Player dev-c","image":"","score":24,"place":1})"), std::string::npos)
      << board;
  // Kept to compare with the final standings after the tournament has ended.
  const Doc current(board);
  EXPECT_EQ(current.entries(), (std::vector<std::string>{"dev-c:24:1", "dev-a:12:2", "dev-b:0:3", "dev-d:0:4"}));
  EXPECT_EQ(current.number("tournament"), 1);

  now_ += kTournamentMs;
  // This tick ends tournament 1 and opens tournament 2. Without it the account documents would
  // still show the running one.
  service_->tick(now_);
  const Doc a(to(send("dev-a", R"({"op":"account"})"), "dev-a", "account"));
  EXPECT_EQ(a.number("reward"), 50);
  EXPECT_EQ(a.number("last_tournament_id"), 1);
  EXPECT_EQ(a.number("turnamentId"), 2);
  // Rewards by place, in step with ids. dev-b and dev-d both have 0 points but hold different
  // places, so one gets 25 and the other nothing.
  const int rewards[] = {100, 50, 25, 0};
  const char* ids[] = {"dev-c", "dev-a", "dev-b", "dev-d"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Doc(to(send(ids[i], R"({"op":"account"})"), ids[i], "account")).number("reward"), rewards[i]) << ids[i];
  }
  const Doc last(to(send("dev-a", R"({"op":"last-tournament","tournament":1})"), "dev-a", "last-tournament"));
  EXPECT_EQ(last.entries(), current.entries());
  EXPECT_EQ(last.number("tournament"), 1);
  // The new tournament starts empty; its results count there.
  EXPECT_TRUE(Doc(to(send("dev-a", R"({"op":"leaderboard"})"), "dev-a", "leaderboard")).entries().empty());
  // Scores start again from zero but ratings carry over: dev-b still has 1000 and dev-a 1012, so
  // this win brings 13.
  play("dev-b", "dev-a");
  EXPECT_EQ(Doc(to(send("dev-a", R"({"op":"leaderboard"})"), "dev-a", "leaderboard")).entries(),
            (std::vector<std::string>{"dev-b:13:1", "dev-a:0:2"}));  // 1000 beats 1012: 13
  // Asking for an unfinished or unknown tournament gives the last finished one.
  EXPECT_EQ(Doc(to(send("dev-a", R"({"op":"last-tournament","tournament":2})"), "dev-a", "last-tournament"))
                .number("tournament"),
            1);
  // The next end replaces last tournament's rewards in the account documents.
  now_ += kTournamentMs;
  service_->tick(now_);
  // dev-a came second of two in tournament 2, so it gets 50 again. dev-c did not play in it, and
  // its earlier 100 gives way to 0.
  EXPECT_EQ(Doc(to(send("dev-a", R"({"op":"account"})"), "dev-a", "account")).number("reward"), 50);
  EXPECT_EQ(Doc(to(send("dev-c", R"({"op":"account"})"), "dev-c", "account")).number("reward"), 0);
}

TEST_F(ServiceRules, LastTournamentBeforeAnyEndIsEmpty) {
  const Doc last(to(send("dev-a", R"({"op":"last-tournament","tournament":-1})"), "dev-a", "last-tournament"));
  // Needed before the next check, because entries() is also empty for text that does not parse.
  ASSERT_TRUE(last.valid());
  EXPECT_TRUE(last.entries().empty());
  EXPECT_EQ(last.number("tournament"), -1);
}

TEST_F(ServiceRules, LeaderboardShowsTheTopTenAndTheAskersNeighbours) {
  // p00..p14 each win once against a throwaway: every score 12, places in order of account creation.
  for (int i = 0; i < 15; ++i) {
    // Two digits throughout, p00 to p14.
    const std::string id = "p" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    // All accounts are made before any match, which fixes the order among equal scores: p00 is 1st
    // and p14 is 15th.
    send(id, R"({"op":"account"})");
  }
  for (int i = 0; i < 15; ++i) {
    const std::string id = "p" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    // A loss costs nothing, so "loser" stays at 1000 and each win against it brings the same 12
    // points.
    const std::string m = pair(id, "loser");
    report(id, m, 1, 0);
    report("loser", m, 0, 0);
  }
  // "loser" (made after p00) scores 0 and is 16th; the neighbours 14..16 (and 17, 18 absent) are listed.
  const Doc board(to(send("loser", R"({"op":"leaderboard"})"), "loser", "leaderboard"));
  std::vector<std::string> places;
  // Keeps what follows the last colon: "loser:0:16" becomes "16".
  for (const std::string& e : board.entries()) places.push_back(e.substr(e.rfind(':') + 1));
  // 11 to 13 are missing because they are neither in the top ten nor within two places of the
  // 16th.
  EXPECT_EQ(places, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "14", "15", "16"}));
  EXPECT_EQ(board.entries().back(), "loser:0:16");
  // Placed 13th: two above and two below.
  places.clear();
  for (const std::string& e : Doc(to(send("p12", R"({"op":"leaderboard"})"), "p12", "leaderboard")).entries()) {
    places.push_back(e.substr(e.rfind(':') + 1));
  }
  // Two either side of 13 is 11 to 15, which joins the top ten without a gap or a repeated entry.
  EXPECT_EQ(places, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                                              "15"}));
  // A player in the top ten sees just the top ten.
  EXPECT_EQ(Doc(to(send("p00", R"({"op":"leaderboard"})"), "p00", "leaderboard")).entries().size(), 10u);
}

TEST_F(ServiceRules, DeletedAccountStartsAfreshAndLeavesTheBoard) {
  const std::string m = pair("dev-a", "dev-b");
  report("dev-a", m, 1, 1012);
  report("dev-b", m, 0, 1000);
  // By now dev-a has a counted win, so there are both a rating and a score to lose.
  EXPECT_EQ(to(send("dev-a", R"({"op":"delete-account"})"), "dev-a", "deleted"), "true");
  // dev-b moves up from second place to first once dev-a's entry is gone.
  EXPECT_EQ(Doc(to(send("dev-b", R"({"op":"leaderboard"})"), "dev-b", "leaderboard")).entries(),
            (std::vector<std::string>{"dev-b:0:1"}));
  // Asked last, since this request makes a new account for the same id. It starts at the start
  // rating and not at the earlier 1012.
  EXPECT_EQ(rating("dev-a"), Store::kStartRating);
}

TEST_F(ServiceRules, ReopenedStoreKeepsEverythingCounted) {
  const std::string m = pair("dev-a", "dev-b");
  report("dev-a", m, 1, 1012);
  // A second match with no report yet, so the store is closed with one match half reported and one
  // untouched.
  ASSERT_FALSE(pair("dev-c", "dev-d").empty());
  service_.reset();
  // Builds a new store and service from the same file, so whatever still counts below was read
  // back from disk. now_ does not change.
  open();
  // The running match survives too: its second report and a verdict still count.
  report("dev-b", m, 0, 1000);
  EXPECT_EQ(rating("dev-a"), 1012);
  // dev-d's will ends the unreported match, and dev-c is told that it won, which brings it the
  // usual 12 points.
  EXPECT_EQ(to(send("dev-d", R"({"op":"gone"})"), "dev-c", "state"), "1");
  EXPECT_EQ(rating("dev-c"), 1012);
}

}  // namespace
