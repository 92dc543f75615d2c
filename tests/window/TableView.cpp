/*
 * Reads the table's state from node positions, tags and names; the returned cards point into the
 * snapshot's nodes, so the snapshot must outlive them.
 */
#include "window/TableView.h"

#include <algorithm>

#include "game/Game.h"
#include "ui/CommandType.h"

namespace windowtest {

std::vector<const SeenNode*> bottomHand(const TreeSnapshot& snapshot) {
  std::vector<const SeenNode*> cards;
  for (const SeenNode& node : snapshot.nodes) {
    if (node.tag == CMD_CARD && node.visible) cards.push_back(&node);
  }
  if (cards.empty()) return cards;
  const SeenNode* lowest =
      *std::min_element(cards.begin(), cards.end(), [](const SeenNode* a, const SeenNode* b) { return a->y < b->y; });
  // With the lowest card at y 10 and 100 high the limit is 40: a card raised to 30 stays, one at
  // 45 belongs to a higher row.
  const float rowTop = lowest->y + lowest->height * 0.3f;
  std::erase_if(cards, [rowTop](const SeenNode* card) { return card->y > rowTop; });
  return cards;
}

std::vector<const SeenNode*> playableCards(const TreeSnapshot& snapshot) {
  std::vector<const SeenNode*> cards = bottomHand(snapshot);
  std::erase_if(cards, [](const SeenNode* card) { return !card->enabled; });
  return cards;
}

bool isBottomSeatsTurn(const TreeSnapshot& snapshot) {
  const SeenNode* bottom = nullptr;
  for (const SeenNode& node : snapshot.nodes) {
    // y grows upwards, so the smallest y is the bottom seat's name.
    if (node.tag == Game::kTagSeatName && node.visible && (bottom == nullptr || node.y < bottom->y)) bottom = &node;
  }
  if (bottom == nullptr || bottom->parent < 0) return false;
  return snapshot.nodes[static_cast<size_t>(bottom->parent)].name.find("_select") != std::string::npos;
}

}  // namespace windowtest
