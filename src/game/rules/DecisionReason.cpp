// The keys and sentences of the decision reasons, in one table in declaration order.
#include "game/rules/DecisionReason.h"

#include <array>

namespace {

// One row per reason. Both texts point to string literals, which live as long as the program, so
// callers can keep the pointers and must not free them.
struct ReasonText {
  DecisionReason reason;
  const char* key;
  const char* sentence;
};

using R = DecisionReason;

// The row position is the lookup key: BidNil has value 0 and sits in row 0, ExpertBid has value 32
// and sits in row 32. A new reason needs its row at the same position as in the enum.
constexpr ReasonText kReasons[] = {
    {R::BidNil, "bid-nil", "Nil: every suit safe."},
    {R::BidPoints, "bid-points", "Bid: the point count of the hand."},
    {R::BidMinimum, "bid-minimum", "Bid: under 100 points, the lowest bid of 1."},
    {R::BidPartnerCap, "bid-partner-cap", "Bid: cut so that it and the partner's bid fit in 13 tricks."},
    {R::BidTableCut, "bid-table-cut", "Bid: the point count less 1, since the table's bids would pass 13."},
    {R::Forced, "forced", "The only legal card."},
    {R::NoRealCard, "no-real-card", "No legal card is a real card: the first card of the hand."},
    {R::StrongLead, "strong-lead", "Strong lead: the sure winner the others can follow most often."},
    {R::LeadPartnerVoid, "lead-partner-void", "Safe lead: the lowest card of a suit the partner can trump."},
    {R::LeadUnderPartnerNil, "lead-under-nil", "Safe lead: the lowest card of a suit the partner's Nil lacks."},
    {R::LeadCoverNil, "lead-cover-nil", "Cover partner's Nil: lead the highest card."},
    {R::LeadShortSuit, "lead-short-suit", "Safe lead: the lowest card of the shortest suit."},
    {R::CoverNilTrump, "cover-nil-trump", "Cover partner's Nil: trump with the lowest spade."},
    {R::CoverNilOvertake, "cover-nil-overtake", "Cover partner's Nil: the lowest card that takes the trick."},
    {R::CoverNilHighest, "cover-nil-highest",
     "Cover partner's Nil: the highest card that takes the trick, before the partner plays."},
    {R::CoverNilLowest, "cover-nil-lowest", "Cover partner's Nil: no card of the suit beats, so its lowest."},
    {R::CoverNilAbove, "cover-nil-above", "Cover partner's Nil: the first card ranked above the winning card."},
    {R::NilStayUnder, "nil-stay-under", "Protect own Nil: the highest card that stays under the winning card."},
    {R::NilLowestOver, "nil-lowest-over", "Protect own Nil: every card of the suit wins, so the lowest."},
    {R::NilThrowHigh, "nil-throw-high", "Protect own Nil: throw the highest side-suit card."},
    {R::TrumpLowest, "trump-lowest", "Trump with the lowest spade that wins."},
    {R::TrumpHighest, "trump-highest", "Trump with the highest spade."},
    {R::SureWinner, "sure-winner", "The highest card: a sure winner in its suit."},
    {R::WinHighest, "win-highest", "Take the trick with the highest card."},
    {R::CheapestWinner, "cheapest-winner", "Cheapest winning card."},
    {R::PartnerWinning, "partner-winning", "Low play: the partner is winning the trick."},
    {R::CannotWin, "cannot-win", "Low play: no card can take the trick."},
    {R::VoidNoTrump, "void-no-trump", "Low play: void in the led suit and no spade to trump."},
    {R::LeaveToNil, "leave-to-nil", "Low play: leave the trick to the opponent's Nil."},
    {R::DiscardValue, "discard-value", "Discard: the highest discard value."},
    {R::DiscardLowest, "discard-lowest", "Discard: no card stays under the winning card, so the lowest."},
    {R::ExpertCard, "expert-card",
     "Expert search: the fixed rules' card, unless another scores clearly better over sampled deals."},
    {R::ExpertBid, "expert-bid",
     "Expert search: of the fixed rules' bid, one less and Nil, the best mean score over sampled deals."},
};

constexpr size_t kCount = sizeof kReasons / sizeof kReasons[0];

// The table is indexed by value: a row out of order would give a reason another's key.
constexpr bool inDeclarationOrder() {
  for (size_t i = 0; i < kCount; ++i)
    if (static_cast<size_t>(kReasons[i].reason) != i) return false;
  // The loop alone would accept a table whose last rows are absent, since the remaining rows still
  // match. Comparing the last enumerator with the row count catches that: 32 + 1 == 33. A value
  // added after ExpertBid has to take its place here.
  return static_cast<size_t>(R::ExpertBid) + 1 == kCount;
}
static_assert(inDeclarationOrder(), "kReasons must list every DecisionReason once, in declaration order");

// Built at compile time from the table, so the list handed out cannot drift from the rows.
constexpr std::array<DecisionReason, kCount> kAll = [] {
  std::array<DecisionReason, kCount> all{};
  for (size_t i = 0; i < kCount; ++i) all[i] = kReasons[i].reason;
  return all;
}();

// Gives null for a number past the table, such as 33 or 255, which the enum's 8-bit type can still
// hold. The cast is to an unsigned type, so one comparison covers the whole range.
const ReasonText* find(DecisionReason reason) {
  const auto i = static_cast<size_t>(reason);
  return i < kCount ? &kReasons[i] : nullptr;
}

}  // namespace

// The fallback "unknown" is no row's key, so reasonFromKey does not turn it back into a value.
const char* reasonKey(DecisionReason reason) {
  const ReasonText* t = find(reason);
  return t != nullptr ? t->key : "unknown";
}

const char* reasonSentence(DecisionReason reason) {
  const ReasonText* t = find(reason);
  return t != nullptr ? t->sentence : "";
}

// The span views a constant with static storage, so it stays valid after the call.
std::span<const DecisionReason> allDecisionReasons() { return kAll; }

// Compares the text exactly, case included, row by row. The first match wins, and the compile-time
// check covers only the order of the rows, so keys must be kept distinct by hand.
std::optional<DecisionReason> reasonFromKey(std::string_view key) {
  for (const ReasonText& t : kReasons)
    if (key == t.key) return t.reason;
  return std::nullopt;
}

bool isBidReason(DecisionReason reason) {
  // Relies on the bid reasons being the first five values, 0 to 4. ExpertBid stands at the end of
  // the enum, outside that run, and needs its own test; ExpertCard just before it gives false.
  return reason <= DecisionReason::BidTableCut || reason == DecisionReason::ExpertBid;
}
