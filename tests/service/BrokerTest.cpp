// spades-service on a real mosquitto with the scripts' users and ACLs, driven by MQTT 5 test devices.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "BrokerHarness.h"

namespace servicetest {
namespace {

int numberIn(const std::optional<std::string>& text, const char* name) {
  if (!text) return -100;
  cJSON* doc = cJSON_Parse(text->c_str());
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(doc, name);
  const int value = cJSON_IsNumber(item) ? item->valueint : -100;
  cJSON_Delete(doc);
  return value;
}

std::string textIn(const std::optional<std::string>& text, const char* name) {
  if (!text) return "(none)";
  cJSON* doc = cJSON_Parse(text->c_str());
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(doc, name);
  std::string value = cJSON_IsString(item) ? item->valuestring : "(none)";
  cJSON_Delete(doc);
  return value;
}

// A deal text as the dealer's table sends it: 52 value/suit pairs, codes 1 to 14, no zero byte.
std::string dealText() {
  std::string deal;
  for (int suit = 1; suit <= 4; ++suit) {
    for (int value = 2; value <= 14; ++value) {
      deal += static_cast<char>(value);
      deal += static_cast<char>(suit);
    }
  }
  return deal;
}

class OnlineService : public testing::Test {
 protected:
  void start(std::vector<std::string> extra = {}) {
    ASSERT_NE(broker_.port(), 0) << "the broker did not start";
    service_ = std::make_unique<ServiceProcess>(broker_, data_.path(), extra);
    ASSERT_TRUE(service_->ready()) << service_->log();
  }

  // Both search; a is paired first, so it deals. Returns the match document each got.
  std::pair<std::string, std::string> pairUp(Device& a, Device& b) {
    EXPECT_EQ(a.request(R"({"op":"search","name":"Ann"})"), 0);
    // b's search must reach the service after a's.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(b.request(R"({"op":"search","name":"Bob"})"), 0);
    const std::optional<std::string> am = a.takeDown("match");
    const std::optional<std::string> bm = b.takeDown("match");
    EXPECT_TRUE(am && bm);
    return {am.value_or("{}"), bm.value_or("{}")};
  }

  void report(Device& d, const std::string& match, int win, int rating) {
    ASSERT_EQ(d.request(R"({"op":"result","match":")" + match + R"(","win":)" + std::to_string(win) + R"(,"rating":)" +
                        std::to_string(rating) + "}"),
              0);
  }

  int rating(Device& d) {
    d.request(R"({"op":"account"})");
    return numberIn(d.takeDown("account"), "rating");
  }

