/*
 * Turns a device's JSON request into store changes and a list of messages to publish. Both entry
 * points, handle and tick, run their work through inTransaction, which first settles the current
 * tournament, then runs the body, and undoes store and waiting list together when the store fails.
 * Two searches make a match; it ends either when both players have reported or when one leaves,
 * and both ways meet in count, which changes the ratings. Handlers never send anything themselves:
 * they append to the shared out list, whose order is the order of the returned messages.
 */
#include "service/Service.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "game/rules/OnlineRating.h"

namespace {

constexpr std::string_view kUpPrefix = "spades/up/";
constexpr size_t kMaxIdentity = 64;
constexpr size_t kMaxName = 64;
constexpr size_t kMaxPayload = 4096;
// Indexed by place minus one: first place gets 100, second 50, third 25, and lower places nothing.
constexpr std::array<int, 3> kRewards{100, 50, 25};
constexpr int kLeaderboardTop = 10;
constexpr int kLeaderboardAround = 2;

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// A syntax error and valid JSON that is not an object both come back as a null holder, so callers
// need one test only. The length is passed along because a string_view need not end in a zero
// byte.
Json parseObject(std::string_view payload) {
  Json doc(cJSON_ParseWithLength(payload.data(), payload.size()), &cJSON_Delete);
  if (doc && !cJSON_IsObject(doc.get())) doc.reset();
  return doc;
}

// The text is allocated by cJSON and has to go back through cJSON_free; a failed print yields an
// empty object rather than a null string.
std::string print(const Json& doc) {
  std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(doc.get()), &cJSON_free);
  return text ? std::string(text.get()) : std::string("{}");
}

// Returns a copy, since the item's text belongs to the document and dies with it. A missing member
// and one of another type look the same to the caller.
std::optional<std::string> textMember(const cJSON* doc, const char* name) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(doc, name);
  if (!cJSON_IsString(item) || item->valuestring == nullptr) return std::nullopt;
  return std::string(item->valuestring);
}

// Only whole numbers that fit an int; 1.5 or 1e30 are not a rating.
std::optional<int> intMember(const cJSON* doc, const char* name) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(doc, name);
  if (!cJSON_IsNumber(item)) return std::nullopt;
  const double value = item->valuedouble;
  // The range test has to come first: casting a double outside int's range is undefined. It is
  // written as a negated "inside" test so that NaN, which fails every comparison, is refused too.
  if (!(value >= -2147483648.0 && value <= 2147483647.0) || value != static_cast<double>(static_cast<int>(value)))
    return std::nullopt;
  return static_cast<int>(value);
}

