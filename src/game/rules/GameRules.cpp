// The round and trick flow: legal cards, playing a card, the trick's winner and history, the end of a
// trick and of a round, and the next round. The table's frame-driven advance calls these in order.
#include "game/rules/GameRules.h"

#include <algorithm>
#include <array>

#include "game/rules/ExpertPlayer.h"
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

void markPlayed(GameState& g, const CardState& card) {
  const int id = GameRules::getCardOrderId(card);
  if (id >= 0 && id < static_cast<int>(g.out.size())) g.out[id] = 1;
  if (card.suit == SUIT_SPADES) g.can_spades = 1;
}

}  // namespace

void GameRules::thinkPlayableCards(CardIndexList& list, PlayerType player) {
  list.clear();
  if (!isSeat(player)) return;
  GameState& g = gstate;
  const auto& hand = g.players[player].hand;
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
  const CardState* led = g.turn_counter != 0 ? getTableCard(g, getFirstPlayer(g)) : nullptr;
  if (led != nullptr) {
    const CardSuits suit = led->suit;
    for (int i = 0; i < limit; ++i) {
      picked[count] = i;
      count += followsSuit(hand[i], suit);
    }
  } else {
    const bool spadesOpen = g.can_spades == 1;
    for (int i = 0; i < limit; ++i) {
      picked[count] = i;
      count += mayLead(hand[i], spadesOpen);
    }
  }
  if (count == 0) pickAll();
  list.assign(picked, static_cast<size_t>(count));
}

void GameRules::thinkPlayerCard(PlayerType player) { thinkPlayerCard(player, nullptr); }

void GameRules::thinkPlayerCard(PlayerType player, DecisionReason* why) { playChosenCard(player, why, nullptr); }

void GameRules::thinkPlayerCard(PlayerType player, DecisionReason* why, const KnownCards& known) {
  playChosenCard(player, why, &known);
}

void GameRules::playChosenCard(PlayerType player, DecisionReason* why, const KnownCards* known) {
  if (!isSeat(player)) return;
  GameState& g = gstate;
  PlayerState& p = g.players[player];
  if (p.hand.empty()) {
    thinkPlayerTurnNext();
    return;
  }
  p.card_id = chooseCard(player, why, known);
  markPlayed(g, p.hand[p.card_id]);
  requestThink();
}

int GameRules::chooseCard(PlayerType player) { return chooseCard(player, nullptr); }

int GameRules::chooseCard(PlayerType player, DecisionReason* why) { return chooseCard(player, why, nullptr); }

int GameRules::chooseCard(PlayerType player, DecisionReason* why, const KnownCards* known) {
  if (!isSeat(player)) return -1;
  const PlayerState& p = gstate.players[player];
  if (p.hand.empty()) return -1;
  if (playsExpert(player)) return expert::chooseCard(player, why);
  if (known != nullptr) return chooseKnownCard(player, *known, why);
  CardIndexList list;
  thinkPlayableCards(list, player);
  // A single legal card is played as it is; a choice that is not a hand index falls back to the first card.
  // The list is never empty for a hand with cards, so the fallback serves only a damaged hand.
  int id = p.card_id;
  DecisionReason reason = DecisionReason::NoRealCard;
  if (list.size() >= 2) {
    id = thinkPlayerCardInner(player, list, &reason, known);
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
  GameState& g = gstate;
  PlayerState& p = g.players[PLAYER_BOTTOM];
  markPlayed(g, p.hand[i]);
  p.card_id = i;
  requestThink();
  return getCardOrderId(p.hand[i]);
}

void GameRules::thinkPlayerTurnNext() {
  GameState& g = gstate;
  g.turn_counter += 1;
  if (g.turn_counter < kSeats) g.turn = getNextPlayer(g.turn);
  requestThink();
}

PlayerType GameRules::thinkTrickPlayer() {
  GameState& g = gstate;
  PlayerType w = getFirstPlayer(g);
  const CardState* led = getTableCard(g, w);
  if (led == nullptr) return w;
  int best = getCardScore(*led);
  const CardSuits ledSuit = led->suit;
  // The leader's own card is met again in the loop and never beats: best starts at its score and only
  // rises. Which card beats which is as unpredictable as the deal, so the winner is chosen, not branched on.
  for (int i = 0; i < kSeats; ++i) {
    const CardState* c = getTableCard(g, i);
    if (c == nullptr) continue;
    const int x = getCardScore(*c);
    const bool beats = (x > best) & ((c->suit == SUIT_SPADES) | (c->suit == ledSuit));
    w = beats ? PlayerType(i) : w;
    best = beats ? x : best;
  }
  return w;
}

void GameRules::increasePlayerTricks(PlayerType player) {
  if (isSeat(player)) gstate.players[player].tricks += 1;
}

void GameRules::memoryHistory(PlayerType winner) {
  if (!isSeat(winner)) return;
  GameState& g = gstate;
  HistoryState page;
  for (int i = 0; i < kSeats; ++i) {
    const CardState* c = getTableCard(g, i);
    if (c == nullptr) return;
    page.cards[i] = CardState{nullptr, c->suit, c->value, CARD_POS_HAND, false};
  }
  page.trick_player = winner;
  if (g.history.capacity() < kHandSize) g.history.reserve(kHandSize);
  g.history.push_back(page);
}

void GameRules::clearHistory() {
  if (tableEvents != nullptr) tableEvents->historyCleared();
  gstate.history.clear();
}

void GameRules::removeSweptCards() {
  // Records are tested where they lie and moved only when one before them has gone: copying each record
  // through a temporary made every hand wait on its own stores.
  // A lambda rather than the function itself, so that the test is inlined instead of called per record.
  for (PlayerState& p : gstate.players) std::erase_if(p.hand, [](const CardState& c) { return leavesHandAtSweep(c); });
}

void GameRules::removeTrickCards() {
  for (PlayerState& p : gstate.players)
    if (p.card_id >= 0 && p.card_id < static_cast<int>(p.hand.size())) p.hand.erase(p.hand.begin() + p.card_id);
}

void GameRules::thinkPlayerTurnReload(PlayerType winner) {
  if (!isSeat(winner)) return;
  GameState& g = gstate;
  for (PlayerState& p : g.players) p.card_id = -1;
  g.turn = winner;
  g.turn_counter = 0;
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
