// The computer players: the bid from a hand, and the card choice (assessment, leads, following),
// with the control and discard values it rests on. Deterministic; nothing is drawn from the generator.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/rules/CardMasks.h"
#include "game/rules/ExpertPlayer.h"
#include "game/rules/GameRules.h"
#include "game/rules/KnownCards.h"
#include "game/rules/TableEvents.h"

namespace {

using namespace cardmask;

// The facts every value function of one decision reads, taken once from the game. The game is passed in
// rather than read from GameRules::gstate at each use: a per-thread object with a destructor costs a call
// on every access.
struct DecisionFacts {
  const GameState* state;
  uint64_t unplayed = 0;                 // out flag 0
  uint64_t own = 0;                      // the deciding seat's cards, its card on the table in this trick included
  std::array<unsigned, kSeats> suits{};  // bit k: the seat holds a card of suit k (a card on the table counts)

  DecisionFacts(const GameState& g, int seat) : state(&g), unplayed(unplayedCards(g.out)) {
    // Only the deciding seat's cards matter one by one; of the others, the suits they hold.
    for (int p = 0; p < kSeats; ++p) suits[p] = suitsOf(g.players[p].hand);
    if (isSeat(seat)) own = cardsOf(g.players[seat].hand);
  }

  // The same facts from masks kept by the driver, which stand for hands of distinct real cards only.
  DecisionFacts(const GameState& g, int seat, const KnownCards& known) : state(&g), unplayed(known.unplayed) {
    for (int p = 0; p < kSeats; ++p) suits[p] = suitsOfCards(known.hands[p]);
    if (isSeat(seat)) own = known.hands[seat];
  }

  bool holds(int seat, int suit) const { return isSeat(seat) && isSuit(suit) && ((suits[seat] >> suit) & 1u) != 0; }
};

// The control value of a card for seat s (getAIcardValue): how many cards of the suit the others still
// hold when none of them can beat it, otherwise negative.
inline int controlValue(const DecisionFacts& facts, int s, int suit, int value) {
  if (!isSeat(s) || !isSuit(suit)) return 0;
  uint64_t higher;
  if (value == 0) {
    higher = suitMask(suit);  // a card below the suit's deuce: every card of the suit is higher
  } else if (isValue(value)) {
    higher = suitMask(suit) & aboveMask(cardOrderId(suit, value));
  } else {
    return 0;
  }
  const int total = countIn(facts.unplayed, suit);
  const int higherCount = countIn(facts.unplayed & higher, suit);
  const int own = countIn(facts.own, suit);
  const int ownHigher = countIn(facts.own & higher, suit);
  const int outside = total - own;
  const int outsideHigher = higherCount - ownHigher;
  if (outsideHigher <= 0) return outside;
  // Only a played card still in a hand could push this below 1; keep the division defined.
  const int denominator = std::max(1, outside - outsideHigher + 1);
  return -1000 * outsideHigher / denominator;
}

// The discard value of s's hand card idx (getAIcardValueToDiscard): high for a card with many lower cards
// still out, so likely to take a trick later.
int discardValue(const DecisionFacts& facts, int s, int idx) {
  if (!isSeat(s)) return 0;
  const auto& hand = facts.state->players[s].hand;
  if (idx < 0 || idx >= static_cast<int>(hand.size())) return 0;
  const CardSuits suit = hand[idx].suit;
  if (!isSuit(suit)) return 0;

  int best = 0;
  int k = 0;
  for (int j = 0; j <= idx; ++j) {
    if (hand[j].suit != suit) continue;
    ++k;
    if (!isValue(hand[j].value)) continue;
    const int id = cardOrderId(suit, hand[j].value);
    const int below = countIn(facts.unplayed & belowMask(id), suit);
    best = std::max(best, std::max(0, below - 2 * (k - 1)) * 1000 / k);
  }

  int holders = -1;
  for (int p = 0; p < kSeats; ++p)
    if (facts.holds(p, suit)) ++holders;
  const int m = std::min(holders, countIn(facts.unplayed, suit) - countIn(facts.own, suit));
  return m > 0 ? best / (m + 1) : best;
}

// A chosen hand index with the rule that chose it; returned in registers, so the reason costs nothing
// when nobody reads it.
struct Choice {
  int index;
  DecisionReason why;
};

int bidOrZero(const GameState& g, PlayerType p) {
  const int b = g.players[p].bid;
  return b == -1 ? 0 : b;
}

// One card decision: the candidates, the assessment of the trick and the round, and the rules that
// pick a card from them. Built on the stack per call, so a decision allocates nothing.
class Decision {
 public:
  Decision(const GameState& state, PlayerType seat, const GameRules::CandidateList& candidates, const KnownCards* known)
      : s(seat),
        cand(candidates),
        g(state),
        facts(known != nullptr ? DecisionFacts(state, seat, *known) : DecisionFacts(state, seat)) {
    assess();
  }