// Keeps well-formed UTF-8 without control characters, at most kMaxName bytes, cut between characters: names are
// shown on other players' screens and stored.
std::string cleanName(std::string_view name) {
  std::string clean;
  size_t i = 0;
  while (i < name.size()) {
    const auto lead = static_cast<unsigned char>(name[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xA9 matches no pattern and gets 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The bounds part protects the loop below, which reads name[i + k] only while ok holds; a
    // character cut off at the end of the input is refused here.
    bool ok = length != 0 && i + length <= name.size() && !(length == 1 && (lead < 0x20 || lead == 0x7F));
    // Keeps only the payload bits of the lead byte; the loop adds six more per continuation byte.
    // For C3 A9 that is 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    unsigned int code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr std::array<unsigned int, 5> kMinimum{0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0 in two bytes, below the two-byte minimum of 0x80, so it is refused as
    // overlong.
    ok = ok && code >= kMinimum[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (!ok) {
      // Skips a single byte, not the announced length, so a good character right behind a broken
      // lead byte survives: C3 followed by "A" keeps the "A".
      ++i;
      continue;
    }
    // With 63 bytes kept, a two-byte character would make 65, so the name ends at 63. Later,
    // shorter characters are not tried, which keeps the result free of gaps at the cut.
    if (clean.size() + length > kMaxName) break;
    clean.append(name.substr(i, length));
    i += length;
  }
  return clean;
}

std::string matchName(long long id) { return "m" + std::to_string(id); }

// The inverse of matchName: "m42" gives 42. At most 18 digits get through, and the largest such
// number is below the long long limit, so the multiplication cannot overflow.
std::optional<long long> matchId(std::string_view name) {
  if (name.size() < 2 || name.size() > 19 || name[0] != 'm') return std::nullopt;
  long long id = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  return id;
}

std::string downTopic(const std::string& id, const char* kind) { return "spades/down/" + id + "/" + kind; }

// The receiver stands before the sender, so one side's send topic is the other's receive topic: in
// match 7 player a sends on spades/match/m7/b/a, and b listens on the same.
std::string matchTopic(const Match& match, const std::string& to, const std::string& from) {
  return "spades/match/" + matchName(match.id) + "/" + to + "/" + from;
}

// Expects one of the match's two players; any other id would be answered with the dealer. The
// reference points into match and lives no longer than it.
const std::string& opponentIn(const Match& match, const std::string& player) {
  return player == match.dealer ? match.other : match.dealer;
}

}  // namespace

// What a handler needs for one request. doc is borrowed from the document handle holds, so a
// Request must not outlive that call.
struct Service::Request {
  std::string id;
  const cJSON* doc = nullptr;
  long long nowMs = 0;
  Tournament tournament;
};

// Only a reference to the store is kept, so the store has to outlive the service.
Service::Service(Store& store, ServiceOptions options, Log log)
    : store_(store), options_(options), log_(std::move(log)) {}

// Ids become one level of a topic, so a slash must not get in. The explicit ranges keep the answer
// independent of the locale.
bool Service::isValidIdentity(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdentity) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The second substr is reached only after the prefix matched, because a start position past the
// end would throw. "spades/up/ab1" gives "ab1", while "spades/up/ab1/x" gives an empty string
// because of the slash.
std::string Service::deviceOf(std::string_view topic) {
  if (topic.substr(0, kUpPrefix.size()) != kUpPrefix) return {};
  const std::string_view id = topic.substr(kUpPrefix.size());
  return isValidIdentity(id) ? std::string(id) : std::string();
}

// Runs body between begin and commit and returns what it appended to out. The tournament's end is
// handled in the same transaction, so when body fails that end is undone as well and comes up
// again on the next call.
template <typename Body>
std::vector<Outgoing> Service::inTransaction(long long nowMs, Body body) {
  std::vector<Outgoing> out;
  // Bodies edit waiting_ directly and the store's rollback cannot undo that, hence the copy.
  const std::deque<Waiting> waitingBefore = waiting_;
  try {
    store_.begin();
    const Tournament tournament = currentTournament(nowMs);
    body(tournament, out);
    store_.commit();
  } catch (const StoreError& e) {
    // Nothing of a failed change is published or kept, in the store or in memory.
    try {
      // A rollback that throws as well is swallowed so that the waiting list is still restored and
      // the messages are still dropped.
      store_.rollback();
    } catch (const StoreError&) {
    }
    waiting_ = waitingBefore;
    log_(std::string("store error, request dropped: ") + e.what());
    out.clear();
  }
  return out;
}

// The topic, size and shape checks come before the transaction, so a request refused here never
// touches the store.
std::vector<Outgoing> Service::handle(std::string_view topic, std::string_view payload, long long nowMs) {
  const std::string id = deviceOf(topic);
  if (id.empty()) {
    log_("ignored a message on " + std::string(topic.substr(0, 100)));
    return {};
  }
  if (payload.size() > kMaxPayload) {
    log_("ignored an oversized request from " + id);
    return {};
  }
  const Json doc = parseObject(payload);
  const std::optional<std::string> op = doc ? textMember(doc.get(), "op") : std::nullopt;
  if (!op) {
    log_("ignored a malformed request from " + id);
    return {};
  }
  return inTransaction(nowMs, [&](const Tournament& tournament, std::vector<Outgoing>& out) {
    const Request request{id, doc.get(), nowMs, tournament};
    if (*op == "account") {
      // A request without a name passes an empty one, which leaves the stored name as it is.
      store_.ensureAccount(id, cleanName(textMember(doc.get(), "name").value_or("")));
      sendAccount(id, out);
    } else if (*op == "search") {
      search(request, out);
    } else if (*op == "leave" || *op == "gone") {
      leave(request, out);
    } else if (*op == "result") {
      result(request, out);
    } else if (*op == "leaderboard") {
      out.push_back({downTopic(id, "leaderboard"), leaderboardDocument(tournament, id)});
    } else if (*op == "last-tournament") {
      const std::optional<int> asked = intMember(doc.get(), "tournament");
      // An unknown tournament, or one still running, falls back to the last finished one. If there
      // is none either, the answer has id -1 and no entries.
      std::optional<Tournament> finished = asked ? store_.tournament(*asked) : std::nullopt;
      if (!finished || !finished->finished) finished = store_.lastFinishedTournament();
      const Tournament shown = finished.value_or(Tournament{-1, 0, 0, true});
      std::vector<Standing> entries = finished ? store_.standings(shown.id) : std::vector<Standing>{};
      // Standings arrive ordered by place, so cutting the tail leaves the top ten.
      if (entries.size() > kLeaderboardTop) entries.resize(kLeaderboardTop);
      out.push_back({downTopic(id, "last-tournament"), standingsDocument(shown, entries)});
    } else if (*op == "delete-account") {
      deleteAccount(request, out);
    } else {
      log_("ignored an unknown request from " + id);
    }
  });
}

// Even with nobody waiting, a call has an effect: inTransaction ends a tournament that is due.
std::vector<Outgoing> Service::tick(long long nowMs) {
  return inTransaction(nowMs, [&](const Tournament&, std::vector<Outgoing>& out) {
    // Entries are appended with the same search time added, so with a clock that does not run
    // backwards the front is due first. A deadline equal to nowMs counts as passed: a search at
    // 1000 with the default 30000 ms is answered at 31000.
    while (!waiting_.empty() && waiting_.front().deadlineMs <= nowMs) {
      out.push_back({downTopic(waiting_.front().id, "state"), std::to_string(kStateNoOpponent)});
      waiting_.pop_front();
    }
  });
}

// Returns a running tournament, creating number 1 on an empty store, and closes the old period
// when its end is reached. It writes to the store, so it has to run inside a transaction.
Tournament Service::currentTournament(long long nowMs) {
  std::optional<Tournament> running = store_.runningTournament();
  if (!running) {
    const std::optional<Tournament> last = store_.lastFinishedTournament();
    running = Tournament{last ? last->id + 1 : 1, nowMs, nowMs + options_.tournamentMs, false};
    store_.createTournament(*running);
  }
  if (running->endsMs > nowMs) return *running;

  // Scores come sorted, so index i is place i + 1. With two players only 100 and 50 are given out.
  std::vector<Standing> standings = store_.scores(running->id);
  for (size_t i = 0; i < standings.size() && i < kRewards.size(); ++i) {
    standings[i].reward = kRewards[i];
    store_.addRewards(standings[i].id, kRewards[i]);
  }
  // Has to follow the loop above, because the rewards are stored with the standings.
  store_.finishTournament(running->id, standings);
  log_("tournament " + std::to_string(running->id) + " ended with " + std::to_string(standings.size()) + " players");
  // A service that was down over several ends starts the next period now, not a row of empty ones.
  const Tournament next{running->id + 1, nowMs, nowMs + options_.tournamentMs, false};
  store_.createTournament(next);
  return next;
}

void Service::search(const Request& request, std::vector<Outgoing>& out) {
  // The account must exist before pairing, since pair reads it without a check.
  store_.ensureAccount(request.id, cleanName(textMember(request.doc, "name").value_or("")));
  // A new search while a match runs gives that match up.
  leave(request, out);
  // leave has already taken out this player's older entry, so a repeated search waits with a fresh
  // deadline. As a search either takes a waiting player or joins an empty list, the list never
  // holds more than one.
  const auto other =
      std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id != request.id; });
  if (other == waiting_.end()) {
    waiting_.push_back({request.id, request.nowMs + options_.searchMs});
    return;
  }
  // Copied before the erase, which destroys the entry. The player who waited becomes the dealer.
  const std::string dealer = other->id;
  waiting_.erase(other);
  pair(dealer, request.id, request, out);
}

