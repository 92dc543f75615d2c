// The desktop platform's online part against a real broker, with the test in the game service's and the
// opponent's place: the requests each platform call publishes, the documents and match texts that become
// natives on the engine thread, and the texts that must be dropped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Broker.h"
#include "SharedPlatform.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "support/ParamName.h"

namespace {

using javatest::Message;
using javatest::Peer;

// One callback as it ran: its kind and text joined into one string, and the thread it ran on,
// which deliverUntil compares with the test's own.
struct Record {
  std::string what;
  std::thread::id thread;
};

// A first deal: four hands of thirteen cards, value then suit per card.
std::string firstDeal() {
  // Goes suit by suit, so the text is 52 pairs or 104 bytes, from 2,1 up to 14,4. No byte in it is
  // zero.
  std::string deal;
  for (int suit = 1; suit <= 4; ++suit) {
    for (int value = 2; value <= 14; ++value) {
      deal.push_back(static_cast<char>(value));
      deal.push_back(static_cast<char>(suit));
    }
  }
  return deal;
}

class OnlineClient : public testing::Test {
 protected:
  // The order matters: the id exists only once the platform has started, the peer needs that id
  // for its topics, and the recorders come last so that they see this test's traffic alone.
  void SetUp() override {
    platform_ = javatest::kShared->get();
    ASSERT_NE(platform_, nullptr);
    ASSERT_TRUE(javatest::waitUntil([] { return systemGetNetworkState() >= 0; })) << "never connected";
    id_ = javatest::kShared->deviceId();
    ASSERT_FALSE(id_.empty());
    // The plus signs are MQTT wildcards for one level each. A match topic names the match, then
    // the recipient, then the sender, so this catches the device's texts in every match and to
    // every opponent, but not the texts the test publishes to the device.
    peer_ = std::make_unique<Peer>(javatest::kShared->brokerPort(), "test-service",
                                   std::vector<std::string>{"spades/up/" + id_, "spades/match/+/+/" + id_});
    ASSERT_TRUE(peer_->ready());
    // Empties the queue while no recorder is set, so a document left from an earlier test is not
    // counted in this one.
    platform_->deliverQueued();
    OnlineCallbacks callbacks;
    callbacks.onNativeStartMultiplayerGame = [this](const std::string& t) { record("start " + t); };
    callbacks.onNativeSetMultiplayerState = [this](const std::string& t) { record("text " + t); };
    callbacks.onNativeSetMultiplayerGameState = [this](int v) { record("verdict " + std::to_string(v)); };
    callbacks.onNnativeOpponentFind = [this](const std::string& t) { record("opponent " + t); };
    callbacks.onNativeAccount = [this](const std::string& t) { record("account " + t); };
    callbacks.onNativeGetCurrentTournament = [this](const std::string& t) { record("leaderboard " + t); };
    callbacks.onNativeGetLastTournament = [this](const std::string& t) { record("last " + t); };
    setOnlineCallbacks(callbacks);
  }
  void TearDown() override {
    // Every test ends outside a match; its leave has arrived before the next test listens.
    systemMultiplayerLeaveGame();
    // GoogleTest runs TearDown even after a failed assertion in SetUp, so the peer may not exist
    // yet.
    if (peer_) leaveArrived();
    // The recorders capture this fixture and must be gone before it is destroyed.
    setOnlineCallbacks({});
    peer_.reset();
  }

  void record(const std::string& what) { records_.push_back({what, std::this_thread::get_id()}); }

  // Delivers between "frames" until n natives have reached the core, or the time is up.
  std::vector<std::string> deliverUntil(size_t n) {
    // One deliverQueued may run several natives, so more than n can come back. When the time runs
    // out there is no failure here: the caller gets what came and has to judge it.
    javatest::waitUntil([this, n] {
      platform_->deliverQueued();
      return records_.size() >= n;
    });
    std::vector<std::string> out;
    for (const Record& r : records_) {
      // The test thread plays the engine thread, since it is the one calling deliverQueued. A
      // callback run straight from a network thread would show another id.
      EXPECT_EQ(r.thread, std::this_thread::get_id()) << r.what << " ran off the engine thread";
      out.push_back(r.what);
    }
    records_.clear();
    return out;
  }

  // What arrives before a marker document is all that arrived: a dropped message never comes.
  std::vector<std::string> deliverToMarker() {
    // Relies on the broker keeping the order of one publisher's messages: whatever this peer
    // published earlier reaches the device before the marker. The marker must therefore go through
    // the same peer.
    peer_->publish(down("leaderboard"), "marker");
    std::vector<std::string> got;
    // A batch may end before the marker is in, so batches are joined until the last entry is the
    // marker. With "start x" in one batch and "leaderboard marker" in the next, the result is just
    // "start x".
    javatest::waitUntil([&] {
      for (const std::string& what : deliverUntil(1)) got.push_back(what);
      return !got.empty() && got.back() == "leaderboard marker";
    });
    EXPECT_FALSE(got.empty() || got.back() != "leaderboard marker") << "the marker never came";
    if (!got.empty() && got.back() == "leaderboard marker") got.pop_back();
    return got;
  }

