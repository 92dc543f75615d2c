/*
 * Keeps accounts, matches, reports, rating changes and tournaments in one SQLite database. Queries
 * go through a short-lived Statement that is prepared, bound, stepped and finalized within the
 * method, and a failure surfaces as StoreError. No query method opens a transaction itself: the
 * caller groups calls with begin and commit, and calls rollback after an error. Ratings live on
 * the account, while tournament scores are summed from the recorded changes until finishTournament
 * freezes them as standings.
 */
#include "service/Store.h"

#include <sqlite3.h>

#include "service/Schema.h"

namespace {

// One prepared statement, finalized on every path out, so a thrown StoreError leaks nothing.
class Statement {
 public:
  // When this throws, the destructor does not run, but a failed prepare leaves the statement null,
  // so there is nothing to release.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) fail();
  }
  ~Statement() { sqlite3_finalize(statement_); }
  // A copy would finalize the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, while the columns read below count from 0. Returning the statement
  // lets binds be chained.
  Statement& bind(int index, long long value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail();
    return *this;
  }
  Statement& bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may be gone before
    // the statement runs.
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
      fail();
    return *this;
  }
  // True while there is a row to read.
  bool step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
    return false;
  }
  // For statements whose rows nobody needs: steps until done, which is when an INSERT or UPDATE
  // has taken effect.
  void run() {
    while (step()) {
    }
  }
  long long integer(int column) const { return sqlite3_column_int64(statement_, column); }
  int int32(int column) const { return sqlite3_column_int(statement_, column); }
  // Copies the bytes, because SQLite's pointer is valid only until the next step or finalize. NULL
  // reads as an empty string. The length is asked for after the text, so that it fits the UTF-8
  // form.
  std::string text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes == nullptr ? std::string()
                            : std::string(reinterpret_cast<const char*>(bytes),
                                          static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
  }

 private:
  // SQLite keeps only the latest error of a connection, so this has to be called right after the
  // failing call.
  [[noreturn]] void fail() const { throw StoreError(sqlite3_errmsg(db_)); }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Reads by position: the order here and in kMatchColumns must change together. readTournament
// depends on kTournamentColumns in the same way.
Match readMatch(const Statement& s) {
  Match m;
  m.id = s.integer(0);
  m.dealer = s.text(1);
  m.other = s.text(2);
  m.dealerRating = s.int32(3);
  m.otherRating = s.int32(4);
  m.state = s.text(5);
  m.winner = s.text(6);
  return m;
}

Tournament readTournament(const Statement& s) {
  return Tournament{s.int32(0), s.integer(1), s.integer(2), s.integer(3) != 0};
}

constexpr const char* kMatchColumns =
    "SELECT id, dealer, other, dealer_rating, other_rating, state, winner FROM matches ";
constexpr const char* kTournamentColumns = "SELECT id, started_ms, ends_ms, finished FROM tournaments ";

}  // namespace

// Returns null on failure and, if error is given, puts the reason there.
std::unique_ptr<Store> Store::open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    if (error != nullptr) *error = db == nullptr ? "out of memory" : sqlite3_errmsg(db);
    // A failed open can still hand out a handle, which carries the message and must be closed.
    // Closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // From here the Store owns the handle, so the early return below closes it through the
  // destructor.
  std::unique_ptr<Store> store(new Store(db));
  try {
    // WAL with a full sync at every commit: a committed change survives a SIGKILL and a power loss.
    store->exec("PRAGMA journal_mode=WAL");
    store->exec("PRAGMA synchronous=FULL");
    // SQLite applies this per connection and ignores it inside a transaction, so it is set at
    // every open, before any begin.
    store->exec("PRAGMA foreign_keys=ON");
    // Waits up to five seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // Runs at every open, also on a file that already has its tables, so the schema has to stay
    // repeatable.
    store->exec(kServiceSchema);
  } catch (const StoreError& e) {
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
  return store;
}

Store::~Store() { sqlite3_close(db_); }

void Store::exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // Copied first, since the message must be freed before the throw leaves the function.
    const std::string text = message == nullptr ? "unknown error" : message;
    sqlite3_free(message);
    throw StoreError(text);
  }
}

