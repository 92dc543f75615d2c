#pragma once
// The rule that decided a computer bid or card: one value per branch of the bid and of the card choice,
// with a short stable key (transcripts and protocols carry it) and an English sentence.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/rules/Cards.h"

enum class DecisionReason : uint8_t {
  // Bids.
  BidNil,         // every suit safe for a Nil
  BidPoints,      // the point count, hundreds
  BidMinimum,     // under 100 points: 1
  BidPartnerCap,  // cut so that the bid and the partner's fit in the hand
  BidTableCut,    // one less because the table's bids would pass the hand

  // Cards whatever the position.
  Forced,      // a single legal card
  NoRealCard,  // no legal index holds a real card (a damaged hand): the first card

  // Leads.
  StrongLead,           // the sure winner the others can follow most often
  LeadPartnerVoid,      // lowest card of a suit the partner can trump
  LeadUnderPartnerNil,  // lowest card of a suit the partner's Nil lacks
  LeadCoverNil,         // highest card, to keep the partner's Nil
  LeadShortSuit,        // lowest card of the shortest suit

  // Following: covering the partner's Nil.
  CoverNilTrump,     // trump with the lowest spade
  CoverNilOvertake,  // the partner has played: the lowest card that takes the trick
  CoverNilHighest,   // the partner still to play: the highest card that takes the trick
  CoverNilLowest,    // nothing of the suit beats: its lowest card
  CoverNilAbove,     // the first card ranked above the winning card

  // Following: the seat's own Nil.
  NilStayUnder,   // the highest card under the winning card
  NilLowestOver,  // every card of the suit wins: the lowest
  NilThrowHigh,   // void: the highest side-suit card

  // Following: general play.
  TrumpLowest,     // the lowest spade that wins
  TrumpHighest,    // the highest spade that wins
  SureWinner,      // the highest card, which no card outside the hand beats
  WinHighest,      // the highest card takes the trick
  CheapestWinner,  // the cheapest winning card
  PartnerWinning,  // low play: the partner's card takes the trick
  CannotWin,       // low play: no card takes the trick
  VoidNoTrump,     // low play: void in the led suit, no spade
  LeaveToNil,      // low play: an opponent's Nil is winning

  // Following: avoiding the trick.
  DiscardValue,   // highest discard value among the cards that stay under
  DiscardLowest,  // no card stays under: the lowest

  // The expert level's search (added last: the values above keep their numbers).
  ExpertCard,  // the fixed rules' card unless another is clearly better over sampled deals
  ExpertBid,   // the fixed bid, one less or Nil: the best mean score over sampled deals
};

// "bid-nil", "cheapest-winner", ...: lower case, hyphens, never changed once published.
const char* reasonKey(DecisionReason reason);
// One English sentence, e.g. "Cheapest winning card."
const char* reasonSentence(DecisionReason reason);
// Every value, in declaration order.
std::span<const DecisionReason> allDecisionReasons();
// The value with this key; nothing for an unknown key.
std::optional<DecisionReason> reasonFromKey(std::string_view key);
// Whether the value is a bid's reason (the others are a card's).
bool isBidReason(DecisionReason reason);

// The reason of each seat's latest decision, by seat number.
struct SeatReasons {
  DecisionReason why[kSeats]{};
  bool known[kSeats]{};

  void set(int seat, DecisionReason reason) {
    if (!isSeat(seat)) return;
    why[seat] = reason;
    known[seat] = true;
  }
  void clear() {
    for (bool& k : known) k = false;
  }
};
