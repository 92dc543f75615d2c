#pragma once
// Two positions of the first round of seed 1 at difficulty 0, written out by hand from its transcript, for
// the tests that change one field at a time.
#include "ServePositions.h"

// Left bids second, after the bottom seat's 2 (the bottom seat opens round 0). The game bid 1.
inline ServePosition leftBidsInSeedOne() {
  ServePosition p;
  p.id = 41;
  p.seat = 0;
  p.decision = "bid";
  p.opener = 3;
  p.hand = {"2D", "3D", "9D", "AD", "10C", "JC", "2H", "4H", "8H", "9H", "10H", "JH", "KS"};
  p.bids = {-1, -1, -1, 2};
  return p;
}

// Left plays the last card of trick 3: the top seat led 7D, right 8D, bottom 10D. The game played AD.
// The bottom seat showed no clubs when it threw 4D on the clubs of trick 2.
inline ServePosition leftEndsTrickThreeInSeedOne() {
  ServePosition p;
  p.id = 42;
  p.seat = 0;
  p.decision = "card";
  p.opener = 3;
  p.hand = {"2D", "3D", "9D", "AD", "2H", "4H", "8H", "9H", "10H", "JH", "KS"};
  p.suits = {std::nullopt, "DCHS", "DCHS", "DHS"};
  p.played = {{3, {"5C", "10C", "AC", "2C"}}, {1, {"KC", "3C", "4D", "JC"}}};
  p.trick = ServeTrick{1, {"7D", "8D", "10D"}};
  p.bids = {1, 4, 3, 2};
  p.taken = std::array<int, 4>{0, 2, 0, 0};
  p.spadesBroken = false;
  return p;
}
