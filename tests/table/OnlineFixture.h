#pragma once
// An online table on the virtual clock with a recording platform: hand-built deals and moves from the other
// device, the texts this device sends, and a stand-in peer that answers for the two remote seats.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/GameOnline.h"
#include "online/MultiplayerGame.h"
#include "screens/OnlineDialogs.h"
#include "support/core/FakeJava.h"
#include "table/TableFixture.h"
#include "ui/Dialog.h"

namespace tabletest {

// Four hands of 13 (value, suit) pairs, seat 0 first, as the peer numbers its seats.
using Hands = std::array<std::vector<std::pair<int, int>>, kSeats>;

// A whole deck dealt from a fixed shuffle of the order ids.
inline Hands shuffledHands(unsigned salt) {
  std::vector<int> ids(kDeckSize);
  for (int i = 0; i < kDeckSize; ++i) ids[i] = i;
  unsigned x = 2463534242u ^ salt;
  for (int i = kDeckSize - 1; i > 0; --i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    std::swap(ids[i], ids[x % static_cast<unsigned>(i + 1)]);
  }
  Hands hands;
  for (int i = 0; i < kDeckSize; ++i) hands[i / kHandSize].emplace_back(valueOfOrderId(ids[i]), suitOfOrderId(ids[i]));
  return hands;
}

inline std::string handsText(const Hands& hands) {
  std::string text;
  for (const auto& hand : hands)
    for (auto [value, suit] : hand) {
      text += static_cast<char>(value);
      text += static_cast<char>(suit);
    }
  return text;
}

inline std::string move(int kind, int seat, int value) {
  return {static_cast<char>(kind), static_cast<char>(seat), static_cast<char>(value)};
}

inline std::vector<std::pair<int, int>> handOf(PlayerType seat) {
  std::vector<std::pair<int, int>> cards;
  for (const CardState& c : Game::gstate.players[seat].hand) cards.emplace_back(c.value, c.suit);
  return cards;
}

class OnlineFixture : public TableFixture {
 protected:
  void TearDown() override {
    Game::isMultiplayer = false;
    Game::isMultiplayerServer = true;
    Game::multiplayerSave.clear();
    Game::multiplayerPauseStateStack.clear();
    MultiplayerGame::reset();
    Dialog::onlineGameOverRatingGain = ::onlineGameOverRatingGain;
    TableFixture::TearDown();
  }

  // A match started by the service (an empty text for the server) and its table, running from the next frame.
  Game* openOnline(const std::string& startText) {
    onNativeStartMultiplayerGame(startText);
    return openOnlineTable();
  }
  // The table of the match already started, as the search dialog opens it.
  Game* openOnlineTable() {
    Game::isMultiplayer = true;
    engine::Scene* scene = Game::scene(0);
    EXPECT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    host_->stepFrame();
    return game;
  }
  Game* launchOnline(const std::string& startText, unsigned seed = 3) {
    launchAt({1920, 1080}, seed);
    Game::saveReset();
    return openOnline(startText);
  }

  // What this device sent to the other one since the last call: "kind seat value extra" for a move,
  // "deal <length>" for a deal.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    const std::vector<std::string> calls = java_.invocations();
    for (size_t i = seen_; i < calls.size(); ++i) {
      const std::string& call = calls[i];
      if (call.rfind("systemMultiplayerSendState(", 0) == 0) {
        std::string args = call.substr(27, call.size() - 28);
        args.erase(std::remove(args.begin(), args.end(), ','), args.end());
        out.push_back(args);
      } else if (call.rfind("systemInitMultiplayerGame(\"", 0) == 0) {
        lastDeal_ = call.substr(27, call.size() - 29);
        out.push_back("deal " + std::to_string(lastDeal_.size()));
      }
    }
    seen_ = calls.size();
    return out;
  }
  std::vector<std::string> callsNamed(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& call : java_.invocations())
      if (call.rfind(name + "(", 0) == 0) out.push_back(call);
    return out;
  }

  // The peer's number for one of this table's seats, plus one, as its messages carry it.
  static int peerSeat(PlayerType local) {
    return (Game::isMultiplayerServer ? Game::getNextPlayer(local) : Game::getPrevPlayer(local)) + 1;
  }
  // The seat whose bid is due, -1 when none is.
  static int seatToBid(Game* table) {
    PlayerType seat = g().turn;
    for (int i = 0; i < kSeats; ++i) {
      if (g().players[seat].bid == -1 || (seat == PLAYER_BOTTOM && table->getChildByTag(Game::kTagBidFrame)))
        return seat;
      seat = Game::getNextPlayer(seat);
    }
    return -1;
  }
  static bool isRemote(int seat) { return seat == PLAYER_LEFT || seat == PLAYER_RIGHT; }
  static bool idle(Game* table) {
    return !table->isAnimating() && !table->hasThinkRequest() && table->getRetryCount() == 0;
  }

  // The peer's next move for a remote seat that is due now: its computer bid or its computer card.
  std::string peerMove(Game* table) {
    if (!idle(table)) return {};
    const int bidder = seatToBid(table);
    if (g().step <= 2 && isRemote(bidder) && table->getChildByTag(Game::kTagExitOnline) == nullptr &&
        Game::multiplayerPauseStateStack.empty())
      return move(5, peerSeat(PlayerType(bidder)), Game::computeBid(PlayerType(bidder)) + 1);
    const PlayerType turn = g().turn;
    if (g().step == 4 && isRemote(turn) && g().players[turn].card_id == -1 && g().turn_counter < kSeats &&
        !g().players[turn].hand.empty())
      return move(6, peerSeat(turn), Game::chooseCard(turn) + 1);
    return {};
  }

  // The human's bid through the panel: the arrows, then confirm.
  void bidOnline(Game* table, int bid) {
    for (int i = 0; i < bid; ++i) table->command(CMD_BID_UP, nullptr);
    table->command(CMD_SELECT, nullptr);
  }

  // Plays on with the peer answering for the remote seats and the human bidding 1, playing the computer's
  // card and confirming each round's results, until the condition holds.
  bool playOnlineUntil(Game* table, const std::function<bool()>& condition, int maxFrames = 30000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      if (const std::string m = peerMove(table); !m.empty()) {
        onNativeSetMultiplayerState(m);
        continue;
      }
      if (humanMayPlay(table)) {
        const int index = Game::chooseCard(PLAYER_BOTTOM);
        tap(g().players[PLAYER_BOTTOM].hand[index].node);
        continue;
      }
      if (humanMayBid(table) && !table->isWaitingOpponents()) {
        bidOnline(table, 1);
        continue;
      }
      if (g().step == 5 && table->getChildByTag(Game::kTagResults) != nullptr) {
        table->command(CMD_SELECT, nullptr);
        continue;
      }
      host_->stepFrame(kFrame);
    }
    return condition();
  }

  platformtest::FakeJava java_;
  size_t seen_ = 0;
  std::string lastDeal_;
};

}  // namespace tabletest