  void leaveArrived() {
    // Other requests met on the way to the leave are taken and thrown away, so a test must read
    // the messages it wants to check before calling this.
    javatest::waitUntil([this] {
      for (const Message& m : peer_->take(1, 0.05)) {
        if (m.payload == "{\"op\":\"leave\"}") return true;
      }
      return false;
    });
  }

  std::string down(const std::string& kind) const { return "spades/down/" + id_ + "/" + kind; }
  // The recipient stands before the sender, so this is a topic the device receives on. Another
  // match or sender gives a topic the device should ignore.
  std::string toDevice(const std::string& match, const std::string& from) const {
    return "spades/match/" + match + "/" + id_ + "/" + from;
  }
  // The two topics mirror each other: for m1 the device sends on spades/match/m1/opp/ID and
  // receives on spades/match/m1/ID/opp. A dealer of 1 means that this device deals, 0 that the
  // opponent does.
  std::string matchDocument(const std::string& match, int dealer) const {
    return "{\"match\":\"" + match + "\",\"dealer\":" + std::to_string(dealer) +
           ",\"opponent\":\"opp\",\"send\":\"spades/match/" + match + "/opp/" + id_ + "\",\"receive\":\"" +
           toDevice(match, "opp") + "\"}";
  }

  // Owned by the shared environment and used by every test of the binary; never deleted here.
  desktop::JavaPlatform* platform_ = nullptr;
  std::string id_;
  std::unique_ptr<Peer> peer_;
  std::vector<Record> records_;
};

struct RequestCase {
  const char* name;
  std::function<void()> call;
  // The payload, with NAME standing for the device's shown name.
  const char* payload;
};

const RequestCase kRequestCases[] = {
    {"Account", [] { systemMyNetworkProfileRequest(0); }, R"({"op":"account","name":"NAME"})"},
    {"Search", [] { systemStartMultiplayerGame(0); }, R"({"op":"search","name":"NAME"})"},
    {"Leaderboard", [] { systemGetCurrentTournament(0, 0); }, R"({"op":"leaderboard"})"},
    {"LastTournament", [] { systemMultiplayerGetLast(4); }, R"({"op":"last-tournament","tournament":4})"},
    {"DeleteAccount", [] { systemGamePlayDeleteAccount(); }, R"({"op":"delete-account"})"},
};

class OnlineRequests : public OnlineClient, public testing::WithParamInterface<RequestCase> {};

TEST_P(OnlineRequests, ArePublishedOnTheDevicesOwnTopicAsQos1AndNotRetained) {
  GetParam().call();
  const std::vector<Message> got = peer_->take(1);
  ASSERT_EQ(got.size(), 1u);
  std::string expected = GetParam().payload;
  // Only the account and search requests carry a name; the other payloads are compared as they
  // stand.
  const size_t name = expected.find("NAME");
  // The shown name skips the first character of the id and takes the next six: an id of x123456789
  // would give Guest_123456.
  if (name != std::string::npos) expected.replace(name, 4, "Guest_" + id_.substr(1, 6));
  EXPECT_EQ(got[0].topic, "spades/up/" + id_);
  EXPECT_EQ(got[0].payload, expected);
  EXPECT_EQ(got[0].qos, 1);
  EXPECT_FALSE(got[0].retain);
}

INSTANTIATE_TEST_SUITE_P(OnlineClient, OnlineRequests, testing::ValuesIn(kRequestCases), testsupport::ParamName());

struct DocumentCase {
  const char* name;
  const char* kind;
  const char* payload;
  // Empty: the document is dropped.
  const char* received;
};

const DocumentCase kDocumentCases[] = {
    {"Account", "account", R"({"id":"d1","name":"Zo\u00eb","rating":1017})",
     R"(account {"id":"d1","name":"Zo\u00eb","rating":1017})"},
    {"AccountInUtf8", "account", "{\"name\":\"Zo\xC3\xAB \xF0\x9F\x82\xA1\"}",
     "account {\"name\":\"Zo\xC3\xAB \xF0\x9F\x82\xA1\"}"},
    {"Opponent", "opponent", R"({"id":"opp","name":"Guest 12","rating":1000,"place":7})",
     R"(opponent {"id":"opp","name":"Guest 12","rating":1000,"place":7})"},
    {"Leaderboard", "leaderboard", R"({"entries":[]})", R"(leaderboard {"entries":[]})"},
    {"LastTournament", "last-tournament", R"({"entries":[],"tournament":4})", R"(last {"entries":[],"tournament":4})"},
    {"NoOpponentFound", "state", "3", "verdict 3"},
    {"StateNotANumber", "state", "won", ""},
    {"UnknownKind", "surprise", "{}", ""},
    {"MatchNotWhole", "match", R"({"match":"m9","dealer":1})", ""},
    {"MatchNotJson", "match", "dealer", ""},
};

class OnlineDocuments : public OnlineClient, public testing::WithParamInterface<DocumentCase> {};

TEST_P(OnlineDocuments, ReachTheirNativeUnchangedOnTheEngineThreadOrAreDropped) {
  peer_->publish(down(GetParam().kind), GetParam().payload);
  const std::vector<std::string> got = deliverToMarker();
  // The streamed got.front() is evaluated only when the check fails, and then there is at least
  // one entry to show.
  if (std::string(GetParam().received).empty()) {
    EXPECT_TRUE(got.empty()) << got.front();
  } else {
    EXPECT_EQ(got, std::vector<std::string>{GetParam().received});
  }
}

INSTANTIATE_TEST_SUITE_P(OnlineClient, OnlineDocuments, testing::ValuesIn(kDocumentCases), testsupport::ParamName());

// With dealer 0 the match document alone starts nothing. The first text from the right sender in
// the right match becomes the start, and the next one is an ordinary text. The stranger and the
// match m0 each differ from the receive topic in one level.
TEST_F(OnlineClient, TheNonDealerStartsWithItsOpponentsFirstTextAndDropsEveryOtherSender) {
  peer_->publish(down("match"), matchDocument("m1", 0));
  peer_->publish(toDevice("m1", "stranger"), "\x05\x02\x03\x01");
  peer_->publish(toDevice("m0", "opp"), "\x05\x02\x03\x01");
  peer_->publish(toDevice("m1", "opp"), firstDeal());
  peer_->publish(toDevice("m1", "opp"), "\x06\x02\x03\x0b");
  EXPECT_EQ(deliverToMarker(), (std::vector<std::string>{"start " + firstDeal(), "text \x06\x02\x03\x0b"}));

  // Each argument becomes one byte, so 11 arrives as 0x0b.
  systemMultiplayerSendState(6, 2, 3, 11);
  std::vector<Message> sent = peer_->take(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].topic, "spades/match/m1/opp/" + id_);
  // Comparing with a literal stops at a zero byte; these four have none, so the whole payload is
  // compared.
  EXPECT_EQ(sent[0].payload, "\x06\x02\x03\x0b");
  EXPECT_EQ(sent[0].qos, 1);

