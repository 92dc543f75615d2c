// The online service's documents, read as outside input: every field is checked for its kind, and a field
// of the wrong kind reads as absent rather than as whatever number the JSON reader would make of it.
#include "online/MultiplayerGame.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "engine/Json.h"
#include "game/rules/OnlineRating.h"

// Reads the service's JSON into players and leaderboards, and also computes ratings, shortens
// names and converts between UTF-8 and UTF-16. Documents pass through parseObject, which accepts
// only an object at the root, and their fields through intField and textField, which supply
// defaults. The static members are shared state: MyPlayer::parse fills the tournament numbers and
// reward besides its own player, and reset restores them all. A leaderboard needs
// placesFollowScores before cutGapRow, which counts rows from the end of the score order.
MyPlayer MultiplayerGame::myPlayer;
MyPlayer MultiplayerGame::oppPlayer;
int32_t MultiplayerGame::last_tournament_id = MultiplayerGame::kNone;
int32_t MultiplayerGame::tournament_id = MultiplayerGame::kNone;
int32_t MultiplayerGame::reward = MultiplayerGame::kNone;
std::unique_ptr<NetworkLeaderList> MultiplayerGame::lastTournament;

namespace {

int intField(const engine::JsonItem& object, std::string_view key, int def) {
  const engine::JsonItem item = object.get(key);
  return item.isNumber() ? item.asInt() : def;
}

std::string textField(const engine::JsonItem& object, std::string_view key) {
  const engine::JsonItem item = object.get(key);
  return item.isString() ? item.asString() : std::string();
}

// The player's own fields, shared by the account and the opponent's document.
MyPlayer readPlayer(const engine::JsonItem& object) {
  MyPlayer player;
  player.id = textField(object, "id");
  player.name = textField(object, "name");
  // A missing place or rating becomes -1 here, whereas a MyPlayer that was never read holds 0.
  player.place = intField(object, "place", -1);
  player.rating = intField(object, "rating", -1);
  return player;
}

std::unique_ptr<engine::JsonDoc> parseObject(std::string_view text) {
  std::unique_ptr<engine::JsonDoc> doc = engine::JsonDoc::parse(text);
  // Valid JSON with another root, such as an array, becomes null like a failed parse, so callers
  // need just one test.
  if (doc && !doc->root().isObject()) doc.reset();
  return doc;
}

constexpr char16_t kReplacement = 0xFFFD;

// Picks the shortest form for the value: U+20AC takes the three-byte branch and gives E2 82 AC.
// Surrogate values are not filtered here; utf16ToUtf8 replaces lone halves before calling.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool MyPlayer::parse(std::string_view text) {
  const std::unique_ptr<engine::JsonDoc> doc = parseObject(text);
  if (!doc) return false;
  const engine::JsonItem root = doc->root();
  *this = readPlayer(root);
  // These go to the shared members whichever player is being read, and a document without a key
  // sets its number back to kNone instead of keeping the earlier one.
  MultiplayerGame::last_tournament_id = intField(root, "last_tournament_id", MultiplayerGame::kNone);
  // The service spells the current tournament's key this way.
  MultiplayerGame::tournament_id = intField(root, "turnamentId", MultiplayerGame::kNone);
  MultiplayerGame::reward = intField(root, "reward", MultiplayerGame::kNone);
  return true;
}

// Leaves the shared tournament numbers and reward alone, so reading the opponent cannot overwrite
// what the account document gave.
bool MyPlayer::parseSimple(std::string_view text) {
  const std::unique_ptr<engine::JsonDoc> doc = parseObject(text);
  if (!doc) return false;
  *this = readPlayer(doc->root());
  return true;
}

bool NetworkLeaderList::fromTournamentJson(std::string_view text) {
  clear();
  const std::unique_ptr<engine::JsonDoc> doc = parseObject(text);
  if (!doc) return false;
  // The array's member name differs between the service's documents, so only its position counts.
  const engine::JsonItem array = doc->root().at(0);
  if (!array.isArray()) return false;
  for (const engine::JsonItem element : array.elements()) {
    NetworkLeader leader;
    // An element that is not an object still adds an entry with empty texts and -1 numbers, which
    // keeps the rows in step with the document.
    if (element.isObject()) {
      leader.id = textField(element, "id");
      leader.name = textField(element, "name");
      leader.image = textField(element, "image");
      leader.score = intField(element, "score", -1);
      leader.place = intField(element, "place", -1);
    }
    push_back(std::move(leader));
  }
  return true;
}