  Choice choose() {
    if (leading) return (contest || coverNil) ? strongLead() : safeLead();
    return follow();
  }

 private:
  int value(const CardStateThink& c) const { return controlValue(facts, s, c.suit, c.value); }
  int discard(const CardStateThink& c) const { return discardValue(facts, s, c.index); }

  // The seat's card on the table in this trick, as GameRules::getTableCard finds it.
  const CardState* tableCard(int seat) const {
    if (!isSeat(seat)) return nullptr;
    const PlayerState& player = g.players[seat];
    if (player.card_id < 0 || player.card_id >= static_cast<int>(player.hand.size())) return nullptr;
    return &player.hand[player.card_id];
  }

  void assess() {
    p = GameRules::getOppositePlayer(s);
    nx = GameRules::getNextPlayer(s);
    pv = GameRules::getPrevPlayer(s);
    leading = g.turn_counter < 1;
    leader = leading ? s : GameRules::getFirstPlayer(g);
    const CardState* led = leading ? nullptr : tableCard(leader);
    if (led == nullptr) {
      // A trick whose leading card cannot be found is played as a lead, as the legal list was.
      leading = true;
      leader = s;
    }
    winner = leader;

    if (!leading) {
      bestSuit = led->suit;
      bestValue = led->value;
      for (int j = 0; j < kSeats; ++j) {
        if (j == s) continue;
        const CardState* c = tableCard(j);
        if (c != nullptr && GameRules::cardIsBigger(c->suit, c->value, bestSuit, bestValue)) {
          bestSuit = c->suit;
          bestValue = c->value;
          winner = PlayerType(j);
        }
      }
      bestScore = GameRules::getCardScore(CardSuits(bestSuit), CardValues(bestValue));
      ledSuit = led->suit;
      holdsLed = facts.holds(s, ledSuit);
      partnerCard = tableCard(p);
      if (partnerCard != nullptr) partnerScore = GameRules::getCardScore(*partnerCard);
    }

    const PlayerState& me = g.players[s];
    const PlayerState& partner = g.players[p];
    bidsUs = me.bid + partner.bid;
    bidsThem = g.players[nx].bid + g.players[pv].bid;
    tricksUs = me.tricks + partner.tricks;
    tricksThem = g.players[nx].tricks + g.players[pv].tricks;

    // A trick nobody can take from its winner already counts for the winner's side.
    if (isTrickDecided()) {
      if (winner == s || winner == p)
        ++tricksUs;
      else
        ++tricksThem;
    }

    ownNil = me.bid == 0 && me.tricks == 0;
    const bool partnerNil = partner.bid == 0 && partner.tricks == 0;
    wantTricks = !ownNil;
    coverNil = !ownNil && partnerNil && (partnerScore < 1 || winner == p);
    const int level = GameRules::seatLevels[s];
    smart = level >= 0 ? level >= 2 : s == PLAYER_TOP || s == PLAYER_BOTTOM || GameRules::difficulty == 2;

    tricksUs += spadeTricksUs();
    tricksThem += spadeTricksThem();

    contest = (tricksUs < bidsUs || tricksThem < bidsThem) && !ownNil &&
              (tricksUs < bidsUs || tricksUs + bidsThem <= kHandSize) &&
              (tricksThem < bidsThem || tricksThem + bidsUs <= kHandSize);
    if (!contest && !leading) wantTricks = false;
  }

