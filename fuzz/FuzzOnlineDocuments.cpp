// Arbitrary bytes as each document of the online service: the account, the opponent and a tournament. A text
// that does not read leaves the players untouched and the list empty; what does read keeps the leaderboard's
// order rules, the rating stays a rating, and every name shortens within its limit to valid UTF-8.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "online/MultiplayerGame.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "fuzz_online_documents: %s\n", what);
  std::abort();
}

// A shortened name is at most the limit plus the one character a first word may run over, or the limit and
// "..."; converted once it is UTF-8 that converts back unchanged.
void checkName(const std::string& name) {
  for (int limit : {8, 14, 18}) {
    const std::u16string wide = MultiplayerGame::shortName(name, limit);
    if (wide.size() > static_cast<size_t>(limit) + 3) fail("a shortened name is longer than its limit");
    const std::string narrow = MultiplayerGame::shortName2(name, limit);
    if (utf16ToUtf8(utf8ToUtf16(narrow)) != narrow) fail("a shortened name is not valid UTF-8");
    if (narrow != utf16ToUtf8(wide)) fail("the two shortenings differ");
  }
}

void checkRatings(int own, int opp) {
  for (int result : {0, 1}) {
    if (MultiplayerGame::calculateRating(result, own, opp) < 0) fail("a negative rating");
  }
}

void checkPlayers(std::string_view text) {
  const MyPlayer sentinel{"sentinel", "Sentinel", 7, 7};
  MultiplayerGame::last_tournament_id = 1;
  MultiplayerGame::tournament_id = 2;
  MultiplayerGame::reward = 3;
  MyPlayer player = sentinel;
  if (!player.parse(text)) {
    if (player != sentinel) fail("an account that does not read changed the player");
    if (MultiplayerGame::last_tournament_id != 1 || MultiplayerGame::tournament_id != 2 || MultiplayerGame::reward != 3)
      fail("an account that does not read changed the tournament numbers");
  }
  MyPlayer opponent = sentinel;
  const bool opponentRead = opponent.parseSimple(text);
  if (!opponentRead && opponent != sentinel) fail("an opponent that does not read changed the player");
  if (opponentRead && opponent != player) fail("the two readers disagree on the player's fields");
  checkName(player.name);
  checkRatings(player.rating, opponent.rating);
}

void checkTournament(std::string_view text) {
  NetworkLeaderList list;
  list.push_back(NetworkLeader{"old", "Old", "", 1, 1});
  if (!list.fromTournamentJson(text)) {
    if (!list.empty()) fail("a tournament that does not read left entries");
    return;
  }
  for (const NetworkLeader& leader : list) checkName(leader.name);

  std::vector<int32_t> places;
  for (const NetworkLeader& leader : list) places.push_back(leader.place);
  list.placesFollowScores();
  std::vector<int32_t> handedOut;
  for (size_t i = 0; i < list.size(); ++i) {
    handedOut.push_back(list[i].place);
    if (i > 0 && list[i - 1].score > list[i].score) fail("the leaderboard is not in score order");
    if (i > 0 && list[i - 1].place < list[i].place) fail("a higher score got a worse place");
  }
  std::sort(places.begin(), places.end());
  std::sort(handedOut.begin(), handedOut.end());
  if (places != handedOut) fail("the places handed out are not the document's");

  const size_t before = list.size();
  const int gap = list.cutGapRow();
  if (gap < 0 && list.size() != before) fail("no gap row, yet entries went");
  if (gap >= 0 && (list.size() + NetworkLeaderList::kGapLength != before || static_cast<size_t>(gap) >= list.size()))
    fail("the gap row does not stand for three entries");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkPlayers(text);
  checkTournament(text);
  checkName(std::string(text.substr(0, 256)));
  MultiplayerGame::reset();
  return 0;
}
