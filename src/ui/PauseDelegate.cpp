/*
 * Counts pause requests along one shared list that works like a stack: a member's pauseInc raises
 * the counts of those listed before it, and its pauseDec lowers them. Joining and leaving share
 * one lookup, so repeating either leaves the list unchanged.
 */
#include "ui/PauseDelegate.h"

#include <algorithm>

std::vector<PauseDelegate*> PauseDelegate::pauseVector;

PauseDelegate::~PauseDelegate() { pauseVectorRemoveThis(); }

void PauseDelegate::pauseVectorAddThis(const std::string& name) {
  if (pauseFindThis() != pauseVector.end()) return;
  pauseVector.push_back(this);
  pauseName = name;
}

void PauseDelegate::pauseVectorRemoveThis() {
  auto it = pauseFindThis();
  if (it != pauseVector.end()) pauseVector.erase(it);
}

std::vector<PauseDelegate*>::iterator PauseDelegate::pauseFindThis() {
  return std::find(pauseVector.begin(), pauseVector.end(), this);
}

void PauseDelegate::pauseInc() {
  // By index over the live list: a member's pause() may change it, and a copy could hold a destroyed member.
  for (size_t i = 0; i < pauseVector.size() && pauseVector[i] != this; ++i) {
    PauseDelegate* member = pauseVector[i];
    if (++member->pauseCount == 1) member->pause(true);
  }
}

// Call this before pauseVectorRemoveThis: once unlisted, the walk also lowers members that joined
// later.
void PauseDelegate::pauseDec() {
  for (size_t i = 0; i < pauseVector.size() && pauseVector[i] != this; ++i) {
    PauseDelegate* member = pauseVector[i];
    if (--member->pauseCount == 0) member->pause(false);
  }
}
