// spades-service-load: simulated devices against a running broker and spades-service. Every device searches,
// plays a short scripted match (the dealer sends a deal, the other answers with one move, both report) and
// searches again until the wanted number of matches has started. The tool keeps its own ledger of every match
// from both devices' documents and, at the end, checks each device's rating from the service against it: a
// change lost or counted twice shows as a difference. Prints the pairing times (search sent to match document
// received) and exits non-zero when any rating differs.
#include <mosquitto.h>

#include <cjson/cJSON.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/rules/OnlineRating.h"
#include "service/Store.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns one top-level field as text: a string as it stands, a number as its integer value, so
// 1512 becomes "1512". Unparsable JSON, a missing field or another type gives an empty string, as
// the cJSON calls accept a null document.
std::string member(const std::string& json, const char* name) {
  cJSON* doc = cJSON_Parse(json.c_str());
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(doc, name);
  std::string value;
  if (cJSON_IsString(item)) value = item->valuestring;
  if (cJSON_IsNumber(item)) value = std::to_string(item->valueint);
  cJSON_Delete(doc);
  return value;
}

// Filled from two sides: each device's match document adds its own id, its wait and the rating it
// was told for its opponent. A rating stays -1 until the opposite device's document has come.
struct LedgerMatch {
  std::string dealer;
  std::string other;
  int dealerRating = -1;  // as the other device was told
  int otherRating = -1;   // as the dealer was told
  // Reaches 2 when dealer and other have both reported, which is what allReported waits for.
  int reports = 0;
  std::vector<double> waitsMs;  // each device's wait from its search to its match document
};

class Load;

// The user data of its mosquitto client, through which the C callbacks find their device and the
// shared Load. The address must therefore stay the same while the client lives, which is why main
// holds each one by unique_ptr.
struct SimDevice {
  Load* load = nullptr;
  int index = 0;
  std::string id;
  mosquitto* client = nullptr;
  Clock::time_point searchSent;
  // Taken from the "opponent" document and copied into the ledger when the match document arrives,
  // so the ledger relies on the opponent document coming first.
  int opponentRating = -1;
  // Empty from a new search until its match document; onMessage uses it to tell this match's
  // messages from those of an earlier one.
  std::string match;
  // The topic for this device's moves, as named by the match document.
  std::string send;
  bool dealer = false;
  bool subscribed = false;
  // Stays -1 until an account document arrives; waitForAccounts takes any value from 0 up as an
  // answer.
  int accountRating = -1;
};

// Runs the script and keeps the ledger, called from every device's network thread and from the
// main thread. mutex_ guards the ledger, the counters and the retry list. It is not recursive and
// is released before anything is published, so search, report and retrySearches, which lock for
// themselves, must be called without it.
class Load {
 public:
  Load(int devices, int matches, std::chrono::milliseconds matchTime)
      : devices_(devices), wanted_(matches), matchTime_(matchTime) {}

  // Searching waits for the subscription, so the service's answers find a subscriber. A reconnect
  // brings another acknowledgement, and the flag keeps it from starting a second search. With 200
  // devices and a match time of 1000 ms, device 50 starts after 250 ms; with a match time of 0 all
  // start at once.
  void onSubscribed(SimDevice& d) {
    {
      std::lock_guard lock(mutex_);
      if (d.subscribed) return;
      d.subscribed = true;
    }
    // The first searches spread over one match's length, as devices that do not all start at the same
    // instant; otherwise the first pairings measure one burst of every device at once.
    std::this_thread::sleep_for(matchTime_ * d.index / devices_);
    search(d);
  }