// IMMEDIATE takes the write lock at once, so a conflict with another writer shows up here and not
// halfway through a request.
void Store::begin() { exec("BEGIN IMMEDIATE"); }
void Store::commit() { exec("COMMIT"); }
void Store::rollback() {
  // After a failed begin, or an error on which SQLite rolled back by itself, no transaction is
  // open and ROLLBACK would be an error of its own.
  if (sqlite3_get_autocommit(db_) == 0) exec("ROLLBACK");
}

std::optional<Account> Store::account(const std::string& id) {
  Statement s(db_, "SELECT id, name, rating, seq FROM accounts WHERE id = ?");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return Account{s.text(0), s.text(1), s.int32(2), s.integer(3)};
}

// Creates the account with the start rating or leaves an existing one's rating alone. An empty
// name never overwrites a stored one.
Account Store::ensureAccount(const std::string& id, const std::string& name) {
  Statement insert(db_, "INSERT INTO accounts (id, name, rating) VALUES (?, ?, ?) ON CONFLICT (id) DO NOTHING");
  insert.bind(1, id).bind(2, name).bind(3, kStartRating).run();
  if (!name.empty()) {
    Statement rename(db_, "UPDATE accounts SET name = ? WHERE id = ?");
    rename.bind(1, name).bind(2, id).run();
  }
  return *account(id);
}

// One more than the number of accounts ahead; equal ratings are ordered by the lower seq. With
// 900, 850 (seq 3) and 850 (seq 7), the last has two ahead and gets place 3.
int Store::placeOf(const Account& account) {
  Statement s(db_, "SELECT COUNT(*) FROM accounts WHERE rating > ? OR (rating = ? AND seq < ?)");
  s.bind(1, account.rating).bind(2, account.rating).bind(3, account.seq);
  // COUNT yields a row even when nothing matches, so the result needs no test.
  s.step();
  return s.int32(0) + 1;
}

void Store::setRating(const std::string& id, int rating) {
  Statement s(db_, "UPDATE accounts SET rating = ? WHERE id = ?");
  s.bind(1, rating).bind(2, id).run();
}

void Store::addRewards(const std::string& id, int reward) {
  Statement s(db_, "UPDATE accounts SET rewards = rewards + ? WHERE id = ?");
  s.bind(1, reward).bind(2, id).run();
}

// Removes the player's changes in the given tournament only; this statement leaves those of other
// tournaments alone.
void Store::deleteAccount(const std::string& id, int tournament) {
  Statement changes(db_, "DELETE FROM changes WHERE player = ? AND tournament = ?");
  changes.bind(1, id).bind(2, tournament).run();
  Statement account(db_, "DELETE FROM accounts WHERE id = ?");
  account.bind(1, id).run();
}

// The id, state and winner in match are not written; the new row's id is the return value.
long long Store::createMatch(const Match& match, long long nowMs) {
  Statement s(db_,
              "INSERT INTO matches (dealer, other, dealer_rating, other_rating, started_ms) VALUES (?, ?, ?, ?, ?)");
  s.bind(1, match.dealer).bind(2, match.other).bind(3, match.dealerRating).bind(4, match.otherRating).bind(5, nowMs);
  s.run();
  // Holds the connection's latest insert, so no other INSERT may come in between.
  return sqlite3_last_insert_rowid(db_);
}

std::optional<Match> Store::match(long long id) {
  // The joined string is a temporary, but it lives until the constructor returns, and the text is
  // not needed after preparing.
  Statement s(db_, (std::string(kMatchColumns) + "WHERE id = ?").c_str());
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return readMatch(s);
}

std::optional<Match> Store::runningMatchOf(const std::string& player) {
  // ?1 stands in both places, so a single bind covers either role. If several matches are running,
  // the newest is returned.
  Statement s(db_, (std::string(kMatchColumns) +
                    "WHERE state = 'running' AND (dealer = ?1 OR other = ?1) ORDER BY id DESC LIMIT 1")
                       .c_str());
  s.bind(1, player);
  if (!s.step()) return std::nullopt;
  return readMatch(s);
}

void Store::setMatchState(long long id, const std::string& state, const std::string& winner) {
  Statement s(db_, "UPDATE matches SET state = ?, winner = ? WHERE id = ?");
  s.bind(1, state).bind(2, winner).bind(3, id).run();
}