  systemMultiplayerLeaveGame();
  // Once the peer has seen the leave, the device has already left, so the text published next is
  // certain to come too late.
  leaveArrived();
  peer_->publish(toDevice("m1", "opp"), "\x05\x01\x02\x01");
  EXPECT_TRUE(deliverToMarker().empty()) << "a text of the match the device left reached the table";
}

// With dealer 1 the match document itself raises the start, with an empty text, because the deal
// is still to be made here. The second, equal document must not raise another start, which would
// reset a table in play.
TEST_F(OnlineClient, TheDealerStartsAtOnceSendsItsDealAsBytesAndIgnoresARepeatedMatchDocument) {
  peer_->publish(down("match"), matchDocument("m2", 1));
  peer_->publish(down("match"), matchDocument("m2", 1));
  peer_->publish(toDevice("m2", "opp"), "\x05\x02\x05\x01");
  EXPECT_EQ(deliverToMarker(), (std::vector<std::string>{"start ", "text \x05\x02\x05\x01"}));

  systemInitMultiplayerGame(firstDeal());
  std::vector<Message> sent = peer_->take(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].topic, "spades/match/m2/opp/" + id_);
  EXPECT_EQ(sent[0].payload, firstDeal());
}

// A text can overtake its document, so it is held without being shown. When the document names the
// sender, the held deal becomes the start and the stranger's text is dropped.
TEST_F(OnlineClient, TextsAheadOfTheirMatchDocumentWaitForIt) {
  peer_->publish(toDevice("m3", "opp"), firstDeal());
  peer_->publish(toDevice("m3", "stranger"), "\x05\x02\x05\x01");
  // Delivered in order, so the texts are at the device before the document.
  EXPECT_TRUE(deliverToMarker().empty());
  peer_->publish(down("match"), matchDocument("m3", 0));
  EXPECT_EQ(deliverToMarker(), std::vector<std::string>{"start " + firstDeal()});
}

// The text sent after the verdict must not appear, yet the match name has to outlive the match,
// because the result is sent afterwards.
TEST_F(OnlineClient, AVerdictEndsTheMatchAndTheResultNamesIt) {
  peer_->publish(down("match"), matchDocument("m4", 1));
  peer_->publish(down("state"), "1");
  peer_->publish(toDevice("m4", "opp"), "\x05\x02\x05\x01");
  EXPECT_EQ(deliverToMarker(), (std::vector<std::string>{"start ", "verdict 1"}));

  // The second argument becomes the rating and the third the win; the first, -1, does not appear
  // in the payload.
  systemMultiplayerSetNewRating(-1, 1017, 1);
  std::vector<Message> sent = peer_->take(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].payload, R"({"op":"result","match":"m4","rating":1017,"win":1})");
}

}  // namespace
