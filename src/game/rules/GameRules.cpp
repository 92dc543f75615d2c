// The round and trick flow: legal cards, playing a card, the trick's winner and history, the end of a
// trick and of a round, and the next round. The table's frame-driven advance calls these in order.
#include "game/rules/GameRules.h"

#include <algorithm>
#include <array>

#include "game/rules/TableEvents.h"

namespace {

// The legal-card rule: a follower plays the led suit, and a leader plays no spade before spades are
// broken; a seat with no such card may play any (thinkPlayableCards).
bool followsSuit(const CardState& c, CardSuits ledSuit) { return c.suit == ledSuit; }
bool mayLead(const CardState& c, bool spadesBroken) { return spadesBroken || c.suit != SUIT_SPADES; }

// The sweep: a card swept toward a trick's winner, or a record already emptied, leaves the hand.
bool leavesHandAtSweep(const CardState& c) {
  const bool swept = c.position >= CARD_POS_AWAY_LEFT && c.position <= CARD_POS_AWAY_BOTTOM;
  const bool emptied = c.node == nullptr && c.position == CARD_POS_NONE && c.suit == 0 && c.value == 0;
  return swept || emptied;
}

void requestThink() {
  if (GameRules::tableEvents != nullptr) GameRules::tableEvents->requestThink();
}

void markPlayed(const CardState& card) {
  const int id = GameRules::getCardOrderId(card);
  if (id >= 0 && id < static_cast<int>(GameRules::gstate.out.size())) GameRules::gstate.out[id] = 1;
  if (card.suit == SUIT_SPADES) GameRules::gstate.can_spades = 1;
}

}  // namespace

void GameRules::thinkPlayableCards(CardIndexList& list, PlayerType player) {
  list.clear();
  if (!isSeat(player)) return;
  const auto& hand = gstate.players[player].hand;
  const int n = static_cast<int>(hand.size());
  // Collected in locals first: the list's count then stays in a register while the hand is walked.
  std::array<int, kHandSize> picked{};
  int count = 0;
  auto pickAll = [&] {
    count = 0;
    for (int i = 0; i < n && count < kHandSize; ++i) picked[count++] = i;
  };

  // Branch-free selection: which cards match is unpredictable, a mispredicted branch per card is not.
  const int limit = n < kHandSize ? n : kHandSize;
  const CardState* led = gstate.turn_counter != 0 ? getTableCard(getFirstPlayer()) : nullptr;
  if (led != nullptr) {
    const CardSuits suit = led->suit;
    for (int i = 0; i < limit; ++i) {
      picked[count] = i;
      count += followsSuit(hand[i], suit);
    }
  } else {
    const bool spadesOpen = gstate.can_spades == 1;
    for (int i = 0; i < limit; ++i) {
      picked[count] = i;
      count += mayLead(hand[i], spadesOpen);
    }
  }
  if (count == 0) pickAll();
  list.assign(picked, static_cast<size_t>(count));
}

void GameRules::thinkPlayerCard(PlayerType player) { thinkPlayerCard(player, nullptr); }

void GameRules::thinkPlayerCard(PlayerType player, DecisionReason* why) {
  if (!isSeat(player)) return;
  PlayerState& p = gstate.players[player];
  if (p.hand.empty()) {
    thinkPlayerTurnNext();
    return;
  }
  p.card_id = chooseCard(player, why);
  markPlayed(p.hand[p.card_id]);
  requestThink();
}

int GameRules::chooseCard(PlayerType player) { return chooseCard(player, nullptr); }