// Sorts the places from largest to smallest, then deals them out along the rising scores. Scores
// 50, 70, 60 with places 1, 2, 3 end as 50, 60, 70 with places 3, 2, 1. Both sorts are stable, so
// entries with equal scores stay in the order of their old places, largest first.
void NetworkLeaderList::placesFollowScores() {
  std::stable_sort(begin(), end(), [](const NetworkLeader& a, const NetworkLeader& b) { return a.place > b.place; });
  std::vector<int32_t> places;
  places.reserve(size());
  for (const NetworkLeader& leader : *this) places.push_back(leader.place);
  std::stable_sort(begin(), end(), [](const NetworkLeader& a, const NetworkLeader& b) { return a.score < b.score; });
  for (size_t i = 0; i < size(); ++i) (*this)[i].place = places[i];
}

int NetworkLeaderList::cutGapRow() {
  const auto count = static_cast<int>(size());
  if (count <= kRowsAfterGap) return -1;
  // With 14 entries k is 3: rows 3 to 5 are erased and 11 remain. The size test above keeps the
  // erased range inside the list. No gap row is inserted; the caller only learns where it belongs.
  const int k = count - kRowsAfterGap;
  if ((*this)[static_cast<size_t>(k)].place == kPlaceAfterTopTen) return -1;
  erase(begin() + k, begin() + k + kGapLength);
  return k;
}

// For example, a win at 1000 against 1100 has a gap of 100, which is step 2, so the change is 13 +
// 2 and the result 1015.
int MultiplayerGame::calculateRating(int result, int own, int opp) { return onlineRatingAfterGame(result, own, opp); }

int MultiplayerGame::calculateRating(int result) { return calculateRating(result, myPlayer.rating, oppPlayer.rating); }

std::u16string MultiplayerGame::shortName(std::string_view text, int n) {
  const std::u16string name = utf8ToUtf16(text);
  const int64_t length = static_cast<int64_t>(name.size());
  // Held in 64 bits so that limit + 1 cannot overflow for the largest n; a negative n counts as 0.
  const int64_t limit = std::max(n, 0);
  if (length <= limit + 1) return name;
  const auto space = std::find_if(name.begin(), name.end(), isUnicodeSpace);
  // Without a space the whole name is one word, measured up to its last character.
  const int64_t wordEnd = space == name.end() ? length - 1 : space - name.begin();
  // With n = 8, "Silver Fox Nine" becomes "Silver", while "Extraordinary Fox" has too long a first
  // word and becomes "Extraord...".
  if (wordEnd <= limit + 1) return name.substr(0, static_cast<size_t>(wordEnd));
  return name.substr(0, static_cast<size_t>(limit)) + u"...";
}

std::string MultiplayerGame::shortName2(std::string_view text, int n) { return utf16ToUtf8(shortName(text, n)); }

void MultiplayerGame::reset() {
  myPlayer = MyPlayer();
  oppPlayer = MyPlayer();
  last_tournament_id = kNone;
  tournament_id = kNone;
  reward = kNone;
  lastTournament.reset();
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input, since no sequence yields more units than it has bytes.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // extra is the number of continuation bytes the lead announces, c starts with the lead's own
    // bits, and minimum is the smallest value that needs this length.
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
      // A stray continuation byte or a byte that can start no valid sequence; skipping just this
      // one keeps the loop moving.
      out += kReplacement;
      ++i;
      continue;
    }
    size_t used = 1;
    bool valid = true;
    for (int k = 0; k < extra; ++k) {
      // The end is tested before the byte is read. A byte that does not fit is left out of used,
      // so it is read again as a lead: E2 82 41 gives one U+FFFD and then "A".
      if (i + used >= text.size() || (static_cast<unsigned char>(text[i + used]) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(text[i + used]) & 0x3F);
      ++used;
    }
    // Overlong forms, encoded surrogates and values past U+10FFFF are malformed too.
    if (!valid || c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out += kReplacement;
      i += used;
      continue;
    }
    // Values past one unit are split into two halves of ten bits: U+1F600 leaves F600, which gives
    // D83D and DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += used;
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Only a starting size, as one unit can need three bytes.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // The low half was used up with the high one; without this step it would come round again as
      // a lone half.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

// Also true for the no-break space U+00A0, so shortName ends a first word there too.
bool isUnicodeSpace(char16_t c) {
  return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
