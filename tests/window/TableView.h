#pragma once
// What a person reads off the table in the tree: the bottom hand, whose turn the seat panels show.
#include <vector>

#include "window/TreeSnapshot.h"

namespace windowtest {

// The cards in the bottom hand: the lowest row of cards on the table (a raised card stays in its row).
std::vector<const SeenNode*> bottomHand(const TreeSnapshot& snapshot);
// The bottom hand's cards that take a click now.
std::vector<const SeenNode*> playableCards(const TreeSnapshot& snapshot);
// The bottom seat's panel is the highlighted one.
bool isBottomSeatsTurn(const TreeSnapshot& snapshot);

}  // namespace windowtest