  // One device's whole script, driven by topic: the opponent's rating, then the match document,
  // then the moves. The dealer deals as soon as it has the match document; the other device
  // answers the deal and reports; the dealer reports when the answer arrives.
  void onMessage(SimDevice& d, const std::string& topic, const std::string& payload) {
    const std::string down = "spades/down/" + d.id + "/";
    if (topic == down + "opponent") {
      d.opponentRating = std::stoi(member(payload, "rating"));
    } else if (topic == down + "match") {
      // Taken before the parsing and the lock, so that time spent waiting for other devices'
      // threads does not count as pairing time.
      const auto waited = Clock::now() - d.searchSent;
      d.match = member(payload, "match");
      d.send = member(payload, "send");
      d.dealer = member(payload, "dealer") == "1";
      {
        std::lock_guard lock(mutex_);
        // Whichever device comes first creates the entry, and the second fills in the other half.
        LedgerMatch& m = ledger_[d.match];
        m.waitsMs.push_back(std::chrono::duration<double, std::milli>(waited).count());
        (d.dealer ? m.dealer : m.other) = d.id;
        (d.dealer ? m.otherRating : m.dealerRating) = d.opponentRating;
        // Only the dealer's document counts, so that a match told to two devices is counted once.
        if (d.dealer) ++started_;
      }
      if (d.dealer) publish(d, d.send, std::string(104, '\x02'));
    } else if (topic == down + "state") {
      std::lock_guard lock(mutex_);
      // A verdict means the service lost one of this match's requests; the ledger then shows the difference.
      if (payload != "3") {
        // A device that gets a verdict is not queued again and takes no further part in the play.
        ++verdicts_;
        return;
      }
      // Payload "3" means the search ran out. The device is only noted here and searches again
      // from retrySearches, unless enough matches have started already.
      ++searchTimeouts_;
      if (started_ < wanted_) needSearch_.push_back(&d);
    } else if (topic == down + "account") {
      std::lock_guard lock(mutex_);
      d.accountRating = std::stoi(member(payload, "rating"));
      // Wakes waitForAccounts, which looks at all devices again.
      changed_.notify_all();
    } else if (topic.rfind("spades/match/" + d.match + "/" + d.id + "/", 0) == 0) {
      if (!d.dealer && payload.size() == 104) {
        // The match's length: this device's own network thread waits, the others go on.
        std::this_thread::sleep_for(matchTime_);
        // The braces make a string of four bytes with these values, not a repeated character. Its
        // length also keeps it from being taken for a deal.
        publish(d, d.send, std::string{6, 2, 1, 1});
      }
      report(d);
    }
  }

  // Devices whose search ran out search again from the main thread, outside the network callbacks.
  void retrySearches() {
    // Swapping empties the shared list in one step, so the lock is free again before search takes
    // it for each device.
    std::vector<SimDevice*> again;
    {
      std::lock_guard lock(mutex_);
      again.swap(needSearch_);
    }
    for (SimDevice* d : again) search(*d);
  }

