#pragma once
// Card builders for rules tests: card("10H"), cards("AS KH 2C"), in the transcript's notation.
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/GameState.h"

namespace testsupport {

// One card from rank then suit letter (2..10, J, Q, K, A; S, C, D, H); a failure for anything else.
CardState card(std::string_view text);

// Cards separated by spaces, in the given order.
std::vector<CardState> cards(std::string_view text);

// The cards of a hand in the same notation, space-separated.
std::string cardsText(const std::vector<CardState>& hand);

}  // namespace testsupport