void Service::pair(const std::string& dealer, const std::string& other, const Request& request,
                   std::vector<Outgoing>& out) {
  // Both lookups are dereferenced unchecked: search has just ensured one account, and deleting the
  // other would have removed its player from the waiting list through leave.
  const Account dealerAccount = *store_.account(dealer);
  const Account otherAccount = *store_.account(other);
  // The ratings are frozen here; count and checkReportedRating work from these values even if an
  // account's rating moves during the match.
  Match match{0, dealer, other, dealerAccount.rating, otherAccount.rating, "running", ""};
  // The store assigns the id, and the topics built below depend on it.
  match.id = store_.createMatch(match, request.nowMs);
  log_("paired " + dealer + " (deals) with " + other + " in " + matchName(match.id));

  // Queues two messages for one player: first who the opponent is, then the match with its role
  // and topics.
  auto tell = [&](const Account& self, const Account& opponent, bool deals) {
    Json record(cJSON_CreateObject(), &cJSON_Delete);
    cJSON_AddStringToObject(record.get(), "id", opponent.id.c_str());
    cJSON_AddStringToObject(record.get(), "name", opponent.name.c_str());
    cJSON_AddNumberToObject(record.get(), "rating", opponent.rating);
    cJSON_AddNumberToObject(record.get(), "place", store_.placeOf(opponent));
    out.push_back({downTopic(self.id, "opponent"), print(record)});

    Json doc(cJSON_CreateObject(), &cJSON_Delete);
    cJSON_AddStringToObject(doc.get(), "match", matchName(match.id).c_str());
    cJSON_AddNumberToObject(doc.get(), "dealer", deals ? 1 : 0);
    cJSON_AddStringToObject(doc.get(), "opponent", opponent.id.c_str());
    cJSON_AddStringToObject(doc.get(), "send", matchTopic(match, opponent.id, self.id).c_str());
    cJSON_AddStringToObject(doc.get(), "receive", matchTopic(match, self.id, opponent.id).c_str());
    out.push_back({downTopic(self.id, "match"), print(doc)});
  };
  // The non-dealer hears first, so it knows its match before the dealer's first deal can reach it.
  tell(otherAccount, dealerAccount, false);
  tell(dealerAccount, otherAccount, true);
}

