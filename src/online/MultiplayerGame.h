#pragma once
// The online service's players and tournaments as the core keeps them: the signed-in player and the
// opponent, the tournament numbers and reward from the account document, and the tournament leaderboards.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A player of the online service; place and rating are -1 when the service gave none.
struct MyPlayer {
  std::string id;
  std::string name;
  int32_t place = 0;
  int32_t rating = 0;

  // The account document: the player's fields plus the tournament numbers and reward into MultiplayerGame.
  // Nothing changes when the text does not parse; false then.
  bool parse(std::string_view text);
  // The opponent's document: the player's fields only.
  bool parseSimple(std::string_view text);

  bool operator==(const MyPlayer&) const = default;
};

// One leaderboard entry.
struct NetworkLeader {
  std::string id;
  std::string name;
  std::string image;
  int32_t place = -1;
  int32_t score = -1;

  bool operator==(const NetworkLeader&) const = default;
};

// The entries of one tournament document, in document order until sorted.
class NetworkLeaderList : public std::vector<NetworkLeader> {
 public:
  // Empties the list, then appends one entry per element of the document's first member (an array).
  // False, with the list left empty, when the text does not parse or its first member is not an array.
  bool fromTournamentJson(std::string_view text);

  // The leaderboard's order: lowest score first, the service's places handed out again so that the highest
  // score gets the smallest place, whatever order and places the document had.
  void placesFollowScores();
  // Between the top ten and the own neighbourhood (the last kRowsAfterGap entries of a list in score order),
  // unless they meet at place 11: removes three entries and answers the index of the gap row; else -1.
  int cutGapRow();

  static constexpr int kRowsAfterGap = 11;
  static constexpr int32_t kPlaceAfterTopTen = 11;
  static constexpr int kGapLength = 3;
};

class MultiplayerGame {
 public:
  // What the tournament numbers and the reward are until the service gives them.
  static constexpr int32_t kNone = -1;

  static MyPlayer myPlayer;
  static MyPlayer oppPlayer;
  static int32_t last_tournament_id;
  static int32_t tournament_id;
  static int32_t reward;
  // Loaded once per run when the finished tournament's document arrives, sorted by place ascending.
  static std::unique_ptr<NetworkLeaderList> lastTournament;

  // The new own rating after a match; result 1 for a win, 0 for a loss or a draw.
  static int calculateRating(int result, int own, int opp);
  // The same with myPlayer's and oppPlayer's ratings.
  static int calculateRating(int result);

  // A name cut to about n characters of its UTF-16 form: the first word when it is short enough, else the
  // first n characters and "...".
  static std::u16string shortName(std::string_view text, int n);
  // shortName, back in UTF-8.
  static std::string shortName2(std::string_view text, int n);

  // Back to the values at start-up; for a fresh run in tests.
  static void reset();
};

// The UTF-16 form of a UTF-8 text; malformed bytes become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// The UTF-8 form of a UTF-16 text; a surrogate half without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// Unicode's White_Space characters that fit in one UTF-16 unit (all of them do).
bool isUnicodeSpace(char16_t c);