  // Nobody can beat the best card any more: no unplayed card of any suit, the seat's own included, has a
  // higher card score.
  bool isTrickDecided() const { return !leading && (facts.unplayed & kScoreAbove[bestScore + 1]) == 0; }

  // The tricks our spades should still take.
  int spadeTricksUs() const {
    const uint64_t mySpades = facts.own & kSpadeMask;
    // s puts a spade into this trick when it follows a spade lead or trumps.
    const bool spadeGoesIn = s != leader && (ledSuit == SUIT_SPADES || !holdsLed);

    if (!facts.holds(nx, SUIT_SPADES) && !facts.holds(pv, SUIT_SPADES)) {
      // The opponents have none: every unplayed spade not ours is the partner's.
      int mine = countIn(mySpades, SUIT_SPADES);
      int theirs = countIn(facts.unplayed, SUIT_SPADES) - mine;
      if (s != leader && bestSuit == SUIT_SPADES) {
        if (spadeGoesIn) --mine;
        if (winner == p) ++theirs;
      }
      return std::max(mine, theirs);
    }
    // From the ace down, a spade of ours is lost when more unplayed spades lie above it than we have
    // looked at or already lost. Only our own spades are visited, a few at most, highest first.
    int k = 0, lost = 0;
    for (unsigned left = suitBits(mySpades, SUIT_SPADES); left != 0; ++k) {
      const int id = std::bit_width(left) - 1;  // spades are order ids 0..12
      left &= ~(1u << id);
      const int above = countIn(facts.unplayed & aboveMask(id), SUIT_SPADES) +
                        (spadeGoesIn && cardScore(SUIT_SPADES, valueOfOrderId(id)) < bestScore);
      lost += above > k + lost;
    }
    return k - lost;
  }

  // The tricks the opponents' spades should still take; only counted when the partner has none.
  int spadeTricksThem() const {
    if (facts.holds(p, SUIT_SPADES)) return 0;
    const uint64_t mySpades = facts.own & kSpadeMask;
    const int q = (facts.holds(nx, SUIT_SPADES) && facts.holds(pv, SUIT_SPADES)) ? 2 : 1;
    const bool partnerWinsHere = s != leader && nx != leader && winner == p;
    // From the ace down, each of our spades at or above an unplayed spade covers q + 1 of them. Only the
    // unplayed spades are visited, highest first.
    const int total = countIn(facts.unplayed, SUIT_SPADES);
    int covered = 0;
    for (unsigned left = suitBits(facts.unplayed, SUIT_SPADES); left != 0;) {
      const int id = std::bit_width(left) - 1;  // spades are order ids 0..12
      left &= ~(1u << id);
      const int mineAtOrAbove = countIn(mySpades & ~belowMask(id), SUIT_SPADES);
      const int x =
          (q + 1) * mineAtOrAbove + (partnerWinsHere && cardScore(SUIT_SPADES, valueOfOrderId(id)) < bestScore);
      covered += covered < x;
    }
    return (total - covered + q - 1) / q;
  }

  // Lowest candidate of the suit; the first candidate when the suit has none.
  Choice lowestOf(int suit, DecisionReason why) const {
    int pick = -1;
    for (size_t i = 0; i < cand.size(); ++i)
      if (cand[i].suit == suit && (pick < 0 || cand[i].value < cand[pick].value)) pick = static_cast<int>(i);
    return {cand[pick < 0 ? 0 : pick].index, why};
  }

  Choice highestScore(DecisionReason why) const {
    size_t pick = 0;
    for (size_t i = 1; i < cand.size(); ++i)
      if (cand[i].score > cand[pick].score) pick = i;
    return {cand[pick].index, why};
  }