int GameRules::chooseCard(PlayerType player, DecisionReason* why) {
  if (!isSeat(player)) return -1;
  const PlayerState& p = gstate.players[player];
  if (p.hand.empty()) return -1;
  CardIndexList list;
  thinkPlayableCards(list, player);
  // A single legal card is played as it is; a choice that is not a hand index falls back to the first card.
  // The list is never empty for a hand with cards, so the fallback serves only a damaged hand.
  int id = p.card_id;
  DecisionReason reason = DecisionReason::NoRealCard;
  if (list.size() >= 2) {
    id = thinkPlayerCardInner(player, list, &reason);
  } else if (list.size() == 1) {
    id = list[0];
    reason = DecisionReason::Forced;
  }
  const bool inHand = id >= 0 && id < static_cast<int>(p.hand.size());
  if (why != nullptr) *why = inHand ? reason : DecisionReason::NoRealCard;
  return inHand ? id : 0;
}

int GameRules::pushCard(engine::Node* node) {
  const int i = getCardId(node, PLAYER_BOTTOM);
  if (i < 0) return -1;
  PlayerState& p = gstate.players[PLAYER_BOTTOM];
  markPlayed(p.hand[i]);
  p.card_id = i;
  requestThink();
  return getCardOrderId(p.hand[i]);
}

void GameRules::thinkPlayerTurnNext() {
  gstate.turn_counter += 1;
  if (gstate.turn_counter < kSeats) gstate.turn = getNextPlayer(gstate.turn);
  requestThink();
}

PlayerType GameRules::thinkTrickPlayer() {
  PlayerType w = getFirstPlayer();
  const CardState* led = getTableCard(w);
  if (led == nullptr) return w;
  int best = getCardScore(*led);
  const CardSuits ledSuit = led->suit;
  for (int i = 0; i < kSeats; ++i) {
    if (i == w) continue;
    const CardState* c = getTableCard(i);
    if (c == nullptr) continue;
    const int x = getCardScore(*c);
    if (x > best && (c->suit == SUIT_SPADES || c->suit == ledSuit)) {
      w = PlayerType(i);
      best = x;
    }
  }
  return w;
}

void GameRules::increasePlayerTricks(PlayerType player) {
  if (isSeat(player)) gstate.players[player].tricks += 1;
}

void GameRules::memoryHistory(PlayerType winner) {
  if (!isSeat(winner)) return;
  HistoryState page;
  for (int i = 0; i < kSeats; ++i) {
    const CardState* c = getTableCard(i);
    if (c == nullptr) return;
    page.cards[i] = CardState{nullptr, c->suit, c->value, CARD_POS_HAND, false};
  }
  page.trick_player = winner;
  if (gstate.history.capacity() < kHandSize) gstate.history.reserve(kHandSize);
  gstate.history.push_back(page);
}

void GameRules::clearHistory() {
  if (tableEvents != nullptr) tableEvents->historyCleared();
  gstate.history.clear();
}

void GameRules::removeSweptCards() {
  for (PlayerState& p : gstate.players) {
    // Compacted without branches: which record goes is unpredictable.
    size_t kept = 0;
    for (size_t i = 0; i < p.hand.size(); ++i) {
      const CardState c = p.hand[i];
      p.hand[kept] = c;
      kept += !leavesHandAtSweep(c);
    }
    p.hand.resize(kept);
  }
}

void GameRules::thinkPlayerTurnReload(PlayerType winner) {
  if (!isSeat(winner)) return;
  for (PlayerState& p : gstate.players) p.card_id = -1;
  gstate.turn = winner;
  gstate.turn_counter = 0;
  checkGameEnd();
  requestThink();
}

void GameRules::checkGameEnd() {
  if (!gstate.players[PLAYER_BOTTOM].hand.empty()) return;
  gstate.step = 5;
  if (tableEvents != nullptr) tableEvents->roundEnded();
}

void GameRules::resetNewRound() {
  gstate.step = 0;
  gstate.round += 1;
  gstate.turn = getTurnFromRound(gstate.round);
  gstate.turn_counter = 0;
  gstate.can_spades = 0;

  if (tableEvents != nullptr) tableEvents->roundClearing();
  for (PlayerState& p : gstate.players) {
    p.hand.clear();
    p.card_id = -1;
  }
  clearHistory();
  initPlayers();

  if (tableEvents != nullptr) tableEvents->roundDealt();
}
