// Checking a decision request against what a real round allows, dealing the unseen cards to the other
// seats, and asking the rules. Everything in a request comes from outside: nothing here asserts on it.
#include "game/rules/DecisionRequest.h"

#include <algorithm>
#include <utility>

#include "game/rules/CardMasks.h"
#include "game/rules/ExpertPlayer.h"
#include "game/rules/GameRules.h"
#include "game/rules/Transcript.h"

namespace {

using R = GameRules;

constexpr const char* kSuitNames[kSuits + 1] = {"", "spades", "clubs", "diamonds", "hearts"};

std::string cardName(int orderId) {
  std::string out;
  Transcript::appendCard(out,
                         CardState{nullptr, CardSuits(suitOfOrderId(orderId)), CardValues(valueOfOrderId(orderId))});
  return out;
}

std::string indexed(const std::string& name, size_t i) { return name + "[" + std::to_string(i) + "]"; }

RequestError fault(std::string field, std::string message) {
  return RequestError{std::move(field), std::move(message)};
}

// As far as a saved game's totals go; a game to 500 stays far inside.
constexpr int kMaxScore = 100000;
constexpr int kExpertLevel = 3;
constexpr int64_t kMaxSeed = 0xFFFFFFFF;  // the games' seeds are 32-bit
// The totals' last digit counts the bags since the last penalty: every other part of a score is a multiple
// of 10.
int bagsOf(int score) { return (score % 10 + 10) % 10; }
// The seat that opens the round: the bottom seat opens the first, each round the next seat.
int openerOf(int round) { return (PLAYER_BOTTOM + round % kSeats) % kSeats; }

unsigned suitBit(int suit) { return 1u << suit; }
constexpr unsigned kAllSuits = (1u << SUIT_SPADES) | (1u << SUIT_CLUBS) | (1u << SUIT_DIAMONDS) | (1u << SUIT_HEARTS);

// The seat whose card takes the trick: the rules' own comparison, card by card in the order played.
int trickWinner(const TrickPlay& trick) {
  size_t best = 0;
  for (size_t i = 1; i < trick.cards.size(); ++i) {
    const int c = trick.cards[i], b = trick.cards[best];
    if (R::cardIsBigger(suitOfOrderId(c), valueOfOrderId(c), suitOfOrderId(b), valueOfOrderId(b))) best = i;
  }
  return (trick.leader + static_cast<int>(best)) % kSeats;
}

// What the round so far shows, gathered by the walk over the request's cards.
struct RoundFacts {
  std::array<std::string, kDeckSize> placeOf{};  // the field that holds each card; empty for an unseen card
  std::array<unsigned, kSeats> shownVoid{};      // bit s: the seat cannot hold suit s any more
  std::array<int, kSeats> won{};
  std::array<int, kSeats> handSize{};  // cards each seat still has in its hand, a card on the table not counted
  bool spadesBroken = false;
  int leader = 0;  // of the trick being played
  int cardsDown = 0;
  std::array<int, kSuits + 1> unseen{};  // unseen cards by suit
};

// Notes the card's field, or names the field where it already is.
std::optional<RequestError> place(RoundFacts& facts, int card, const std::string& field) {
  if (!isOrderId(card)) return fault(field, "not a card");
  if (!facts.placeOf[card].empty()) return fault(field, cardName(card) + " is also at " + facts.placeOf[card]);
  facts.placeOf[card] = field;
  return std::nullopt;
}

// One trick's cards in order: each must be a card its seat could play by the follow-suit rule, given what
// the seat has shown before. A follower off the led suit shows it has none of it; a spade led before spades
// are broken shows the leader has nothing else.
std::optional<RequestError> walkTrick(RoundFacts& facts, const TrickPlay& trick, const std::string& field,
                                      bool finished) {
  if (auto e = DecisionRequest::checkSeat(field + ".leader", trick.leader)) return e;
  if (trick.leader != facts.leader)
    return fault(field + ".leader",
                 std::to_string(trick.leader) + ", but seat " + std::to_string(facts.leader) + " leads this trick");
  const size_t n = trick.cards.size();
  if (finished && n != kSeats)
    return fault(field + ".cards", std::to_string(n) + " cards, a finished trick has " + std::to_string(kSeats));
  if (!finished && n >= kSeats)
    return fault(field + ".cards", std::to_string(n) + " cards, the trick being played has at most 3");
  int ledSuit = 0;
  for (size_t j = 0; j < n; ++j) {
    const std::string at = indexed(field + ".cards", j);
    const int card = trick.cards[j];
    if (auto e = place(facts, card, at)) return e;
    const int seat = (trick.leader + static_cast<int>(j)) % kSeats;
    const int suit = suitOfOrderId(card);
    if ((facts.shownVoid[seat] & suitBit(suit)) != 0)
      return fault(
          at, cardName(card) + ", but seat " + std::to_string(seat) + " showed no " + kSuitNames[suit] + " earlier");
    if (j == 0) {
      ledSuit = suit;
      if (suit == SUIT_SPADES && !facts.spadesBroken) facts.shownVoid[seat] |= kAllSuits & ~suitBit(SUIT_SPADES);
    } else if (suit != ledSuit) {
      facts.shownVoid[seat] |= suitBit(ledSuit);
    }
    if (suit == SUIT_SPADES) facts.spadesBroken = true;
    facts.handSize[seat] -= 1;
  }
  if (finished) {
    const int winner = trickWinner(trick);
    facts.won[winner] += 1;
    facts.leader = winner;
  } else {
    facts.cardsDown = static_cast<int>(n);
  }
  return std::nullopt;
}

// How many cards of each suit each seat gets from the unseen ones: every suit a seat holds at least once,
// no suit it does not hold, and exactly its hand size. A transport problem of four suits and four seats,
// solved as a flow after the one card per held suit is set aside.
class UnseenDeal {
 public:
  using Counts = std::array<std::array<int, kSeats>, kSuits + 1>;  // [suit][seat]

