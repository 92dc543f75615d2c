// Seats, card numbering, hand queries, sorting and the deal.
// Everything here only reads or writes GameRules::gstate.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/rules/CardMasks.h"
#include "game/rules/GameRules.h"
#include "game/rules/Mt19937.h"

namespace {

// The deck of a deal as order ids in ascending order (suit 1..4, each 2..ace). Drawing place i takes that
// card out and moves the later cards down one place; this draw order fixes every deal for a given seed.
class Deck {
 public:
  Deck() {
    for (int i = 0; i < kDeckSize; ++i) ids[i] = static_cast<uint8_t>(i);
  }

  // The order id of the card at place i (0 <= i < the cards left), taken out of the deck.
  int take(int i) {
    const int id = ids[i];
#if defined(__SSE2__)
    // Every place from i on takes its right neighbour's card, chosen by a compare: a copy whose length
    // changes at every draw cost a mispredicted branch in the copy each time.
    const __m128i from = _mm_set1_epi8(static_cast<char>(i));
    const __m128i offsets = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int c = 0; c < kPlaces; c += 16) {
      const __m128i places = _mm_add_epi8(_mm_set1_epi8(static_cast<char>(c)), offsets);
      const __m128i keep = _mm_cmplt_epi8(places, from);
      const __m128i here = _mm_load_si128(reinterpret_cast<const __m128i*>(ids.data() + c));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ids.data() + c + 1));
      _mm_store_si128(reinterpret_cast<__m128i*>(ids.data() + c),
                      _mm_or_si128(_mm_and_si128(keep, here), _mm_andnot_si128(keep, next)));
    }
#else
    std::copy(ids.begin() + i + 1, ids.begin() + kDeckSize, ids.begin() + i);
#endif
    return id;
  }

 private:
  static constexpr int kPlaces = 64;  // the deck's places rounded up to whole 16-byte blocks
  // Past the places, room for the last block's read of its right neighbours.
  alignas(16) std::array<uint8_t, kPlaces + 16> ids{};
};

}  // namespace

PlayerType GameRules::getNextPlayer(PlayerType player) {
  switch (player) {
    case PLAYER_LEFT:
      return PLAYER_TOP;
    case PLAYER_TOP:
      return PLAYER_RIGHT;
    case PLAYER_RIGHT:
      return PLAYER_BOTTOM;
    default:
      return PLAYER_LEFT;
  }
}

PlayerType GameRules::getPrevPlayer(PlayerType player) {
  switch (player) {
    case PLAYER_LEFT:
      return PLAYER_BOTTOM;
    case PLAYER_TOP:
      return PLAYER_LEFT;
    case PLAYER_RIGHT:
      return PLAYER_TOP;
    case PLAYER_BOTTOM:
      return PLAYER_RIGHT;
    default:
      return PLAYER_LEFT;
  }
}

PlayerType GameRules::getOppositePlayer(PlayerType player) {
  switch (player) {
    case PLAYER_LEFT:
      return PLAYER_RIGHT;
    case PLAYER_TOP:
      return PLAYER_BOTTOM;
    case PLAYER_RIGHT:
      return PLAYER_LEFT;
    default:
      return PLAYER_TOP;
  }
}

PlayerType GameRules::getTurnFromRound(int) {
  int n = gstate.round % kSeats;
  if (n < 0) n = -n;
  PlayerType p = PLAYER_BOTTOM;
  for (int i = 0; i < n; ++i) p = getNextPlayer(p);
  return p;
}

PlayerType GameRules::getFirstPlayer() { return getFirstPlayer(gstate); }

PlayerType GameRules::getFirstPlayer(const GameState& state) {
  // Stepping back c seats round the table, in closed form: the trick flow asks this several times a card.
  const int c = std::clamp(state.turn_counter, 0, kSeats - 1);
  const int turn = state.turn;
  if (c == 0) return state.turn;
  // A seat out of range steps back to the left seat first, like getPrevPlayer.
  const int start = isSeat(turn) ? turn : PLAYER_LEFT + 1;
  return PlayerType((start - c + kSeats) % kSeats);
}

CardPositions GameRules::getAwayPosition(PlayerType winner) {
  switch (winner) {
    case PLAYER_LEFT:
      return CARD_POS_AWAY_LEFT;
    case PLAYER_TOP:
      return CARD_POS_AWAY_TOP;
    case PLAYER_RIGHT:
      return CARD_POS_AWAY_RIGHT;
    default:
      return CARD_POS_AWAY_BOTTOM;
  }
}

CardPositions GameRules::getPositionCard(PlayerType player) {
  switch (player) {
    case PLAYER_LEFT:
      return CARD_POS_TABLE_LEFT;
    case PLAYER_TOP:
      return CARD_POS_TABLE_TOP;
    case PLAYER_RIGHT:
      return CARD_POS_TABLE_RIGHT;
    case PLAYER_BOTTOM:
      return CARD_POS_TABLE_BOTTOM;
    default:
      return CARD_POS_NONE;
  }
}