  Choice strongLead() const {
    int pick = -1, top = 0, prevSuit = -1;
    for (int i = static_cast<int>(cand.size()) - 1; i >= 0; --i) {
      if (cand[i].suit == prevSuit) continue;
      prevSuit = cand[i].suit;
      const int v = value(cand[i]);
      if (pick < 0) {
        pick = i;
        top = v;
      }
      if (v >= 0 && v > top) {
        pick = i;
        top = v;
      }
    }
    if (top >= 0) return {cand[pick].index, DecisionReason::StrongLead};
    return safeLead();
  }

  Choice safeLead() const {
    // Counted here, as only a lead asks: candidates by suit number.
    std::array<int, kSuits + 1> cnt{};
    for (const CardStateThink& c : cand) ++cnt[c.suit];
    // A suit the partner can trump without being over-trumped, or any suit under a partner's Nil.
    const bool partnerBidNil = g.players[p].bid == 0;
    for (int t = SUIT_SPADES; t <= SUIT_HEARTS; ++t)
      if (cnt[t] > 0 && !facts.holds(p, t) && (partnerBidNil || facts.holds(pv, t) || !facts.holds(pv, SUIT_SPADES)))
        return lowestOf(t, partnerBidNil ? DecisionReason::LeadUnderPartnerNil : DecisionReason::LeadPartnerVoid);
    if (coverNil && smart) return highestScore(DecisionReason::LeadCoverNil);
    int choice = SUIT_SPADES;
    for (int t = SUIT_CLUBS; t <= SUIT_HEARTS; ++t)
      if (cnt[t] > 0 && (choice == SUIT_SPADES || cnt[choice] > cnt[t])) choice = t;
    return lowestOf(choice, DecisionReason::LeadShortSuit);
  }

  Choice follow() {
    computeAllFollow();
    if (smart && coverNil) {
      if (Choice c = coverPartnerNil(); c.index >= 0) return c;
      return generalPlay();
    }
    if (smart && ownNil) {
      if (Choice c = protectOwnNil(); c.index >= 0) return c;
    }
    if (wantTricks || coverNil) return generalPlay();
    return discardPlay();
  }

  void computeAllFollow() {
    allFollow = true;
    bool anyLeft = false, allLack = true;
    PlayerType t = nx;
    for (int guard = 0; guard < kSeats - 1 && t != leader && t != s; ++guard, t = GameRules::getNextPlayer(t)) {
      if (t == p) continue;
      anyLeft = true;
      const bool tHolds = facts.holds(t, ledSuit);
      if (holdsLed == tHolds) allFollow = false;
      if (tHolds) allLack = false;
    }
    allFollow2 = !anyLeft || (holdsLed && allLack);
  }

  Choice coverPartnerNil() const {
    int pick = -1;
    bool suitSeen = false, pickBeats = false;
    for (size_t i = 0; i < cand.size(); ++i) {
      const CardStateThink& c = cand[i];
      if (c.suit == bestSuit) {
        const bool beats = c.value > bestValue;
        const bool taken = !suitSeen || beats;
        suitSeen = true;
        if (taken) {
          pick = static_cast<int>(i);
          pickBeats = beats;
        }
        if (taken && beats && partnerScore > 0) return {cand[i].index, DecisionReason::CoverNilOvertake};
      } else if (c.suit == SUIT_SPADES && bestSuit != SUIT_SPADES) {
        return {c.index, DecisionReason::CoverNilTrump};
      }
    }
    if (pick >= 0)
      return {cand[pick].index, pickBeats ? DecisionReason::CoverNilHighest : DecisionReason::CoverNilLowest};
    for (const CardStateThink& c : cand)
      if (c.score > bestScore) return {c.index, DecisionReason::CoverNilAbove};
    return {-1, DecisionReason::CoverNilAbove};
  }

  Choice protectOwnNil() const {
    int pick = -1;
    for (size_t i = 0; i < cand.size(); ++i) {
      const CardStateThink& c = cand[i];
      if (c.suit != bestSuit) continue;
      if (pick < 0 || (c.score < bestScore && c.score > cand[pick].score)) pick = static_cast<int>(i);
    }
    if (pick >= 0)
      return {cand[pick].index,
              cand[pick].score < bestScore ? DecisionReason::NilStayUnder : DecisionReason::NilLowestOver};
    int side = -1;
    for (size_t i = 0; i < cand.size(); ++i)
      if (cand[i].suit != SUIT_SPADES && (side < 0 || cand[i].score > cand[side].score)) side = static_cast<int>(i);
    return {side >= 0 ? cand[side].index : -1, DecisionReason::NilThrowHigh};
  }

