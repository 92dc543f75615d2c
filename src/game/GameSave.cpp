// The saved game: gstate as a run of JSON field lines inside "scores.bin", written at fixed moments of a single
// game and read back at launch into a candidate that replaces gstate only when every check has passed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/Json.h"
#include "game/Game.h"
#include "game/rules/CardMasks.h"
#include "storage/Scores.h"

namespace {

// A round has thirteen tricks, so its history holds no more pages; a larger stored count reads these.
constexpr int kMaxPages = kHandSize;
// The phases a single game saves: bidding (0 to 3), play (4) and the round's results (5). An online game's
// end (6) is never saved, and a table given it would wait for the online result for ever.
constexpr int kPlayStep = 4;
constexpr int kResultsStep = 5;
constexpr int kMaxStep = kResultsStep;
// A trick's fourth card is swept before the table saves again, so a save holds at most three cards down.
constexpr int kMaxTurnCounter = kSeats - 1;
// A game ends soon after a side passes 500 points, so no game played comes near these. They keep a stored
// game far enough from the int range that its scoring (a round adds a few hundred points at most) and its
// next round cannot overflow.
constexpr int32_t kMaxStoredScore = 100000;
constexpr int32_t kMaxStoredRound = 10000;
// The bounds of a field that accepts any stored value.
constexpr int32_t kAnyLow = std::numeric_limits<int32_t>::min();
constexpr int32_t kAnyHigh = std::numeric_limits<int32_t>::max();
// Missing seat fields read as this, which every check rejects.
constexpr int kMissingSeatField = -255;

const char* const kSeatPrefix[kSeats] = {"g_p-left_", "g_p-top_", "g_p-right_", "g_p-bottom_"};

// One integer field of the game: its key, where it lives, what a missing key reads as and the values a
// reader accepts. The table is the order of the document.
struct GameField {
  const char* key;
  int32_t (*get)(const GameState& game);
  void (*set)(GameState& game, int32_t value);
  int32_t missing;
  int32_t low;
  int32_t high;
};

template <auto member>
constexpr GameField gameField(const char* key, int32_t missing, int32_t low, int32_t high) {
  using Type = std::remove_reference_t<decltype(std::declval<GameState&>().*member)>;
  return {key,
          [](const GameState& game) { return static_cast<int32_t>(game.*member); },
          [](GameState& game, int32_t value) { game.*member = static_cast<Type>(value); },
          missing,
          low,
          high};
}

const GameField kGameFields[] = {
    gameField<&GameState::score_we>("g_score_we", 0, -kMaxStoredScore, kMaxStoredScore),
    gameField<&GameState::score_them>("g_score_them", 0, -kMaxStoredScore, kMaxStoredScore),
    gameField<&GameState::score_int>("g_score_int", 0, -kMaxStoredScore, kMaxStoredScore),
    gameField<&GameState::round>("g_round", -1, 0, kMaxStoredRound),
    gameField<&GameState::step>("g_step", -1, 0, kMaxStep),
    gameField<&GameState::turn>("g_turn", -1, PLAYER_LEFT, PLAYER_BOTTOM),
    gameField<&GameState::turn_counter>("g_turn_counter", -1, 0, kMaxTurnCounter),
    gameField<&GameState::can_spades>("g_can_spades", 0, kAnyLow, kAnyHigh),
};

// A seat's integer fields before its hand: key suffix, member and the values a reader accepts whatever the
// phase. Every one reads kMissingSeatField when missing. The hand's size follows them.
struct SeatField {
  const char* suffix;
  int32_t PlayerState::*member;
  int32_t low;
  int32_t high;
};

const SeatField kSeatFields[] = {
    {"bid", &PlayerState::bid, -1, kMaxBid},
    {"tricks", &PlayerState::tricks, 0, kHandSize},
    {"card_id", &PlayerState::card_id, -1, kAnyHigh},
};

std::string key(const char* prefix, const char* suffix) { return std::string(prefix) + suffix; }

std::string numberedKey(const char* format, int number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, number);
  return buffer;
}

std::string pageKey(int page, const char* suffix) { return numberedKey("g_page-%02d_", page) + suffix; }

void addCard(std::string& doc, const std::string& cardKey, const CardState& card) {
  Scores::addIntsToJson(doc, cardKey, {card.suit, card.value, card.position});
}

// A seat's cards may lie in its hand or, for the one it put down in this trick, at its table position.
bool isHandPositionOf(int seat, int32_t position) {
  switch (seat) {
    case PLAYER_LEFT:
      return position == CARD_POS_HAND || position == CARD_POS_TABLE_LEFT;
    case PLAYER_TOP:
      return position == CARD_POS_HAND || position == CARD_POS_TABLE_TOP;
    case PLAYER_RIGHT:
      return position == CARD_POS_HAND || position == CARD_POS_TABLE_RIGHT;
    default:
      return position == CARD_POS_HAND_ENABLED || position == CARD_POS_HAND_DISABLED;
  }
}