  // Wakes on each report, and at least every 100 ms so that expired searches are repeated even
  // when nothing else happens. It returns false only after a wait that timed out with the deadline
  // passed. Devices already searching can still be paired after the wanted number is reached, and
  // those matches must be reported too.
  bool waitUntilPlayed(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    while (!(started_ >= wanted_ && allReported())) {
      if (changed_.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(100))) ==
              std::cv_status::timeout &&
          Clock::now() >= deadline)
        return false;
      // retrySearches and search lock the mutex themselves, so holding it here would block this
      // thread on itself.
      lock.unlock();
      retrySearches();
      lock.lock();
    }
    return true;
  }

  // Every device's rating by the ledger: the start rating plus the changes of its matches.
  std::map<std::string, int> expectedRatings() {
    std::lock_guard lock(mutex_);
    std::map<std::string, int> expected;
    for (const auto& [name, m] : ledger_) {
      const int dealerWin = winnerIsDealer(name) ? 1 : 0;
      // A device enters with the start rating at its first match; one without matches is absent
      // from the result, and main fills in the start rating for it.
      if (!expected.count(m.dealer)) expected[m.dealer] = Store::kStartRating;
      if (!expected.count(m.other)) expected[m.other] = Store::kStartRating;
      // Only the change is added: a told rating of 1500 that the rule turns into 1510 adds 10. The
      // ledger is sorted by match name, not by time, and sums of changes come out the same in any
      // order.
      expected[m.dealer] += onlineRatingAfterGame(dealerWin, m.dealerRating, m.otherRating) - m.dealerRating;
      expected[m.other] += onlineRatingAfterGame(1 - dealerWin, m.otherRating, m.dealerRating) - m.otherRating;
    }
    return expected;
  }

  // The condition is tested under the same lock that onMessage holds while storing a rating. False
  // means some device still had no answer at the deadline.
  bool waitForAccounts(std::vector<std::unique_ptr<SimDevice>>& devices, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [&] {
      return std::all_of(devices.begin(), devices.end(), [](const auto& d) { return d->accountRating >= 0; });
    });
  }

  // Sends with QoS 1 and not retained. The length is passed explicitly, so binary moves go out as
  // they are. Called from network threads and the main thread alike.
  void publish(SimDevice& d, const std::string& topic, const std::string& payload) {
    mosquitto_publish(d.client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, false);
  }

  // Does nothing once the wanted number of matches has started, which lets the run come to an end.
  // The time is noted before sending, so the measured wait includes the way to the broker.
  // Clearing the match name makes late messages of the last match fall through onMessage.
  void search(SimDevice& d) {
    {
      std::lock_guard lock(mutex_);
      if (started_ >= wanted_) return;
      d.searchSent = Clock::now();
      d.match.clear();
    }
    publish(d, "spades/up/" + d.id, R"({"op":"search","name":")" + d.id + "\"}");
  }

  // The service's part of a pairing: from the second device's search to its match document. The first device's
  // wait also holds the time until some other device was free to search.
  std::vector<double> pairingMs() {
    std::lock_guard lock(mutex_);
    std::vector<double> found;
    for (const auto& [name, m] : ledger_) {
      // With waits of 850 ms and 12 ms the 12 counts, as it belongs to the device that searched
      // last. A match only one device heard of is left out.
      if (m.waitsMs.size() == 2) found.push_back(std::min(m.waitsMs[0], m.waitsMs[1]));
    }
    return found;
  }
  // Both devices' waits of every match, including the time spent waiting for an opponent to turn
  // up.
  std::vector<double> searchWaitsMs() {
    std::lock_guard lock(mutex_);
    std::vector<double> found;
    for (const auto& [name, m] : ledger_) found.insert(found.end(), m.waitsMs.begin(), m.waitsMs.end());
    return found;
  }
  int started() {
    std::lock_guard lock(mutex_);
    return started_;
  }
  int verdicts() {
    std::lock_guard lock(mutex_);
    return verdicts_;
  }
  int searchTimeouts() {
    std::lock_guard lock(mutex_);
    return searchTimeouts_;
  }
  // Counts matches that at least one device was told of, so it can differ from the number started,
  // which goes by the dealers' documents.
  size_t ledgerSize() {
    std::lock_guard lock(mutex_);
    return ledger_.size();
  }

 private:
  // Half the matches go to the dealer, half to the other, by the match number.
  static bool winnerIsDealer(const std::string& match) { return (match.back() - '0') % 2 == 0; }

  // The caller holds mutex_. An empty ledger gives true, which is why waitUntilPlayed also asks
  // for the number of started matches.
  bool allReported() const {
    return std::all_of(ledger_.begin(), ledger_.end(), [](const auto& m) { return m.second.reports == 2; });
  }

  // Both devices derive the winner from the match name, so their results agree without talking to
  // each other. Each sends its own new rating, worked out from the two ratings in the ledger, and
  // then searches for the next match.
  void report(SimDevice& d) {
    int win = 0;
    int own = 0;
    int opponent = 0;
    {
      std::lock_guard lock(mutex_);
      LedgerMatch& m = ledger_[d.match];
      const bool dealerWins = winnerIsDealer(d.match);
      // True when the roles match: if the dealer loses, the dealer gets false == ... 0 and the
      // other device gets 1.
      win = d.dealer == dealerWins ? 1 : 0;
      own = d.dealer ? m.dealerRating : m.otherRating;
      opponent = d.dealer ? m.otherRating : m.dealerRating;
      // Counted before the result is published, so the main thread can see the last match as
      // reported while its message is still on the way; main pauses before asking for the
      // accounts.
      ++m.reports;
      changed_.notify_all();
    }
    publish(d, "spades/up/" + d.id,
            R"({"op":"result","match":")" + d.match + R"(","win":)" + std::to_string(win) + R"(,"rating":)" +
                std::to_string(onlineRatingAfterGame(win, own, opponent)) + "}");
    search(d);
  }

  std::mutex mutex_;
  // Signalled by reports and by account documents; both waiting methods share it and test their
  // own condition again.
  std::condition_variable changed_;
  const int devices_;
  const int wanted_;
  const std::chrono::milliseconds matchTime_;
  int started_ = 0;
  int verdicts_ = 0;
  int searchTimeouts_ = 0;
  std::map<std::string, LedgerMatch> ledger_;
  // Borrowed pointers: the devices belong to main, which keeps them until all network threads have
  // stopped.
  std::vector<SimDevice*> needSearch_;
};