  Choice generalPlay() const {
    const PlayerState& w = g.players[winner];
    if (winner == p || w.bid > 0 || w.tricks > 0) {
      if (!holdsLed) {
        if (!facts.holds(s, SUIT_SPADES)) return lowPlay(DecisionReason::VoidNoTrump);
        if (!coverNil && winner == p) return lowPlay(DecisionReason::PartnerWinning);
        if (wantTricks) {
          for (const CardStateThink& c : cand)
            if (c.suit == SUIT_SPADES && c.score >= bestScore) return {c.index, DecisionReason::TrumpLowest};
        } else {
          for (int i = static_cast<int>(cand.size()) - 1; i >= 0; --i)
            if (cand[i].suit == SUIT_SPADES && cand[i].score >= bestScore)
              return {cand[i].index, DecisionReason::TrumpHighest};
        }
        return lowPlay(DecisionReason::CannotWin);
      }
    } else if (!(holdsLed && cand[0].score > bestScore)) {
      return lowPlay(DecisionReason::LeaveToNil);
    }

    if (bestSuit != ledSuit) return lowPlay(DecisionReason::CannotWin);

    const CardStateThink& hi = cand.back();
    if (!allFollow && value(hi) >= 0) {
      if (hi.score > bestScore) {
        const int q = partnerCard != nullptr ? controlValue(facts, s, partnerCard->suit, partnerCard->value)
                                             : controlValue(facts, s, SUIT_SPADES, 0);
        if (winner == p && !coverNil && q >= 0) return lowPlay(DecisionReason::PartnerWinning);
        return {hi.index, DecisionReason::SureWinner};
      }
      return lowPlay(DecisionReason::CannotWin);
    }

    if (winner == p && !coverNil) return lowPlay(DecisionReason::PartnerWinning);
    if (hi.score > bestScore) {
      if (!wantTricks) return {hi.index, DecisionReason::WinHighest};
      for (const CardStateThink& c : cand)
        if (c.suit == bestSuit && c.score >= bestScore) return {c.index, DecisionReason::CheapestWinner};
    }
    return lowPlay(DecisionReason::CannotWin);
  }

  // The cheapest card for a seat that wants tricks (why says why it plays low), else the discard.
  Choice lowPlay(DecisionReason why) const {
    if (!wantTricks) return discardPlay();
    size_t pick = 0;
    int pickValue = value(cand[0]);
    for (size_t i = 1; i < cand.size(); ++i) {
      if (cand[i].suit == SUIT_SPADES) continue;
      const int v = value(cand[i]);
      if (cand[pick].suit == SUIT_SPADES || pickValue > v) {
        pick = i;
        pickValue = v;
      }
    }
    return {cand[pick].index, why};
  }

  // The score of the cheapest card outside our hand with which an opponent could still overtake the
  // partner's winning card; the ace of spades when there is none.
  int cheapestOvertakerScore() const {
    const uint64_t elsewhere = facts.unplayed & ~facts.own;
    for (int x = bestScore + 1; x <= kMaxCardScore; ++x)
      if ((elsewhere & kWithScore[x]) != 0) return x;
    return kMaxCardScore;
  }

  Choice discardPlay() const {
    int target = bestScore;
    const bool partnerWinning = winner == p && !ownNil;
    if (partnerWinning) target = cheapestOvertakerScore();
    if (allFollow2) {
      if (partnerWinning) target = kMaxCardScore;
      bool anyBelow = false;
      for (const CardStateThink& c : cand)
        if (c.score < target) anyBelow = true;
      if (!anyBelow) target = kMaxCardScore;
    }

    int pick = -1, pickDiscard = 0;
    for (int i = static_cast<int>(cand.size()) - 1; i >= 0; --i) {
      const CardStateThink& c = cand[i];
      if (c.score > target) continue;
      const int d = discard(c);
      if (pick < 0 || (c.suit == SUIT_SPADES && cand[pick].suit != SUIT_SPADES) || d > pickDiscard) {
        pick = i;
        pickDiscard = d;
      }
    }
    if (pick >= 0) return {cand[pick].index, DecisionReason::DiscardValue};

    size_t low = 0;
    for (size_t i = 1; i < cand.size(); ++i)
      if (cand[i].score < cand[low].score) low = i;
    return {cand[low].index, DecisionReason::DiscardLowest};
  }