  // allowed[p]: the suits seat p may hold; held[p]: those it must hold at least once.
  bool solve(const std::array<int, kSuits + 1>& unseen, const std::array<int, kSeats>& sizes,
             const std::array<unsigned, kSeats>& allowed, const std::array<unsigned, kSeats>& held) {
    capacity = {};
    counts = {};
    int supply = 0, demand = 0;
    for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) {
      int left = unseen[suit];
      for (int p = 0; p < kSeats; ++p) {
        if ((held[p] & suitBit(suit)) != 0) {
          counts[suit][p] = 1;
          --left;
        }
        if ((allowed[p] & suitBit(suit)) != 0) capacity[suit][kSeatNode + p] = kDeckSize;
      }
      if (left < 0) return false;
      capacity[kSource][suit] = left;
      supply += left;
    }
    for (int p = 0; p < kSeats; ++p) {
      int left = sizes[p];
      for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) left -= counts[suit][p];
      if (left < 0) return false;
      capacity[kSeatNode + p][kSink] = left;
      demand += left;
    }
    if (supply != demand) return false;
    int flow = 0;
    for (int pushed = augment(); pushed > 0; pushed = augment()) flow += pushed;
    if (flow != supply) return false;
    // What went back along a suit-to-seat edge is the flow on it.
    for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit)
      for (int p = 0; p < kSeats; ++p) counts[suit][p] += capacity[kSeatNode + p][suit];
    return true;
  }

  const Counts& result() const { return counts; }

 private:
  static constexpr int kSource = 0;  // nodes 1..4 are the suits
  static constexpr int kSeatNode = kSuits + 1;
  static constexpr int kSink = kSeatNode + kSeats;
  static constexpr int kNodes = kSink + 1;

  // One augmenting path by depth-first search; the amount pushed along it, 0 when there is none.
  int augment() {
    std::array<bool, kNodes> seen{};
    return push(kSource, kDeckSize, seen);
  }
  int push(int node, int amount, std::array<bool, kNodes>& seen) {
    if (node == kSink) return amount;
    seen[node] = true;
    for (int next = 0; next < kNodes; ++next) {
      if (seen[next] || capacity[node][next] <= 0) continue;
      if (int got = push(next, std::min(amount, capacity[node][next]), seen); got > 0) {
        capacity[node][next] -= got;
        capacity[next][node] += got;
        return got;
      }
    }
    return 0;
  }

  std::array<std::array<int, kNodes>, kNodes> capacity{};
  Counts counts{};
};

unsigned suitsOfCards(const std::vector<int>& cards) {
  unsigned bits = 0;
  for (int c : cards) bits |= suitBit(suitOfOrderId(c));
  return bits;
}

std::string suitList(unsigned bits) {
  std::string out;
  for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit)
    if ((bits & suitBit(suit)) != 0) out += (out.empty() ? "" : " ") + std::string(kSuitNames[suit]);
  return out.empty() ? "none" : out;
}

