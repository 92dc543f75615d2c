/*
 * Converts between short card texts and CardState values, so tests can write hands as "10H AS" and
 * print them back. Both directions rely on the same suit order, "SCDH" for 1 to 4.
 */
#include "support/rules/Cards.h"

#include <gtest/gtest.h>

namespace testsupport {

// The last character is the suit and the rest the rank: "10H" gives H at index 3, so suit 4, and
// value 10. Bad text adds a non-fatal failure and returns a default CardState.
CardState card(std::string_view text) {
  CardState c;
  if (text.size() < 2) {
    ADD_FAILURE() << "card(): '" << text << "' is not a card";
    return c;
  }
  const char suit = text.back();
  const std::string_view rank = text.substr(0, text.size() - 1);
  const std::string_view suits = "SCDH";
  const auto s = suits.find(suit);
  int v = 0;
  if (rank == "J")
    v = VALUE_JACK;
  else if (rank == "Q")
    v = VALUE_QUEEN;
  else if (rank == "K")
    v = VALUE_KING;
  else if (rank == "A")
    v = VALUE_ACE;
  else if (rank == "10")
    v = 10;
  else if (rank.size() == 1 && rank[0] >= '2' && rank[0] <= '9')
    v = rank[0] - '0';
  // v is still 0 when no rank matched, as for "1S".
  if (s == std::string_view::npos || v == 0) {
    ADD_FAILURE() << "card(): '" << text << "' is not a card";
    return c;
  }
  c.suit = CardSuits(static_cast<int>(s) + 1);
  c.value = CardValues(v);
  c.position = CARD_POS_HAND;
  return c;
}

std::vector<CardState> cards(std::string_view text) {
  std::vector<CardState> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Trailing spaces leave j equal to i and add nothing. A malformed word still adds a default
    // card.
    if (j > i) out.push_back(card(text.substr(i, j - i)));
    i = j;
  }
  return out;
}

std::string cardsText(const std::vector<CardState>& hand) {
  static const char* const kValueTexts[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  std::string out;
  for (const CardState& c : hand) {
    if (!out.empty()) out += ' ';
    // The range check guards both table lookups below.
    if (c.suit < 1 || c.suit > 4 || c.value < 2 || c.value > 14) {
      out += "--";
      continue;
    }
    out += kValueTexts[c.value - 2];
    out += "SCDH"[c.suit - 1];
  }
  return out;
}

}  // namespace testsupport