  const PlayerType s;
  const GameRules::CandidateList& cand;
  const GameState& g;
  const DecisionFacts facts;

  PlayerType p = PLAYER_LEFT, nx = PLAYER_LEFT, pv = PLAYER_LEFT, leader = PLAYER_LEFT, winner = PLAYER_LEFT;
  bool leading = true;
  int bestSuit = 0, bestValue = 0, bestScore = -1;
  int ledSuit = 0;
  bool holdsLed = false;
  const CardState* partnerCard = nullptr;
  int partnerScore = -1;
  int bidsUs = 0, bidsThem = 0, tricksUs = 0, tricksThem = 0;
  bool ownNil = false, wantTricks = true, coverNil = false, smart = false, contest = false;
  bool allFollow = true, allFollow2 = true;
};

// The Nil rule for a suit's card: the lowest (k = 1) 7 or lower, the second-lowest a jack or lower, and so on.
constexpr bool staysUnderForNil(int value, int k) { return (value - kLowestValue) / k <= std::max(3, 6 - k); }

// kNilSafeSuit[bits]: every card of a suit holding the values of the 13-bit field bits passes the Nil rule.
// A field is safe when it is safe without its highest card and that card, the k-th lowest for k cards, passes.
constexpr std::array<bool, 1u << kSuitSize> kNilSafeSuit = [] {
  std::array<bool, 1u << kSuitSize> safe{};
  safe[0] = true;
  for (unsigned bits = 1; bits < safe.size(); ++bits) {
    const int highest = std::bit_width(bits) - 1;
    safe[bits] = safe[bits & ~(1u << highest)] && staysUnderForNil(highest + kLowestValue, kBitsIn13[bits]);
  }
  return safe;
}();

// The hand as a set when its records are distinct real cards, the hand of every deal; otherwise nothing, and
// the bid reads the records one by one, counting a damaged or repeated one as they always have.
std::optional<uint64_t> distinctCards(const std::vector<CardState>& hand) {
  uint64_t cards = 0;
  for (const CardState& c : hand) {
    if (!isCard(c.suit, c.value)) return std::nullopt;
    const uint64_t bit = kCardBit[cardOrderId(c.suit, c.value)];
    if ((cards & bit) != 0) return std::nullopt;
    cards |= bit;
  }
  return cards;
}

// A Nil hand: at most three spades, no king or ace, and every suit's cards within the Nil rule.
bool isNilHand(const std::vector<CardState>& hand) {
  if (const std::optional<uint64_t> cards = distinctCards(hand)) {
    // From the set, by table: which suits are safe is as unpredictable as the deal.
    constexpr unsigned kKingAndAce = (1u << (VALUE_KING - kLowestValue)) | (1u << (VALUE_ACE - kLowestValue));
    bool safe = countIn(*cards, SUIT_SPADES) <= 3;
    for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) {
      const unsigned bits = suitBits(*cards, suit);
      safe = safe && (bits & kKingAndAce) == 0 && kNilSafeSuit[bits];
    }
    return safe;
  }
  int spades = 0;
  bool honour = false;
  for (const CardState& c : hand) {
    if (c.suit == SUIT_SPADES) ++spades;
    if (c.value == VALUE_KING || c.value == VALUE_ACE) honour = true;
  }
  if (spades > 3 || honour) return false;
  for (const CardState& c : hand) {
    if (!isCard(c.suit, c.value)) continue;
    int k = 1;
    for (const CardState& o : hand)
      if (o.suit == c.suit && o.value < c.value) ++k;
    if (!staysUnderForNil(c.value, k)) return false;
  }
  return true;
}

