#pragma once
// The game service's logic, without the broker: a request from a device's topic goes in, the messages to publish
// come out. Every request runs in one store transaction; nothing is published for a request whose transaction
// failed. The waiting list lives in memory only: a restart drops searches, whose devices time out on their own.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Store.h"

struct ServiceOptions {
  long long searchMs = 30'000;
  long long tournamentMs = 7LL * 24 * 3600 * 1000;
};

struct Outgoing {
  std::string topic;
  std::string payload;
  bool operator==(const Outgoing&) const = default;
};

class Service {
 public:
  using Log = std::function<void(const std::string&)>;

  // The verdict and search answers sent on a device's "state" topic.
  static constexpr int kStateWon = 1;
  static constexpr int kStateNoOpponent = 3;

  Service(Store& store, ServiceOptions options, Log log);

  // A message the broker delivered on spades/up/<id>.
  std::vector<Outgoing> handle(std::string_view topic, std::string_view payload, long long nowMs);
  // Search timeouts and the tournament's end; called often by the main loop.
  std::vector<Outgoing> tick(long long nowMs);

  // The identity in a device topic, or empty when the topic is not one.
  static std::string deviceOf(std::string_view topic);
  static bool isValidIdentity(std::string_view id);

 private:
  struct Waiting {
    std::string id;
    long long deadlineMs = 0;
  };
  struct Request;

  template <typename Body>
  std::vector<Outgoing> inTransaction(long long nowMs, Body body);
  Tournament currentTournament(long long nowMs);

  void search(const Request& request, std::vector<Outgoing>& out);
  void leave(const Request& request, std::vector<Outgoing>& out);
  void result(const Request& request, std::vector<Outgoing>& out);
  void deleteAccount(const Request& request, std::vector<Outgoing>& out);

  void pair(const std::string& dealer, const std::string& other, const Request& request, std::vector<Outgoing>& out);
  void abandon(const Match& match, const std::string& leaver, const Request& request, std::vector<Outgoing>& out);
  void count(const Match& match, int dealerWin, int otherWin, const Request& request, std::vector<Outgoing>& out);
  void checkReportedRating(const Match& match, const Report& report, int win);
  void removeWaiting(const std::string& id);

  void sendAccount(const std::string& id, std::vector<Outgoing>& out);
  std::string accountDocument(const Account& account);
  std::string leaderboardDocument(const Tournament& tournament, const std::string& asker);
  std::string standingsDocument(const Tournament& tournament, const std::vector<Standing>& entries);

  Store& store_;
  ServiceOptions options_;
  Log log_;
  std::deque<Waiting> waiting_;
};