void Service::removeWaiting(const std::string& id) {
  const auto found = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == id; });
  if (found != waiting_.end()) waiting_.erase(found);
}

void Service::leave(const Request& request, std::vector<Outgoing>& out) {
  removeWaiting(request.id);
  const std::optional<Match> match = store_.runningMatchOf(request.id);
  if (!match) return;
  // A player who has already reported finished the game, so leaving is no surrender; the match
  // keeps running until the other side reports or leaves.
  const std::vector<Report> reports = store_.reports(match->id);
  const bool reported =
      std::any_of(reports.begin(), reports.end(), [&](const Report& r) { return r.player == request.id; });
  if (!reported) abandon(*match, request.id, request, out);
}

// Settles a match for the player who stayed, without waiting for reports.
void Service::abandon(const Match& match, const std::string& leaver, const Request& request,
                      std::vector<Outgoing>& out) {
  const std::string& winner = opponentIn(match, leaver);
  log_(leaver + " left " + matchName(match.id) + " without a result; " + winner + " wins by verdict");
  // A result that arrives later finds "decided" and is only checked, so the match is not counted
  // twice.
  store_.setMatchState(match.id, "decided", winner);
  count(match, winner == match.dealer ? 1 : 0, winner == match.other ? 1 : 0, request, out);
  // A winner that has already reported gets its number checked; one that has not is told on its
  // state topic that it won.
  std::optional<Report> winnerReport;
  for (const Report& report : store_.reports(match.id)) {
    if (report.player == winner) winnerReport = report;
  }
  if (winnerReport) {
    checkReportedRating(match, *winnerReport, 1);
  } else {
    out.push_back({downTopic(winner, "state"), std::to_string(kStateWon)});
  }
}

