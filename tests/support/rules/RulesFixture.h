#pragma once
// A fixture that builds small table situations in GameRules::gstate: hands, earlier tricks, bids,
// tricks taken and the cards already on the table in the current trick.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/rules/GameRules.h"
#include "support/rules/Cards.h"

// A table situation for the card choice: the hands (left, top, right, bottom; a card put down in this
// trick included), bids and tricks of the four seats, the trick's leader and the cards put down so far.
struct Situation {
  const char* hands[kSeats];
  int bids[kSeats];
  int tricks[kSeats];
  PlayerType leader;
  const char* trick;  // from the leader on
};

class RulesFixture : public testing::Test {
 protected:
  void SetUp() override {
    GameRules::gstate = GameState{};
    GameRules::gstate.out.assign(52, 0);
    GameRules::gstate.step = 4;
    GameRules::difficulty = 0;
    GameRules::tableEvents = nullptr;
    for (PlayerState& p : GameRules::gstate.players) p.bid = 3;
  }
  void TearDown() override { GameRules::tableEvents = nullptr; }

  static GameState& g() { return GameRules::gstate; }
  static PlayerState& seat(PlayerType p) { return GameRules::gstate.players[p]; }

  // The seat's hand, sorted as after a deal.
  static void hand(PlayerType p, const char* text) {
    seat(p).hand = testsupport::cards(text);
    GameRules::sortHand(p);
  }
  // Every card that no seat holds counts as played in an earlier trick.
  static void unheldArePlayed() {
    for (int id = 0; id < 52; ++id) g().out[id] = 1;
    for (const PlayerState& p : g().players)
      for (const CardState& c : p.hand) g().out[GameRules::getCardOrderId(c)] = 0;
  }
  static void played(const char* text) {
    for (const CardState& c : testsupport::cards(text)) {
      g().out[GameRules::getCardOrderId(c)] = 1;
      if (c.suit == SUIT_SPADES) g().can_spades = 1;
    }
  }
  // Opens a trick: `leader` plays first; each play() puts the turn's card down and passes the turn.
  static void lead(PlayerType leader) {
    g().turn = leader;
    g().turn_counter = 0;
    for (PlayerState& p : g().players) p.card_id = -1;
  }
  static void play(const char* text) {
    const CardState c = testsupport::card(text);
    PlayerState& p = seat(g().turn);
    for (size_t i = 0; i < p.hand.size(); ++i)
      if (p.hand[i].suit == c.suit && p.hand[i].value == c.value) {
        p.card_id = static_cast<int>(i);
        g().out[GameRules::getCardOrderId(c)] = 1;
        if (c.suit == SUIT_SPADES) g().can_spades = 1;
        GameRules::thinkPlayerTurnNext();
        return;
      }
    ADD_FAILURE() << "play(): seat " << g().turn << " does not hold " << text;
  }
  // Lays out the situation: cards nobody holds count as played in earlier tricks, so spades are broken
  // when one of them is a spade.
  static void arrange(const Situation& situation) {
    for (int s = 0; s < kSeats; ++s) {
      hand(PlayerType(s), situation.hands[s]);
      seat(PlayerType(s)).bid = situation.bids[s];
      seat(PlayerType(s)).tricks = situation.tricks[s];
    }
    unheldArePlayed();
    for (int v = kLowestValue; v <= VALUE_ACE; ++v)
      if (g().out[cardOrderId(SUIT_SPADES, v)] != 0) g().can_spades = 1;
    lead(situation.leader);
    std::istringstream trick(situation.trick);
    for (std::string card; trick >> card;) play(card.c_str());
  }
  // The card the seat in turn would choose now, from its legal cards.
  static std::string choice() {
    const PlayerType s = g().turn;
    GameRules::CardIndexList list;
    GameRules::thinkPlayableCards(list, s);
    const int idx = GameRules::thinkPlayerCardInner(s, list);
    if (idx < 0 || idx >= static_cast<int>(seat(s).hand.size())) return "none";
    return testsupport::cardsText({seat(s).hand[idx]});
  }
  static std::string legal(PlayerType s) {
    GameRules::CardIndexList list;
    GameRules::thinkPlayableCards(list, s);
    std::vector<CardState> picked;
    for (int i : list) picked.push_back(seat(s).hand[i]);
    return testsupport::cardsText(picked);
  }
};