// A stored card: [suit, value, position], at least three entries, a real suit and value.
bool readCard(const engine::JsonItem& json, const std::string& cardKey, CardState& card) {
  std::vector<int32_t> fields;
  Scores::getIntsFromJson(json, cardKey, {}, fields);
  if (fields.size() < 3) return false;
  if (!isCard(fields[0], fields[1])) return false;
  card = CardState{};
  card.suit = CardSuits(fields[0]);
  card.value = CardValues(fields[1]);
  card.position = CardPositions(fields[2]);
  return true;
}

bool readSeat(const engine::JsonItem& json, int seat, int32_t step, PlayerState& player) {
  const char* prefix = kSeatPrefix[seat];
  for (const SeatField& field : kSeatFields) {
    int32_t& value = player.*field.member;
    Scores::getIntFromJson(json, key(prefix, field.suffix), kMissingSeatField, value);
    if (value < field.low || value > field.high) return false;
  }
  int32_t handSize = 0;
  Scores::getIntFromJson(json, key(prefix, "hand_size"), kMissingSeatField, handSize);
  if (player.bid == -1 && step >= kPlayStep) return false;
  if (handSize < 0 || handSize > kHandSize) return false;
  player.hand.clear();
  player.hand.reserve(kHandSize);
  for (int j = 0; j < handSize; ++j) {
    CardState card;
    if (!readCard(json, numberedKey((std::string(prefix) + "card_%02d").c_str(), j), card)) return false;
    if (!isHandPositionOf(seat, card.position)) return false;
    player.hand.push_back(card);
  }
  return true;
}

// A page with a bad card or winner leaves the round without history; the game itself is still good.
void readHistory(const engine::JsonItem& json, std::vector<HistoryState>& history) {
  int32_t pages = 0;
  Scores::getIntFromJson(json, "g_pages", 0, pages);
  pages = std::min(pages, kMaxPages);
  for (int p = 0; p < pages; ++p) {
    HistoryState page;
    Scores::getIntFromJson(json, pageKey(p, "trick_player"), -1, page.trick_player);
    if (!isSeat(page.trick_player)) {
      history.clear();
      return;
    }
    for (int seat = 0; seat < kSeats; ++seat) {
      CardState& card = page.cards[static_cast<size_t>(seat)];
      if (!readCard(json, pageKey(p, numberedKey("card_%02d", seat).c_str()), card)) {
        history.clear();
        return;
      }
      card.position = CARD_POS_HAND;
    }
    history.push_back(page);
  }
}

// What the fields say one by one may still describe a table no play reaches, and the flow indexes hands and
// seats with it or waits for ever on it. The checks below reject those records whole.

int tricksSwept(const GameState& game) {
  int tricks = 0;
  for (const PlayerState& player : game.players) tricks += player.tricks;
  return tricks;
}

// Every trick swept took one card from each hand, and a card put down in the open trick stays in its hand until
// the sweep. No trick is played while bidding, and the round is over exactly when its last trick is swept.
bool handsMatchTricks(const GameState& game) {
  const int swept = tricksSwept(game);
  const bool phaseAgrees = game.step < kPlayStep    ? swept == 0
                           : game.step == kPlayStep ? swept < kHandSize
                                                    : swept == kHandSize;
  if (!phaseAgrees) return false;
  return std::all_of(game.players.begin(), game.players.end(), [swept](const PlayerState& player) {
    return static_cast<int>(player.hand.size()) == kHandSize - swept;
  });
}

// The seats that have put a card down in the open trick: the turn_counter seats before the one in turn.
bool hasPlayedToTrick(const GameState& game, int seat) {
  const int behind = (game.turn - seat + kSeats) % kSeats;
  return behind >= 1 && behind <= game.turn_counter;
}

// Exactly those seats have a card_id, and it names the one card of their hand that lies in front of them. No trick
// is open outside play. The bottom seat's card never lies on the table in a save (its positions are the hand's),
// so a trick that the human has already played to is rejected too.
bool trickMatchesTurn(const GameState& game) {
  if (game.step != kPlayStep && game.turn_counter != 0) return false;
  for (int seat = 0; seat < kSeats; ++seat) {
    const PlayerState& player = game.players[static_cast<size_t>(seat)];
    const int cards = static_cast<int>(player.hand.size());
    const bool hasCardId = player.card_id >= 0 && player.card_id < cards;
    if (hasCardId != hasPlayedToTrick(game, seat) || (!hasCardId && player.card_id != -1)) return false;
    const CardPositions table = GameRules::getPositionCard(PlayerType(seat));
    for (int j = 0; j < cards; ++j) {
      if ((player.hand[static_cast<size_t>(j)].position == table) != (j == player.card_id)) return false;
    }
  }
  return true;
}