// Runs again after each reconnect. The clients use clean sessions, so the broker has forgotten
// their subscriptions and they have to be made anew here.
void onConnect(mosquitto* client, void* data, int rc) {
  if (rc != 0) {
    std::fprintf(stderr, "spades-service-load: %s refused: %s\n", static_cast<SimDevice*>(data)->id.c_str(),
                 mosquitto_connack_string(rc));
    return;
  }
  const auto* d = static_cast<SimDevice*>(data);
  const std::string down = "spades/down/" + d->id + "/#";
  const std::string match = "spades/match/+/" + d->id + "/+";
  char* patterns[] = {const_cast<char*>(down.c_str()), const_cast<char*>(match.c_str())};
  // Both patterns go in one request, so one acknowledgement covers them and the first search
  // cannot start with only half of them in place.
  mosquitto_subscribe_multiple(client, nullptr, 2, patterns, 1, 0, nullptr);
}

void onSubscribe(mosquitto*, void* data, int, int, const int*) {
  auto* d = static_cast<SimDevice*>(data);
  d->load->onSubscribed(*d);
}

// Copies the payload by its length, since moves are binary and the message belongs to the library
// only for the time of the callback.
void onMessage(mosquitto*, void* data, const mosquitto_message* message) {
  auto* d = static_cast<SimDevice*>(data);
  d->load->onMessage(
      *d, message->topic,
      std::string(static_cast<const char*>(message->payload), static_cast<size_t>(std::max(0, message->payloadlen))));
}