  Broker broker_{{"spades-service", "dev-a", "dev-b", "dev-c"}};
  testsupport::TempDir data_{"service-data"};
  std::unique_ptr<ServiceProcess> service_;
};

TEST_F(OnlineService, PairedDevicesExchangeTheirTextsAndBothResultsCount) {
  start();
  Device a(broker_, "dev-a");
  Device b(broker_, "dev-b");
  ASSERT_EQ(a.connectCode(), 0);
  ASSERT_EQ(b.connectCode(), 0);
  const auto [am, bm] = pairUp(a, b);
  EXPECT_EQ(numberIn(am, "dealer"), 1);
  EXPECT_EQ(numberIn(bm, "dealer"), 0);
  EXPECT_EQ(textIn(a.takeDown("opponent"), "name"), "Bob");
  EXPECT_EQ(textIn(b.takeDown("opponent"), "name"), "Ann");

  // The deal and a move travel unchanged, each to the other device only.
  const std::string deal = dealText();
  EXPECT_EQ(a.publish(textIn(am, "send"), deal), 0);
  EXPECT_EQ(b.take(textIn(bm, "receive")), deal);
  const std::string move{5, 4, 3, 1};
  EXPECT_EQ(b.publish(textIn(bm, "send"), move), 0);
  EXPECT_EQ(a.take(textIn(am, "receive")), move);

  const std::string match = textIn(am, "match");
  report(a, match, 1, 1012);
  report(b, match, 0, 1000);
  EXPECT_EQ(numberIn(a.takeDown("account"), "rating"), 1012);
  EXPECT_EQ(numberIn(b.takeDown("account"), "rating"), 1000);
}

TEST_F(OnlineService, SearchWithoutOpponentEndsWithItsAnswer) {
  start({"--search-seconds", "1"});
  Device a(broker_, "dev-a");
  a.request(R"({"op":"search"})");
  EXPECT_EQ(a.takeDown("state", 4s), "3");
}

TEST_F(OnlineService, LastWillGivesTheOtherDeviceTheVerdict) {
  start();
  Device a(broker_, "dev-a");
  Device b(broker_, "dev-b");
  const auto [am, bm] = pairUp(a, b);
  b.dropConnection();
  EXPECT_EQ(a.takeDown("state"), "1");
  EXPECT_EQ(numberIn(a.takeDown("account"), "rating"), 1012);
  // The winner reports as after any win; nothing more is counted.
  report(a, textIn(am, "match"), 1, 1012);
  EXPECT_EQ(numberIn(a.takeDown("account"), "rating"), 1012);
}

TEST_F(OnlineService, ResultsCountOnlyWhenTheServiceCanVouchForThem) {
  start();
  Device a(broker_, "dev-a");
  Device b(broker_, "dev-b");
  // Both claim the win: nothing counted.
  std::string m = textIn(pairUp(a, b).first, "match");
  report(a, m, 1, 1012);
  report(b, m, 1, 1012);
  EXPECT_EQ(rating(a), 1000);
  EXPECT_EQ(rating(b), 1000);
  // Agreeing, but a claims more than the rule gives: the service's number is stored and sent back.
  m = textIn(pairUp(a, b).first, "match");
  report(a, m, 1, 1100);
  report(b, m, 0, 1000);
  EXPECT_EQ(numberIn(a.takeDown("account"), "rating"), 1012);
  EXPECT_EQ(rating(a), 1012);
  // Reported by one only: nothing counted while the other stays.
  m = textIn(pairUp(a, b).first, "match");
  report(b, m, 1, 1013);
  EXPECT_EQ(rating(a), 1012);
  EXPECT_EQ(rating(b), 1000);
  const std::string log = service_->log();
  EXPECT_NE(log.find("disagree"), std::string::npos) << log;
  EXPECT_NE(log.find("rating corrected: dev-a reported 1100"), std::string::npos) << log;
}

TEST_F(OnlineService, TournamentEndsWithRewardsAndDocuments) {
  start({"--tournament-seconds", "3"});
  Device a(broker_, "dev-a");
  Device b(broker_, "dev-b");
  const std::string m = textIn(pairUp(a, b).first, "match");
  report(a, m, 1, 1012);
  report(b, m, 0, 1000);
  // The tournament the result was counted in, from the document sent with it.
  std::optional<std::string> account = a.takeDown("account");
  ASSERT_TRUE(b.takeDown("account"));
  const int tournament = numberIn(account, "turnamentId");
  ASSERT_GT(tournament, 0);
  for (int i = 0; i < 40 && numberIn(account, "last_tournament_id") != tournament; ++i) {
    std::this_thread::sleep_for(200ms);
    a.request(R"({"op":"account"})");
    account = a.takeDown("account");
  }
  EXPECT_EQ(numberIn(account, "last_tournament_id"), tournament);
  EXPECT_EQ(numberIn(account, "reward"), 100);
  EXPECT_EQ(numberIn(account, "turnamentId"), tournament + 1);
  b.request(R"({"op":"account"})");
  EXPECT_EQ(numberIn(b.takeDown("account"), "reward"), 50);
  b.request(R"({"op":"last-tournament","tournament":)" + std::to_string(tournament) + "}");
  const std::optional<std::string> last = b.takeDown("last-tournament");
  ASSERT_TRUE(last);
  EXPECT_NE(last->find(R"({"id":"dev-a","name":"Ann","image":"","score":12,"place":1})"), std::string::npos) << *last;
  EXPECT_NE(last->find(R"({"id":"dev-b","name":"Bob","image":"","score":0,"place":2})"), std::string::npos) << *last;
}

TEST_F(OnlineService, SigkillAndRestartLoseNothing) {
  start();
  std::string running;
  {
    Device a(broker_, "dev-a");
    Device b(broker_, "dev-b");
    const std::string m = textIn(pairUp(a, b).first, "match");
    report(a, m, 1, 1012);
    report(b, m, 0, 1000);
    // The account documents go out after the commit, so their arrival means the change is on disk.
    ASSERT_EQ(numberIn(a.takeDown("account"), "rating"), 1012);
    ASSERT_TRUE(b.takeDown("account"));
    running = textIn(pairUp(a, b).first, "match");
    report(a, running, 1, 1012 + 12);
    // The service handles one device's requests in order: this answer means the report is committed.
    ASSERT_EQ(rating(a), 1012);
    service_->kill(SIGKILL);
  }
  start();
  Device a(broker_, "dev-a");
  Device b(broker_, "dev-b");
  EXPECT_EQ(rating(a), 1012);
  EXPECT_EQ(rating(b), 1000);
  // The match that ran at the kill still counts with its first report.
  report(b, running, 0, 1000);
  EXPECT_EQ(numberIn(a.takeDown("account"), "rating"), 1024);
  a.request(R"({"op":"leaderboard"})");
  const std::optional<std::string> board = a.takeDown("leaderboard");
  ASSERT_TRUE(board);
  EXPECT_NE(board->find(R"("id":"dev-a","name":"Ann","image":"","score":24,"place":1)"), std::string::npos) << *board;
}

TEST_F(OnlineService, BrokerRefusesADeviceActingUnderAnotherName) {
  start();
  Device a(broker_, "dev-a");
  Device b(broker_, "dev-b");
  Device c(broker_, "dev-c");
  const auto [am, bm] = pairUp(a, b);
  constexpr int kNotAuthorised = 135;
  // Requests in another device's name, and a match text claiming to come from a's opponent.
  EXPECT_EQ(c.publish("spades/up/dev-a", R"({"op":"leave"})"), kNotAuthorised);
  EXPECT_EQ(c.publish(textIn(bm, "send"), std::string{6, 2, 1, 1}), kNotAuthorised);
  EXPECT_EQ(c.publish("spades/down/dev-a/state", "1"), kNotAuthorised);
  EXPECT_FALSE(a.take(textIn(am, "receive"), 500ms));
  EXPECT_FALSE(a.takeDown("state", 200ms));
  // Reading another device's answers gets nothing.
  c.subscribe("spades/down/dev-a/#");
  c.subscribe("spades/match/+/dev-a/+");
  a.request(R"({"op":"account"})");
  EXPECT_TRUE(a.takeDown("account"));
  EXPECT_EQ(b.publish(textIn(bm, "send"), std::string{6, 2, 1, 1}), 0);
  EXPECT_TRUE(a.take(textIn(am, "receive")));
  EXPECT_FALSE(c.take("spades/down/dev-a/account", 300ms));
  EXPECT_FALSE(c.take(textIn(am, "receive"), 100ms));
  // The match still runs: a's leave never arrived, so b has no verdict.
  EXPECT_FALSE(b.takeDown("state", 200ms));
}

TEST_F(OnlineService, WrongPasswordIsRefusedAndNoPasswordIsShown) {
  start();
  Device intruder(broker_, "dev-a", std::string("not-the-password"));
  EXPECT_NE(intruder.connectCode(), 0);
  const std::string password = broker_.password("spades-service");
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(service_->commandLine().find(password), std::string::npos);
  EXPECT_EQ(service_->log().find(password), std::string::npos);
}

// The load tool's ledger against the service's ratings at a small scale: every match counted exactly once.
TEST(OnlineLoad, EveryRatingMatchesTheLedgerOfThePlayedMatches) {
  std::vector<std::string> users{"spades-service"};
  for (int i = 0; i < 12; ++i) users.push_back((i < 10 ? "load-000" : "load-00") + std::to_string(i));
  Broker broker(users);
  ASSERT_NE(broker.port(), 0);
  testsupport::TempDir data("service-load");
  ServiceProcess service(broker, data.path(), {});
  ASSERT_TRUE(service.ready());
  const std::string command = std::string(SPADES_LOAD_PATH) + " --mqtt " + broker.address() + " --credentials-dir " +
                              broker.dir() + "/credentials --devices 12 --matches 60 --seconds 60 >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(service.log().find("store error"), std::string::npos);
}

TEST(OnlineBrokerScript, StartsTheServiceAndStopsBoth) {
  Broker broker({"spades-service", "dev-a"});
  ASSERT_NE(broker.port(), 0);
  const std::string script = SPADES_BROKER_SCRIPT;
  ASSERT_EQ(std::system((script + " service " + broker.dir() + " " + SPADES_SERVICE_PATH + " >/dev/null").c_str()), 0);
  const pid_t service = std::atoi(testsupport::readFile(broker.dir() + "/service.pid").c_str());
  ASSERT_GT(service, 0);
  {
    Device a(broker, "dev-a");
    a.request(R"({"op":"account","name":"Ann"})");
    EXPECT_EQ(textIn(a.takeDown("account"), "name"), "Ann");
  }
  ASSERT_EQ(std::system((script + " stop " + broker.dir()).c_str()), 0);
  EXPECT_NE(kill(service, 0), 0);
  // The store it kept is in the broker's directory.
  EXPECT_FALSE(testsupport::readFile(broker.dir() + "/service-data/spades-service.db").empty());
}

}  // namespace
}  // namespace servicetest