void Service::result(const Request& request, std::vector<Outgoing>& out) {
  const std::optional<long long> id = matchId(textMember(request.doc, "match").value_or(""));
  const std::optional<int> win = intMember(request.doc, "win");
  const std::optional<int> rating = intMember(request.doc, "rating");
  if (!id || !win || (*win != 0 && *win != 1) || !rating) {
    log_("ignored a malformed result from " + request.id);
    return;
  }
  const std::optional<Match> match = store_.match(*id);
  if (!match || (match->dealer != request.id && match->other != request.id)) {
    log_("ignored a result from " + request.id + " for a match it did not play");
    return;
  }
  const Report report{request.id, *win, *rating};
  // Counting below relies on each player's report being accepted once.
  if (!store_.addReport(match->id, report)) return;  // a repeat delivery

  // abandon has already counted this match, so the late reporter only gets its account as it now
  // stands.
  if (match->state == "decided") {
    checkReportedRating(*match, report, match->winner == request.id ? 1 : 0);
    sendAccount(request.id, out);
    return;
  }
  if (match->state != "running") return;
  const std::vector<Report> reports = store_.reports(match->id);
  // The first report just stays in the store; the second one triggers the counting.
  if (reports.size() < 2) return;

  // Reports come in order of arrival, not by role, so they are matched to the dealer by id.
  const Report& dealerReport = reports[0].player == match->dealer ? reports[0] : reports[1];
  const Report& otherReport = reports[0].player == match->dealer ? reports[1] : reports[0];
  // Only two wins contradict each other. Two zeros are accepted and counted with win 0 for both
  // sides.
  if (dealerReport.win == 1 && otherReport.win == 1) {
    log_("results of " + matchName(match->id) + " disagree: both report a win; nothing counted");
    store_.setMatchState(match->id, "disputed", "");
    return;
  }
  store_.setMatchState(match->id, "counted", "");
  count(*match, dealerReport.win, otherReport.win, request, out);
  checkReportedRating(*match, dealerReport, dealerReport.win);
  checkReportedRating(*match, otherReport, otherReport.win);
}

void Service::count(const Match& match, int dealerWin, int otherWin, const Request& request,
                    std::vector<Outgoing>& out) {
  auto apply = [&](const std::string& player, int win, int own, int opponent) {
    const std::optional<Account> account = store_.account(player);
    if (!account) return;  // deleted meanwhile
    // The change is worked out from the ratings at the start of the match but applied to the
    // current one: +12 on a frozen 500 turns an account now at 510 into 522.
    const int change = onlineRatingAfterGame(win, own, opponent) - own;
    const int after = std::max(0, account->rating + change);
    store_.setRating(player, after);
    // Records the values after the floor at 0, so a drop of 8 from 5 enters the tournament score
    // as -5.
    store_.addChange(match.id, player, request.tournament.id, account->rating, after);
    sendAccount(player, out);
  };
  apply(match.dealer, dealerWin, match.dealerRating, match.otherRating);
  apply(match.other, otherWin, match.otherRating, match.dealerRating);
}

// Only logs a difference; the stored rating comes from count and never from the report.
void Service::checkReportedRating(const Match& match, const Report& report, int win) {
  const bool dealer = report.player == match.dealer;
  const int expected = onlineRatingAfterGame(win, dealer ? match.dealerRating : match.otherRating,
                                             dealer ? match.otherRating : match.dealerRating);
  if (report.rating != expected) {
    log_("rating corrected: " + report.player + " reported " + std::to_string(report.rating) + " for " +
         matchName(match.id) + ", the service counts " + std::to_string(expected));
  }
}

