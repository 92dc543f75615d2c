#pragma once
// The service's durable state behind one interface: accounts, matches, reports, counted rating changes and
// tournaments. This implementation keeps them in one SQLite database; every call throws StoreError when the
// database fails, and the caller rolls the surrounding transaction back.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Account {
  std::string id;
  std::string name;
  int rating = 0;
  long long seq = 0;
};

struct Match {
  long long id = 0;
  std::string dealer;
  std::string other;
  int dealerRating = 0;
  int otherRating = 0;
  std::string state;  // running, counted, decided, disputed
  std::string winner;
};

struct Report {
  std::string player;
  int win = 0;
  int rating = 0;
};

struct Tournament {
  int id = 0;
  long long startedMs = 0;
  long long endsMs = 0;
  bool finished = false;
};

struct Standing {
  std::string id;
  std::string name;
  int score = 0;
  int place = 0;
  int reward = 0;
};

class Store {
 public:
  static constexpr int kStartRating = 1000;

  // Opens or creates the database at path and applies the schema; null with the reason in error on failure.
  static std::unique_ptr<Store> open(const std::string& path, std::string* error);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  void begin();
  void commit();
  void rollback();

  std::optional<Account> account(const std::string& id);
  // The account, created when missing; a non-empty name replaces the stored one.
  Account ensureAccount(const std::string& id, const std::string& name);
  // 1 for the highest rating; equal ratings in order of creation.
  int placeOf(const Account& account);
  void setRating(const std::string& id, int rating);
  void addRewards(const std::string& id, int reward);
  // Removes the account and its part of the running tournament.
  void deleteAccount(const std::string& id, int tournament);

  long long createMatch(const Match& match, long long nowMs);
  std::optional<Match> match(long long id);
  std::optional<Match> runningMatchOf(const std::string& player);
  void setMatchState(long long id, const std::string& state, const std::string& winner);

  std::vector<Report> reports(long long match);
  // False when this player has already reported this match.
  bool addReport(long long match, const Report& report);
  void addChange(long long match, const std::string& player, int tournament, int before, int after);

  std::optional<Tournament> runningTournament();
  std::optional<Tournament> lastFinishedTournament();
  std::optional<Tournament> tournament(int id);
  void createTournament(const Tournament& tournament);
  // Players with a counted change in the tournament, by score descending, places from 1.
  std::vector<Standing> scores(int tournament);
  void finishTournament(int tournament, const std::vector<Standing>& standings);
  std::vector<Standing> standings(int tournament);
  int rewardIn(int tournament, const std::string& player);

 private:
  explicit Store(sqlite3* db) : db_(db) {}
  void exec(const char* sql);

  sqlite3* db_;
};