// The whole check, leaving what it learnt in facts and the other seats' suit counts in deal.
std::optional<RequestError> analyse(const DecisionRequest& r, RoundFacts& facts, UnseenDeal& deal) {
  const bool card = r.decision == DecisionKind::Card;
  if (auto e = DecisionRequest::checkSeat("seat", r.seat)) return e;
  if (r.difficulty < 0 || r.difficulty > kExpertLevel)
    return fault("difficulty", std::to_string(r.difficulty) + " is not 0, 1, 2 or 3");
  if (auto e = DecisionRequest::checkSeat("opener", r.opener)) return e;
  if (r.round && *r.round < 0) return fault("round", std::to_string(*r.round) + " is not a round (0 or more)");
  if (r.round && openerOf(*r.round) != r.opener)
    return fault("round", std::to_string(*r.round) + ", but seat " + std::to_string(openerOf(*r.round)) +
                              " opens that round, not seat " + std::to_string(r.opener));
  for (size_t side = 0; side < r.scores.size(); ++side)
    if (r.scores[side] < -kMaxScore || r.scores[side] > kMaxScore)
      return fault(indexed("scores", side), std::to_string(r.scores[side]) + " is not a game total (-" +
                                                std::to_string(kMaxScore) + " to " + std::to_string(kMaxScore) + ")");
  // Seats 1 and 3 are the table's own side.
  if (R::isGameFinal(r.scores[1], r.scores[0]))
    return fault("scores", std::to_string(r.scores[0]) + " to " + std::to_string(r.scores[1]) +
                               ": the game is over, no round follows");
  if (r.bags)
    for (size_t side = 0; side < r.bags->size(); ++side) {
      const int given = (*r.bags)[side];
      if (given < 0 || given > 9) return fault(indexed("bags", side), std::to_string(given) + " is not 0 to 9");
      if (given != bagsOf(r.scores[side]))
        return fault(indexed("bags", side), std::to_string(given) + ", but the total " +
                                                std::to_string(r.scores[side]) + " counts " +
                                                std::to_string(bagsOf(r.scores[side])));
    }
  if (r.seed < 0 || r.seed > kMaxSeed)
    return fault("seed", std::to_string(r.seed) + " is not a game seed (0 to " + std::to_string(kMaxSeed) + ")");
  for (int p = 0; p < kSeats; ++p)
    if (r.bids[p] < -1 || r.bids[p] > kMaxBid)
      return fault(indexed("bids", p), std::to_string(r.bids[p]) + " is not a bid (0 to 13, or none yet)");
  if (r.taken)
    for (int p = 0; p < kSeats; ++p)
      if ((*r.taken)[p] < 0 || (*r.taken)[p] > kHandSize)
        return fault(indexed("taken", p), std::to_string((*r.taken)[p]) + " is not a number of tricks (0 to 13)");

  for (size_t i = 0; i < r.hand.size(); ++i)
    if (auto e = place(facts, r.hand[i], indexed("hand", i))) return e;

  if (!card && !r.played.empty()) return fault("played", "tricks are played only after the bidding");
  if (!card && r.trick && !r.trick->cards.empty()) return fault("trick", "cards are played only after the bidding");
  if (r.played.size() >= kHandSize)
    return fault("played", std::to_string(r.played.size()) + " tricks, the round is over after 12 and a last card");

  facts.handSize.fill(kHandSize);
  facts.leader = r.opener;
  for (size_t t = 0; t < r.played.size(); ++t)
    if (auto e = walkTrick(facts, r.played[t], indexed("played", t), true)) return e;
  if (r.trick) {
    if (auto e = walkTrick(facts, *r.trick, "trick", false)) return e;
  }

  if (card) {
    const int toPlay = (facts.leader + facts.cardsDown) % kSeats;
    if (r.seat != toPlay)
      return fault("seat", std::to_string(r.seat) + ", but seat " + std::to_string(toPlay) + " is to play");
    for (int p = 0; p < kSeats; ++p)
      if (r.bids[p] < 0) return fault(indexed("bids", p), "none yet, but the bidding is over");
  } else {
    // The bidding goes round from the opener: the seats before this one have bid, it and the rest have not.
    bool before = true;
    for (int k = 0, p = r.opener; k < kSeats; ++k, p = (p + 1) % kSeats) {
      if (p == r.seat) before = false;
      if (before && r.bids[p] < 0)
        return fault(indexed("bids", p),
                     "none yet, but seat " + std::to_string(p) + " bids before seat " + std::to_string(r.seat));
      if (!before && r.bids[p] >= 0)
        return fault(indexed("bids", p),
                     std::to_string(r.bids[p]) + ", but seat " + std::to_string(p) +
                         (p == r.seat ? " is to bid now" : " bids after seat " + std::to_string(r.seat)));
    }
  }

  // The deciding seat has no card down in the trick being played: its hand is all that is left.
  const int expected = facts.handSize[r.seat];
  if (static_cast<int>(r.hand.size()) != expected)
    return fault("hand", std::to_string(r.hand.size()) + " cards, " + std::to_string(expected) + " expected");
  for (size_t i = 0; i < r.hand.size(); ++i) {
    const int suit = suitOfOrderId(r.hand[i]);
    if ((facts.shownVoid[r.seat] & suitBit(suit)) != 0)
      return fault(indexed("hand", i), cardName(r.hand[i]) + ", but seat " + std::to_string(r.seat) + " showed no " +
                                           kSuitNames[suit] + " earlier");
  }

  if (r.taken)
    for (int p = 0; p < kSeats; ++p)
      if ((*r.taken)[p] != facts.won[p])
        return fault(indexed("taken", p), std::to_string((*r.taken)[p]) + ", but seat " + std::to_string(p) + " won " +
                                              std::to_string(facts.won[p]) + " of the tricks played");
  if (r.spadesBroken && *r.spadesBroken != facts.spadesBroken)
    return fault("spades_broken",
                 facts.spadesBroken ? "false, but a spade has been played" : "true, but no spade has been played");

  for (int id = 0; id < kDeckSize; ++id)
    if (facts.placeOf[id].empty()) facts.unseen[suitOfOrderId(id)] += 1;

  // The suits of the other seats: all the rules read of their hands.
  std::array<unsigned, kSeats> allowed{}, held{};
  std::array<int, kSeats> sizes = facts.handSize;
  sizes[r.seat] = 0;
  for (int p = 0; p < kSeats; ++p) {
    const std::string at = indexed("suits", p);
    const std::optional<unsigned>& s = r.suits[p];
    if (s && (*s & ~kAllSuits) != 0) return fault(at, "not a set of suits");
    if (p == r.seat) {
      if (s && *s != suitsOfCards(r.hand))
        return fault(at, suitList(*s) + ", but the hand holds " + suitList(suitsOfCards(r.hand)));
      continue;
    }
    if (!s) {
      if (card) return fault(at, "missing: the card choice reads which suits every other seat holds");
      allowed[p] = kAllSuits & ~facts.shownVoid[p];
      continue;
    }
    if (const unsigned v = *s & facts.shownVoid[p]; v != 0)
      return fault(at, suitList(*s) + ", but seat " + std::to_string(p) + " showed no " + suitList(v) + " earlier");
    for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit)
      if ((*s & suitBit(suit)) != 0 && facts.unseen[suit] == 0)
        return fault(at, suitList(*s) + ", but no card of " + kSuitNames[suit] + " is unseen");
    int count = 0;
    for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) count += (*s & suitBit(suit)) != 0;
    if (count > sizes[p])
      return fault(at, std::to_string(count) + " suits in a hand of " + std::to_string(sizes[p]) + " cards");
    allowed[p] = held[p] = *s;
  }
  for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) {
    bool anyHolder = false;
    for (int p = 0; p < kSeats; ++p) anyHolder = anyHolder || (allowed[p] & suitBit(suit)) != 0;
    if (facts.unseen[suit] > 0 && !anyHolder)
      return fault("suits", std::to_string(facts.unseen[suit]) + " unseen cards of " + kSuitNames[suit] +
                                ", but no other seat holds " + kSuitNames[suit]);
  }
  if (!deal.solve(facts.unseen, sizes, allowed, held))
    return fault("suits", "the unseen cards cannot be dealt to the other seats with these suits and hand sizes");
  return std::nullopt;
}