// The bid's points for one suit: its ace, king and queen by how many cards (m) the suit has, and for the
// trumps every card past the third.
int suitPoints(bool trumps, bool ace, bool king, bool queen, int m) {
  int points = 0;
  int h = 0;  // aces and kings of the suit above the card
  if (ace) {
    points += trumps ? 100 : 90;
    ++h;
  }
  if (king) {
    if (m >= 2) points += trumps ? 100 : (h >= 1 ? (m < 5 ? 80 : 60) : (m < 5 ? 60 : 40));
    ++h;
  }
  if (queen && m >= 3) points += trumps ? 60 + 20 * h : (h >= 1 ? (m < 5 ? 40 : 20) : (m < 5 ? 30 : 10));
  if (trumps && m > 3) points += 100 * (m - 3);
  return points;
}

}  // namespace

int GameRules::thinkPlayerBid(PlayerType player) { return thinkPlayerBid(player, nullptr); }

int GameRules::thinkPlayerBid(PlayerType player, DecisionReason* why) {
  if (!isSeat(player)) return -1;
  const int b = computeBid(player, why);
  PlayerState& seat = gstate.players[player];
  seat.bid = b;
  // A Nil is kept off the label until the bidding is over.
  if (player != PLAYER_BOTTOM && tableEvents != nullptr && !isNilHand(seat.hand))
    tableEvents->updateBid(b, player, false);
  return b;
}

int GameRules::computeBid(PlayerType player) { return computeBid(player, nullptr); }

int GameRules::computeBid(PlayerType player, DecisionReason* why) {
  if (!isSeat(player)) return -1;
  if (playsExpert(player)) return expert::chooseBid(player, why);
  const GameState& g = gstate;
  const auto& hand = g.players[player].hand;
  if (isNilHand(hand)) {
    if (why != nullptr) *why = DecisionReason::BidNil;
    return 0;
  }

  int points = 50;
  const std::optional<uint64_t> cards = distinctCards(hand);
  for (int suit = SUIT_SPADES; suit <= SUIT_HEARTS; ++suit) {
    const bool trumps = suit == SUIT_SPADES;
    if (cards) {
      const unsigned bits = suitBits(*cards, suit);
      auto has = [&](int value) { return ((bits >> (value - kLowestValue)) & 1u) != 0; };
      points += suitPoints(trumps, has(VALUE_ACE), has(VALUE_KING), has(VALUE_QUEEN), kBitsIn13[bits]);
      continue;
    }
    std::array<bool, VALUE_ACE + 1> held{};
    int m = 0;
    for (const CardState& c : hand)
      if (c.suit == suit && isValue(c.value)) {
        held[c.value] = true;
        ++m;
      }
    points += suitPoints(trumps, held[VALUE_ACE], held[VALUE_KING], held[VALUE_QUEEN], m);
  }

  int b = points >= 100 ? points / 100 : 1;
  DecisionReason reason = points >= 100 ? DecisionReason::BidPoints : DecisionReason::BidMinimum;
  const int partner = bidOrZero(g, getOppositePlayer(player));
  const int next = bidOrZero(g, getNextPlayer(player));
  const int prev = bidOrZero(g, getPrevPlayer(player));
  if (b > kHandSize - partner) {
    b = kHandSize - partner;
    reason = DecisionReason::BidPartnerCap;
  }
  if (b > kHandSize - (partner + next + prev) && b > 1) {
    b -= 1;
    reason = DecisionReason::BidTableCut;
  }
  if (why != nullptr) *why = reason;
  return std::max(b, 0);
}

namespace {

void bidWithReason(PlayerType p, SeatReasons* reasons) {
  DecisionReason why{};
  GameRules::thinkPlayerBid(p, reasons != nullptr ? &why : nullptr);
  if (reasons != nullptr) reasons->set(p, why);
}

}  // namespace