void Service::deleteAccount(const Request& request, std::vector<Outgoing>& out) {
  // Must run while the account still exists, so that an unfinished match is settled for the
  // opponent. If this player had already reported, the match goes on and count later skips the
  // missing account.
  leave(request, out);
  store_.deleteAccount(request.id, request.tournament.id);
  log_("deleted the account of " + request.id);
  out.push_back({downTopic(request.id, "deleted"), "true"});
}

// Sends nothing when the account is gone.
void Service::sendAccount(const std::string& id, std::vector<Outgoing>& out) {
  const std::optional<Account> account = store_.account(id);
  if (account) out.push_back({downTopic(id, "account"), accountDocument(*account)});
}

std::string Service::accountDocument(const Account& account) {
  const std::optional<Tournament> running = store_.runningTournament();
  const std::optional<Tournament> last = store_.lastFinishedTournament();
  Json doc(cJSON_CreateObject(), &cJSON_Delete);
  cJSON_AddStringToObject(doc.get(), "id", account.id.c_str());
  cJSON_AddStringToObject(doc.get(), "name", account.name.c_str());
  cJSON_AddNumberToObject(doc.get(), "rating", account.rating);
  cJSON_AddNumberToObject(doc.get(), "place", store_.placeOf(account));
  cJSON_AddNumberToObject(doc.get(), "turnamentId", running ? running->id : -1);
  cJSON_AddNumberToObject(doc.get(), "last_tournament_id", last ? last->id : -1);
  // The reward from the last finished tournament alone, not the account's running total; 0 without
  // a place in it.
  cJSON_AddNumberToObject(doc.get(), "reward", last ? store_.rewardIn(last->id, account.id) : 0);
  return print(doc);
}

std::string Service::leaderboardDocument(const Tournament& tournament, const std::string& asker) {
  const std::vector<Standing> all = store_.scores(tournament.id);
  // Stays 0 for an asker without a score, which switches the neighbour test off.
  int askerPlace = 0;
  for (const Standing& s : all) {
    if (s.id == asker) askerPlace = s.place;
  }
  std::vector<Standing> shown;
  for (const Standing& s : all) {
    const bool top = s.place <= kLeaderboardTop;
    // An asker at place 20 sees 1 to 10 and 18 to 22. At place 11 the ranges overlap, but each
    // standing is tested once, so none appears twice.
    const bool near = askerPlace > kLeaderboardTop && s.place >= askerPlace - kLeaderboardAround &&
                      s.place <= askerPlace + kLeaderboardAround;
    if (top || near) shown.push_back(s);
  }
  return standingsDocument(tournament, shown);
}

std::string Service::standingsDocument(const Tournament& tournament, const std::vector<Standing>& entries) {
  Json doc(cJSON_CreateObject(), &cJSON_Delete);
  cJSON* array = cJSON_AddArrayToObject(doc.get(), "entries");
  for (const Standing& s : entries) {
    cJSON* entry = cJSON_CreateObject();
    cJSON_AddStringToObject(entry, "id", s.id.c_str());
    cJSON_AddStringToObject(entry, "name", s.name.c_str());
    cJSON_AddStringToObject(entry, "image", "");
    cJSON_AddNumberToObject(entry, "score", s.score);
    cJSON_AddNumberToObject(entry, "place", s.place);
    // The array takes ownership of the entry, so it needs no holder of its own.
    cJSON_AddItemToArray(array, entry);
  }
  cJSON_AddNumberToObject(doc.get(), "tournament", tournament.id);
  // Whole seconds, rounded down: 1999 ms becomes 1.
  cJSON_AddNumberToObject(doc.get(), "ends", static_cast<double>(tournament.endsMs / 1000));
  return print(doc);
}