std::vector<Report> Store::reports(long long match) {
  Statement s(db_, "SELECT player, win, rating FROM reports WHERE match = ? ORDER BY rowid");
  s.bind(1, match);
  std::vector<Report> found;
  while (s.step()) found.push_back(Report{s.text(0), s.int32(1), s.int32(2)});
  return found;
}

bool Store::addReport(long long match, const Report& report) {
  // A conflicting row is skipped without an error; the change count then reads 0 and the caller
  // learns that the report is a repeat.
  Statement s(db_, "INSERT INTO reports (match, player, win, rating) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING");
  s.bind(1, match).bind(2, report.player).bind(3, report.win).bind(4, report.rating).run();
  return sqlite3_changes(db_) == 1;
}

void Store::addChange(long long match, const std::string& player, int tournament, int before, int after) {
  Statement s(db_, "INSERT INTO changes (match, player, tournament, before, after) VALUES (?, ?, ?, ?, ?)");
  s.bind(1, match).bind(2, player).bind(3, tournament).bind(4, before).bind(5, after).run();
}

std::optional<Tournament> Store::runningTournament() {
  Statement s(db_, (std::string(kTournamentColumns) + "WHERE finished = 0 ORDER BY id DESC LIMIT 1").c_str());
  if (!s.step()) return std::nullopt;
  return readTournament(s);
}

std::optional<Tournament> Store::lastFinishedTournament() {
  Statement s(db_, (std::string(kTournamentColumns) + "WHERE finished = 1 ORDER BY id DESC LIMIT 1").c_str());
  if (!s.step()) return std::nullopt;
  return readTournament(s);
}

std::optional<Tournament> Store::tournament(int id) {
  Statement s(db_, (std::string(kTournamentColumns) + "WHERE id = ?").c_str());
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return readTournament(s);
}

void Store::createTournament(const Tournament& tournament) {
  Statement s(db_, "INSERT INTO tournaments (id, started_ms, ends_ms) VALUES (?, ?, ?)");
  s.bind(1, tournament.id).bind(2, tournament.startedMs).bind(3, tournament.endsMs).run();
}

// A score is the sum of a player's rating changes: 500 to 512, then 512 to 505, gives 5. Players
// without a change in the tournament are absent, and the join leaves out those whose account is
// deleted.
std::vector<Standing> Store::scores(int tournament) {
  Statement s(db_,
              "SELECT a.id, a.name, SUM(c.after - c.before) AS score FROM changes c JOIN accounts a ON a.id = c.player "
              "WHERE c.tournament = ? GROUP BY a.id ORDER BY score DESC, a.seq ASC");
  s.bind(1, tournament);
  std::vector<Standing> found;
  while (s.step()) {
    // The place is worked out before the row is appended, so the first gets 1. Equal scores still
    // get different places, by seq.
    found.push_back(Standing{s.text(0), s.text(1), s.int32(2), static_cast<int>(found.size()) + 1, 0});
  }
  return found;
}

// Stores name, score and place as they are now, so later renames and games do not alter a finished
// table. The caller fills in the rewards beforehand.
void Store::finishTournament(int tournament, const std::vector<Standing>& standings) {
  for (const Standing& standing : standings) {
    Statement s(db_,
                "INSERT INTO standings (tournament, player, name, score, place, reward) VALUES (?, ?, ?, ?, ?, ?)");
    s.bind(1, tournament).bind(2, standing.id).bind(3, standing.name).bind(4, standing.score);
    s.bind(5, standing.place).bind(6, standing.reward).run();
  }
  Statement s(db_, "UPDATE tournaments SET finished = 1 WHERE id = ?");
  s.bind(1, tournament).run();
}

std::vector<Standing> Store::standings(int tournament) {
  Statement s(db_, "SELECT player, name, score, place, reward FROM standings WHERE tournament = ? ORDER BY place ASC");
  s.bind(1, tournament);
  std::vector<Standing> found;
  while (s.step()) found.push_back(Standing{s.text(0), s.text(1), s.int32(2), s.int32(3), s.int32(4)});
  return found;
}

// No row means the player had no place in that tournament, which reads as a reward of 0.
int Store::rewardIn(int tournament, const std::string& player) {
  Statement s(db_, "SELECT reward FROM standings WHERE tournament = ? AND player = ?");
  s.bind(1, tournament).bind(2, player);
  return s.step() ? s.int32(0) : 0;
}