int GameRules::bidSeatsBeforeHuman(SeatReasons* reasons) {
  int bids = 0;
  // At most three steps: a damaged turn still reaches the human through getNextPlayer.
  for (PlayerType p = gstate.turn; p != PLAYER_BOTTOM; p = getNextPlayer(p)) {
    if (gstate.players[p].bid != -1) continue;
    bidWithReason(p, reasons);
    ++bids;
  }
  return bids;
}

int GameRules::bidSeatsAfterHuman(SeatReasons* reasons) {
  int bids = 0;
  for (PlayerType p : {PLAYER_LEFT, PLAYER_TOP, PLAYER_RIGHT}) {
    if (gstate.players[p].bid != -1) continue;
    bidWithReason(p, reasons);
    ++bids;
  }
  return bids;
}

bool GameRules::isBiddingComplete() {
  for (const PlayerState& p : gstate.players)
    if (p.bid == -1) return false;
  return true;
}

int GameRules::thinkPlayerCardInner(PlayerType player, const CardIndexList& list) {
  return thinkPlayerCardInner(player, list, nullptr);
}

int GameRules::thinkPlayerCardInner(PlayerType player, const CardIndexList& list, DecisionReason* why) {
  return thinkPlayerCardInner(player, list, why, nullptr);
}

int GameRules::thinkPlayerCardInner(PlayerType player, const CardIndexList& list, DecisionReason* why,
                                    const KnownCards* known) {
  if (!isSeat(player)) return -1;
  const GameState& g = gstate;
  const auto& hand = g.players[player].hand;
  CandidateList cand;
  for (int idx : list) {
    if (idx < 0 || idx >= static_cast<int>(hand.size())) continue;
    const CardState& c = hand[idx];
    if (!isCard(c.suit, c.value)) continue;
    cand.push_back(CardStateThink{c.suit, c.value, idx, cardScore(c.suit, c.value), cardOrderId(c.suit, c.value)});
  }
  if (cand.empty()) return -1;
  const Choice c =
      cand.size() == 1 ? Choice{cand[0].index, DecisionReason::Forced} : Decision(g, player, cand, known).choose();
  if (why != nullptr) *why = c.why;
  return c.index;
}

int GameRules::chooseKnownCard(PlayerType player, const KnownCards& known, DecisionReason* why) {
  GameState& g = gstate;
  const auto& hand = g.players[player].hand;
  // The legal-card rule of thinkPlayableCards, asked of the masks: every record is a real card while they
  // stand for the hands, and the hand is in hand order with the spades last, so the legal cards are always
  // one run of the hand (the led suit's cards, every card but the spades, or the whole hand). The run is
  // found from the suit counts instead of testing card by card, whose outcome no predictor guesses.
  const uint64_t mine = known.hands[player];
  int first = 0;
  int last = static_cast<int>(hand.size());
  const CardState* led = g.turn_counter != 0 ? getTableCard(g, getFirstPlayer(g)) : nullptr;
  if (led != nullptr) {
    if (const int held = countIn(mine, led->suit); held > 0) {
      first = 0;
      for (int i = 0; i < kHandSuitPlace[led->suit]; ++i) first += countIn(mine, kHandSuitOrder[i]);
      last = first + held;
    }
  } else if (g.can_spades != 1 && (mine & ~kSpadeMask) != 0) {
    last -= countIn(mine, SUIT_SPADES);
  }
  CandidateList cand;
  for (int i = first; i < last; ++i) {
    const CardState& c = hand[i];
    cand.push_back(CardStateThink{c.suit, c.value, i, cardScore(c.suit, c.value), cardOrderId(c.suit, c.value)});
  }
  const Choice c =
      cand.size() == 1 ? Choice{cand[0].index, DecisionReason::Forced} : Decision(g, player, cand, &known).choose();
  if (why != nullptr) *why = c.why;
  return c.index;
}

int GameRules::getAIcardValue(PlayerType player, CardSuits suit, CardValues value) {
  return controlValue(DecisionFacts(gstate, player), player, suit, value);
}

int GameRules::getAIcardValueToDiscard(PlayerType player, int idx) {
  return discardValue(DecisionFacts(gstate, player), player, idx);
}