int GameRules::getCardOrderId(CardSuits suit, CardValues value) {
  return isCard(suit, value) ? cardOrderId(suit, value) : -1;
}

int GameRules::getCardOrderId(const CardState& card) { return getCardOrderId(card.suit, card.value); }

void GameRules::getCardFromOrderId(int orderId, CardSuits& suit, CardValues& value) {
  const bool real = isOrderId(orderId);
  suit = CardSuits(real ? suitOfOrderId(orderId) : 0);
  value = CardValues(real ? valueOfOrderId(orderId) : 0);
}

int GameRules::getCardScore(CardSuits suit, CardValues value) {
  return isCard(suit, value) ? cardScore(suit, value) : -1;
}

int GameRules::getCardScore(const CardState& card) { return getCardScore(card.suit, card.value); }

int GameRules::getCardScore(int orderId) {
  return isOrderId(orderId) ? cardScore(suitOfOrderId(orderId), valueOfOrderId(orderId)) : -1;
}

bool GameRules::cardIsBigger(int suit1, int value1, int suit2, int value2) {
  if (suit1 == suit2) return value1 > value2;
  return suit1 == SUIT_SPADES;
}

bool GameRules::getPlayerCardsHave(PlayerType player, CardSuits suit) {
  // An emptied or damaged record carries a suit outside 1..4 and is no card.
  if (!isSeat(player) || !isSuit(suit)) return false;
  for (const CardState& c : gstate.players[player].hand)
    if (c.suit == suit) return true;
  return false;
}

int GameRules::getPlayerCardsCount(PlayerType player, CardSuits suit) {
  if (!isSeat(player) || !isSuit(suit)) return 0;
  int n = 0;
  for (const CardState& c : gstate.players[player].hand)
    if (c.suit == suit) ++n;
  return n;
}

int GameRules::getCardsCountInHands(CardSuits suit) {
  if (!isSuit(suit)) return 0;
  const int first = cardOrderId(suit, kLowestValue);
  const int last = std::min<int>(first + kSuitSize, static_cast<int>(gstate.out.size()));
  int n = 0;
  for (int i = first; i < last; ++i)
    if (gstate.out[i] == 0) ++n;
  return n;
}

bool GameRules::getPlayerCardsHave(const CandidateList& list, CardSuits suit) {
  for (const CardStateThink& c : list)
    if (c.suit == suit) return true;
  return false;
}

int GameRules::getCardId(engine::Node* node, PlayerType player) {
  if (node == nullptr || !isSeat(player)) return -1;
  const auto& hand = gstate.players[player].hand;
  for (size_t i = 0; i < hand.size(); ++i)
    if (hand[i].node == node) return static_cast<int>(i);
  return -1;
}

void GameRules::sortHand(PlayerType player) {
  if (!isSeat(player)) return;
  auto& hand = gstate.players[player].hand;
  // The suit's place sits above every 32-bit value, so a damaged value still sorts inside its own suit.
  auto key = [&](const CardState& c) { return int64_t{kHandSuitPlace[c.suit]} * (int64_t{1} << 33) + c.value; };
  std::erase_if(hand, [&](const CardState& c) { return !isSuit(c.suit); });
  // Insertion sort: a hand has at most 13 cards, and equal keys (a damaged record) keep their order.
  for (size_t i = 1; i < hand.size(); ++i) {
    const CardState c = hand[i];
    const int64_t k = key(c);
    size_t j = i;
    for (; j > 0 && key(hand[j - 1]) > k; --j) hand[j] = hand[j - 1];
    hand[j] = c;
  }
}

void GameRules::initPlayers() {
  GameState& g = gstate;
  g.out.assign(kDeckSize, 0);

  Deck deck;
  int size = kDeckSize;
  for (int p = PLAYER_LEFT; p <= PLAYER_BOTTOM; ++p) {
    auto& hand = g.players[p].hand;
    hand.clear();
    hand.reserve(kHandSize);
    const CardPositions position = p == PLAYER_BOTTOM ? CARD_POS_HAND_ENABLED : CARD_POS_HAND;
    uint64_t drawn = 0;
    for (int n = 0; n < kHandSize; ++n) {
      drawn |= cardmask::kCardBit[deck.take(Mt19937::rand(size))];
      --size;
    }
    // Emitting the drawn cards in hand order gives exactly what sortHand would make of them; within a
    // suit the lowest set bit is the lowest value.
    for (int suit : kHandSuitOrder)
      for (unsigned left = cardmask::suitBits(drawn, suit); left != 0; left &= left - 1)
        hand.push_back(
            CardState{nullptr, CardSuits(suit), CardValues(std::countr_zero(left) + kLowestValue), position, false});
  }

  for (int p = PLAYER_LEFT; p <= PLAYER_BOTTOM; ++p) {
    g.players[p].bid = p == PLAYER_BOTTOM ? 0 : -1;
    g.players[p].tricks = 0;
  }
}