// A card lies in one place: in one hand (held or down in the open trick) or on one page of the round's history.
bool eachCardOnce(const GameState& game) {
  uint64_t seen = 0;
  auto placeOnce = [&seen](const CardState& card) {
    const uint64_t bit = cardmask::kCardBit[static_cast<size_t>(GameRules::getCardOrderId(card))];
    const bool fresh = (seen & bit) == 0;
    seen |= bit;
    return fresh;
  };
  for (const PlayerState& player : game.players) {
    if (!std::all_of(player.hand.begin(), player.hand.end(), placeOnce)) return false;
  }
  for (const HistoryState& page : game.history) {
    if (!std::all_of(page.cards.begin(), page.cards.end(), placeOnce)) return false;
  }
  return true;
}

// The saved game of a document whose "g_exist" is true; false at the first failed check.
bool readGame(const engine::JsonItem& json, GameState& game) {
  for (const GameField& field : kGameFields) {
    int32_t value = 0;
    Scores::getIntFromJson(json, field.key, field.missing, value);
    if (value < field.low || value > field.high) return false;
    field.set(game, value);
  }
  Scores::getIntsFromJson(json, "g_out", {}, game.out);
  if (game.out.size() < kDeckSize) return false;
  for (int seat = 0; seat < kSeats; ++seat) {
    if (!readSeat(json, seat, game.step, game.players[static_cast<size_t>(seat)])) return false;
  }
  readHistory(json, game.history);
  if (!handsMatchTricks(game) || !trickMatchesTurn(game) || !eachCardOnce(game)) return false;
  game.exist = true;
  return true;
}

}  // namespace

std::string Game::gstate_save;
bool Game::isMultiplayer = false;

bool Game::saveIsExist() { return gstate.exist; }

void Game::saveNew() {
  saveDelete();
  gstate = GameState{};
}

void Game::saveDelete() { gstate = GameState{}; }

void Game::saveReset() { gstate = GameState{}; }

void Game::save() {
  if (isMultiplayer) return;
  gstate_save.clear();
  if (!saveIsExist()) return;
  std::string& doc = gstate_save;
  for (const GameField& field : kGameFields) Scores::addIntToJson(doc, field.key, field.get(gstate));
  Scores::addIntsToJson(doc, "g_out", gstate.out);
  for (int seat = 0; seat < kSeats; ++seat) {
    const PlayerState& player = gstate.players[static_cast<size_t>(seat)];
    const char* prefix = kSeatPrefix[seat];
    for (const SeatField& field : kSeatFields)
      Scores::addIntToJson(doc, key(prefix, field.suffix), player.*field.member);
    Scores::addIntToJson(doc, key(prefix, "hand_size"), static_cast<int32_t>(player.hand.size()));
    const std::string cardFormat = std::string(prefix) + "card_%02d";
    for (size_t j = 0; j < player.hand.size(); ++j) {
      addCard(doc, numberedKey(cardFormat.c_str(), static_cast<int>(j)), player.hand[j]);
    }
  }
  if (!gstate.history.empty()) {
    Scores::addIntToJson(doc, "g_pages", static_cast<int32_t>(gstate.history.size()));
    for (size_t p = 0; p < gstate.history.size(); ++p) {
      const HistoryState& page = gstate.history[p];
      const int pageNumber = static_cast<int>(p);
      Scores::addIntToJson(doc, pageKey(pageNumber, "trick_player"), page.trick_player);
      for (int seat = 0; seat < kSeats; ++seat) {
        addCard(doc, pageKey(pageNumber, numberedKey("card_%02d", seat).c_str()),
                page.cards[static_cast<size_t>(seat)]);
      }
    }
  }
  Scores::addBoolToJson(doc, "g_exist", true);
}

void Game::saveToJson(std::string& doc) {
  if (isMultiplayer || !saveIsExist() || gstate_save.empty()) return;
  // A fragment that does not stand as a document of its own would spoil the whole scores file.
  std::string check;
  check.reserve(gstate_save.size() + 32);
  Scores::addJsonBegin(check);
  check += gstate_save;
  Scores::addJsonEnd(check);
  const std::unique_ptr<engine::JsonDoc> parsed = engine::JsonDoc::parse(check);
  if (!parsed) return;
  bool exist = false;
  Scores::getBoolFromJson(parsed->root(), "g_exist", false, exist);
  if (exist) doc += gstate_save;
}

bool Game::saveFromJson(const engine::JsonItem& json) {
  if (json.isNull()) return true;
  bool stored = false;
  Scores::getBoolFromJson(json, "g_exist", false, stored);
  const bool existed = saveIsExist();
  // Parse into a fresh state and swap only on success, so a damaged save leaves the running game untouched.
  GameState candidate;
  if (!stored || !readGame(json, candidate)) {
    if (!existed) saveDelete();
    return !stored;
  }
  gstate = std::move(candidate);
  save();
  return true;
}
