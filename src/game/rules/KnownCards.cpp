// Reading the masks from a game, and keeping them through a card played and a trick swept.
#include "game/rules/KnownCards.h"

#include "game/rules/CardMasks.h"

namespace {

bool isSwept(const CardState& c) { return c.position >= CARD_POS_AWAY_LEFT && c.position <= CARD_POS_AWAY_BOTTOM; }

}  // namespace

bool KnownCards::readFrom(const GameState& g) {
  *this = KnownCards{};
  if (g.out.size() < kDeckSize) return false;
  uint64_t seen = 0;
  for (int seat = 0; seat < kSeats; ++seat) {
    int lastPlace = -1;
    for (const CardState& c : g.players[seat].hand) {
      // Only while every record is a distinct real card do the masks answer exactly what a walk over the
      // records would; only the trick's cards may be swept, which sweepTrick knows of; and only a hand in
      // hand order has its cards' indexes follow from the mask.
      if (!isCard(c.suit, c.value) || isSwept(c)) return false;
      const int place = kHandSuitPlace[c.suit] * kSuitSize + c.value - kLowestValue;
      if (place <= lastPlace) return false;
      lastPlace = place;
      const uint64_t bit = cardmask::kCardBit[cardOrderId(c.suit, c.value)];
      if ((seen & bit) != 0) return false;
      seen |= bit;
      hands[seat] |= bit;
    }
  }
  unplayed = cardmask::unplayedCards(g.out);
  return true;
}

void KnownCards::markPlayed(const CardState& card) {
  if (isCard(card.suit, card.value)) unplayed &= ~cardmask::kCardBit[cardOrderId(card.suit, card.value)];
}

void KnownCards::sweepTrick(const GameState& g) {
  for (int seat = 0; seat < kSeats; ++seat) {
    const PlayerState& p = g.players[seat];
    if (p.card_id < 0 || p.card_id >= static_cast<int>(p.hand.size())) continue;
    const CardState& c = p.hand[p.card_id];
    if (isCard(c.suit, c.value)) hands[seat] &= ~cardmask::kCardBit[cardOrderId(c.suit, c.value)];
  }
}