// Takes the values by copy because it sorts them. The index is p times the count, rounded down and
// held to the last element: of 200 values, 0.99 picks index 198 and 1.0 picks 199. No values give
// 0.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"spades-service-load: simulated devices playing scripted matches through spades-service"};
  std::string address = "127.0.0.1:1883";
  std::string credentialsDir;
  int devices = 200;
  int matches = 1000;
  double seconds = 300;
  int matchMs = 0;
  app.add_option("--mqtt", address, "Broker address HOST:PORT")->capture_default_str();
  app.add_option("--credentials-dir", credentialsDir, "Directory with one credentials file per device user")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--devices", devices, "Devices, users load-0000 upwards")->check(CLI::Range(2, 9999));
  app.add_option("--matches", matches, "Matches to play")->check(CLI::PositiveNumber);
  app.add_option("--match-ms", matchMs, "How long the scripted match lasts (deal to answer)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", seconds, "Give up after this long")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  const size_t colon = address.rfind(':');
  const std::string host = address.substr(0, colon);
  const int port = std::atoi(address.substr(colon + 1).c_str());

  mosquitto_lib_init();
  Load load(devices, matches, std::chrono::milliseconds(matchMs));
  std::vector<std::unique_ptr<SimDevice>> sims;
  const auto begin = Clock::now();
  for (int i = 0; i < devices; ++i) {
    auto d = std::make_unique<SimDevice>();
    char name[32];
    // The padded name, such as load-0007, serves as client id, as name of the credentials file and
    // as the device's part of the topics.
    std::snprintf(name, sizeof name, "load-%04d", i);
    d->id = name;
    d->index = i;
    d->load = &load;
    std::ifstream in(credentialsDir + "/" + d->id);
    std::string user, password;
    if (!std::getline(in, user) || !std::getline(in, password)) {
      std::fprintf(stderr, "spades-service-load: no credentials for %s\n", name);
      return 2;
    }
    // The heap address given as user data stays valid when the unique_ptr moves into the vector
    // below.
    d->client = mosquitto_new(name, true, d.get());
    mosquitto_username_pw_set(d->client, user.c_str(), password.c_str());
    mosquitto_int_option(d->client, MOSQ_OPT_TCP_NODELAY, 1);
    // The broker sends this for the device if its connection breaks off without a disconnect. A
    // will is part of the connect request, so it has to be set before connecting.
    const std::string will = R"({"op":"gone"})";
    mosquitto_will_set(d->client, ("spades/up/" + d->id).c_str(), static_cast<int>(will.size()), will.data(), 1, false);
    mosquitto_connect_callback_set(d->client, onConnect);
    mosquitto_subscribe_callback_set(d->client, onSubscribe);
    mosquitto_message_callback_set(d->client, onMessage);
    if (mosquitto_connect(d->client, host.c_str(), port, 60) != MOSQ_ERR_SUCCESS) {
      std::fprintf(stderr, "spades-service-load: %s could not connect\n", name);
      return 1;
    }
    // Starts the client's own network thread; from here on the callbacks for this device run
    // there, at the same time as this loop.
    mosquitto_loop_start(d->client);
    sims.push_back(std::move(d));
  }

  // Counted from before the first connection, so connecting all devices uses up part of the
  // allowed time.
  const auto deadline = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const bool played = load.waitUntilPlayed(deadline);
  const double playSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
  // Let the last counts land, then ask every device's account.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (auto& d : sims) {
    // Drops any rating received earlier, so that only an answer to the request below counts.
    d->accountRating = -1;
    load.publish(*d, "spades/up/" + d->id, R"({"op":"leave"})");
    load.publish(*d, "spades/up/" + d->id, R"({"op":"account"})");
  }
  const bool answered = load.waitForAccounts(sims, Clock::now() + std::chrono::seconds(30));

  const std::map<std::string, int> expected = load.expectedRatings();
  int differ = 0;
  for (const auto& d : sims) {
    const auto found = expected.find(d->id);
    // A device that played no match must still have the start rating at the service.
    const int want = found == expected.end() ? Store::kStartRating : found->second;
    if (d->accountRating != want) {
      // Prints the first ten differences only, while the count goes on over all devices.
      if (differ < 10) std::printf("%s: service %d, ledger %d\n", d->id.c_str(), d->accountRating, want);
      ++differ;
    }
  }
  const std::vector<double> pairing = load.pairingMs();
  std::printf("devices %d, matches %zu (wanted %d) in %.1f s\n", devices, load.ledgerSize(), matches, playSeconds);
  std::printf("pairing ms (second search to match document): p50 %.2f, p99 %.2f, max %.2f over %zu pairings\n",
              percentile(pairing, 0.5), percentile(pairing, 0.99), percentile(pairing, 1.0), pairing.size());
  const std::vector<double> waits = load.searchWaitsMs();
  std::printf("search ms (any search to match document): p50 %.2f, p99 %.2f, max %.2f; %d searches ran out\n",
              percentile(waits, 0.5), percentile(waits, 0.99), percentile(waits, 1.0), load.searchTimeouts());
  std::printf("ratings: %d of %d devices differ from the ledger; %d verdicts\n", differ, devices, load.verdicts());

  // The order matters: loop_stop without force waits for the network thread to finish, which it
  // does after a disconnect, and only then may the client be destroyed.
  for (auto& d : sims) {
    mosquitto_disconnect(d->client);
    mosquitto_loop_stop(d->client, false);
    mosquitto_destroy(d->client);
  }
  mosquitto_lib_cleanup();
  if (!played) std::printf("not every match was played before the deadline\n");
  if (!answered) std::printf("not every device got its account document\n");
  // The whole chain of conditions belongs to the ?:, so 0 needs all matches played, all accounts
  // answered, no difference and no verdict.
  return played && answered && differ == 0 && load.verdicts() == 0 ? 0 : 1;
}