CardState cardState(int orderId, CardPositions position) {
  return CardState{nullptr, CardSuits(suitOfOrderId(orderId)), CardValues(valueOfOrderId(orderId)), position, false};
}

}  // namespace

std::optional<RequestError> DecisionRequest::checkSeat(const std::string& field, int value) {
  if (isSeat(value)) return std::nullopt;
  return fault(field, std::to_string(value) + " is not a seat (0 to 3)");
}

std::optional<RequestError> DecisionRequest::check() const {
  RoundFacts facts;
  UnseenDeal deal;
  return analyse(*this, facts, deal);
}

void DecisionRequest::load() const {
  RoundFacts facts;
  UnseenDeal deal;
  [[maybe_unused]] const bool valid = !analyse(*this, facts, deal).has_value();
  assert(valid && "DecisionRequest::load(): the request does not pass check()");

  GameState g;
  g.exist = true;
  g.step = decision == DecisionKind::Card ? 4 : 1;
  // Without the round's number, the first round the opener opens.
  g.round = round.value_or((opener - PLAYER_BOTTOM + kSeats) % kSeats);
  g.score_them = scores[0];
  g.score_we = scores[1];
  g.out.assign(kDeckSize, 0);
  for (const TrickPlay& t : played) {
    HistoryState page;
    for (size_t j = 0; j < t.cards.size(); ++j) {
      page.cards[(t.leader + j) % kSeats] = cardState(t.cards[j], CARD_POS_HAND);
      g.out[t.cards[j]] = 1;
    }
    page.trick_player = trickWinner(t);
    g.history.push_back(page);
  }
  std::array<int, kSeats> tableCard{-1, -1, -1, -1};
  if (trick)
    for (size_t j = 0; j < trick->cards.size(); ++j) {
      tableCard[(trick->leader + j) % kSeats] = trick->cards[j];
      g.out[trick->cards[j]] = 1;
    }
  g.can_spades = facts.spadesBroken ? 1 : 0;
  g.turn = PlayerType(seat);
  g.turn_counter = facts.cardsDown;

  for (int p = 0; p < kSeats; ++p) {
    g.players[p].bid = bids[p];
    g.players[p].tricks = facts.won[p];
  }
  // The table holds 0 for the bottom seat until it bids, as a new deal leaves it.
  if (g.players[PLAYER_BOTTOM].bid < 0) g.players[PLAYER_BOTTOM].bid = 0;
  for (int c : hand) g.players[seat].hand.push_back(cardState(c, CARD_POS_HAND));
  // The other seats: the unseen cards of each suit in order, as many as the deal gives each seat.
  for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) {
    int p = 0, given = 0;
    for (int id = cardOrderId(suit, kLowestValue); id < cardOrderId(suit, kLowestValue) + kSuitSize; ++id) {
      if (!facts.placeOf[id].empty()) continue;
      while (p < kSeats && given == deal.result()[suit][p]) {
        ++p;
        given = 0;
      }
      if (p == kSeats) break;
      g.players[p].hand.push_back(cardState(id, CARD_POS_HAND));
      ++given;
    }
  }
  for (int p = 0; p < kSeats; ++p)
    if (tableCard[p] >= 0) g.players[p].hand.push_back(cardState(tableCard[p], R::getPositionCard(PlayerType(p))));

  R::gstate = std::move(g);
  R::difficulty = difficulty;
  R::seatLevels = {-1, -1, -1, -1};
  expert::setGameSeed(static_cast<uint64_t>(seed));
  for (int p = 0; p < kSeats; ++p) {
    R::sortHand(PlayerType(p));
    auto& h = R::gstate.players[p].hand;
    for (size_t i = 0; i < h.size(); ++i)
      if (tableCard[p] >= 0 && R::getCardOrderId(h[i]) == tableCard[p])
        R::gstate.players[p].card_id = static_cast<int>(i);
  }
}

std::optional<RequestError> DecisionRequest::decide(DecisionAnswer& answer) const {
  if (auto e = check()) return e;
  load();
  answer = DecisionAnswer{};
  // The expert is asked itself, for the score it expects besides its choice; the table would ask it the same.
  const bool expertLevel = difficulty == kExpertLevel;
  expert::Outcome outcome;
  if (decision == DecisionKind::Bid) {
    answer.bid = expertLevel ? expert::chooseBid(PlayerType(seat), &answer.reason, &outcome)
                             : R::computeBid(PlayerType(seat), &answer.reason);
  } else {
    const int index = expertLevel ? expert::chooseCard(PlayerType(seat), &answer.reason, &outcome)
                                  : R::chooseCard(PlayerType(seat), &answer.reason);
    answer.card = R::getCardOrderId(R::gstate.players[seat].hand[index]);
  }
  // A forced card, or a position the sampler could not deal, is left to the fixed rules and has no score.
  if (answer.reason == DecisionReason::ExpertBid || answer.reason == DecisionReason::ExpertCard)
    answer.expectedScore = outcome.expectedScore;
  return std::nullopt;
}
