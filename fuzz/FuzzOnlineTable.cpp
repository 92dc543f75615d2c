// Arbitrary texts from the other device, fed to a live online table between its frames, mixed with the peer's
// real moves, the human's actions, the verdict, the leave question, trips to the background and turns of the
// screen. After every step the game must still be a game: one whole deck between the hands and the tricks taken,
// equal hands, 13 cards a seat while bidding, bids 0 to 13, tricks adding up to the tricks played, and every card
// that reaches the table legal when it was played.
//
// The input: byte 0 chooses the side (even: server), the first deal's shuffle and, for a client with its second
// bit set, that the first deal is the text that follows (a length byte and its bytes); then operations of one
// byte each, some followed by a length byte and that many bytes of text.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "game/GameOnline.h"
#include "ui/Layer1.h"
#include "ui/MenuItemImageZoom2.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// Frames one input may run: a whole match and then some, while an input stays well under a second.
constexpr int kMaxFrames = 40000;
int framesLeft = 0;

engine::HeadlessHost* host = nullptr;

[[noreturn]] void fail(const char* what) {
  const GameState& g = Game::gstate;
  std::fprintf(stderr, "fuzz_online_table: %s (server %d, round %d, step %d, turn %d, turn_counter %d)\n", what,
               Game::isMultiplayerServer ? 1 : 0, g.round, g.step, static_cast<int>(g.turn), g.turn_counter);
  std::abort();
}

// The order in which the seats put their cards down in the current trick, to judge each new card.
struct TrickWatch {
  std::array<int, kSeats> played{-1, -1, -1, -1};
  std::vector<int> order;
  int spadesBefore = 0;
  int round = -1;
};

TrickWatch watch;

bool holdsSuit(const PlayerState& p, CardSuits suit) {
  for (const CardState& c : p.hand)
    if (c.suit == suit && c.position < CARD_POS_AWAY_LEFT) return true;
  return false;
}

void checkNewCard(int seat) {
  const GameState& g = Game::gstate;
  const PlayerState& p = g.players[seat];
  const CardState& card = p.hand[p.card_id];
  if (!isCard(card.suit, card.value)) fail("a card on the table that is no card");
  if (watch.order.empty()) {
    bool onlySpades = true;
    for (const CardState& c : p.hand) onlySpades = onlySpades && c.suit == SUIT_SPADES;
    if (card.suit == SUIT_SPADES && watch.spadesBefore == 0 && !onlySpades) fail("a spade led before spades broke");
  } else {
    const int leader = watch.order.front();
    const CardState& led = g.players[leader].hand[g.players[leader].card_id];
    if (card.suit != led.suit && holdsSuit(p, led.suit)) fail("a card that does not follow the led suit");
  }
  watch.order.push_back(seat);
}

void checkInvariants() {
  const GameState& g = Game::gstate;
  if (!g.exist) return;
  if (g.round != watch.round) watch = TrickWatch{{-1, -1, -1, -1}, {}, 0, g.round};
  if (!isSeat(g.turn) || g.turn_counter < 0 || g.turn_counter > kSeats) fail("turn out of range");

  std::array<int, kDeckSize> seen{};
  const size_t size = g.players[0].hand.size();
  int tricks = 0;
  for (const PlayerState& p : g.players) {
    if (p.hand.size() != size) fail("hands of different sizes");
    if (p.bid < -1 || p.bid > kMaxBid) fail("a bid outside 0..13");
    tricks += p.tricks;
    for (const CardState& c : p.hand)
      if (isCard(c.suit, c.value)) ++seen[cardOrderId(c.suit, c.value)];
  }
  for (const HistoryState& page : g.history)
    for (const CardState& c : page.cards) {
      if (!isCard(c.suit, c.value)) fail("a trick of the history holds no card");
      ++seen[cardOrderId(c.suit, c.value)];
    }
  for (int n : seen)
    if (n != 1) fail("the hands and the tricks taken are not one whole deck");
  if (tricks != static_cast<int>(g.history.size())) fail("the tricks counted are not the tricks played");
  if (g.step >= 0 && g.step <= 2 && size != static_cast<size_t>(kHandSize))
    fail("a seat without 13 cards while bidding");

  // Cards on the table: each new one judged against the trick so far.
  bool any = false;
  for (int seat = 0; seat < kSeats; ++seat) {
    const int id = g.players[seat].card_id;
    if (id >= static_cast<int>(g.players[seat].hand.size())) fail("a card index past the hand");
    any = any || id >= 0;
  }
  if (!any) {
    watch.order.clear();
    watch.played = {-1, -1, -1, -1};
  }
  for (int seat = 0; seat < kSeats; ++seat) {
    const int id = g.players[seat].card_id;
    if (id >= 0 && watch.played[seat] == -1) {
      checkNewCard(seat);
      watch.played[seat] = id;
    }
  }
  watch.spadesBefore = g.can_spades;
}

bool isRemote(int seat) { return seat == PLAYER_LEFT || seat == PLAYER_RIGHT; }

int peerSeat(PlayerType local) {
  return (Game::isMultiplayerServer ? Game::getNextPlayer(local) : Game::getPrevPlayer(local)) + 1;
}

// The peer's real next move for a remote seat, when one is due.
std::string peerMove(Game* table) {
  const GameState& g = Game::gstate;
  if (g.step <= 2) {
    PlayerType seat = g.turn;
    for (int i = 0; i < kSeats; ++i) {
      if (g.players[seat].bid == -1 || (seat == PLAYER_BOTTOM && table->getChildByTag(Game::kTagBidFrame))) break;
      seat = Game::getNextPlayer(seat);
    }
    if (isRemote(seat) && g.players[seat].bid == -1)
      return {5, static_cast<char>(peerSeat(seat)), static_cast<char>(Game::computeBid(seat) + 1)};
    return {};
  }
  if (g.step == 4 && isRemote(g.turn) && g.players[g.turn].card_id == -1 && !g.players[g.turn].hand.empty())
    return {6, static_cast<char>(peerSeat(g.turn)), static_cast<char>(Game::chooseCard(g.turn) + 1)};
  return {};
}

// A later round's deal as the server sends it, from a shuffle of the order ids.
std::string dealText(uint8_t salt, uint8_t opener) {
  std::array<int, kDeckSize> ids{};
  for (int i = 0; i < kDeckSize; ++i) ids[i] = i;
  unsigned x = 2463534242u ^ salt;
  for (int i = kDeckSize - 1; i > 0; --i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    std::swap(ids[i], ids[x % static_cast<unsigned>(i + 1)]);
  }
  std::string text;
  for (int id : ids) {
    text += static_cast<char>(valueOfOrderId(id));
    text += static_cast<char>(suitOfOrderId(id));
  }
  const int seat = opener % kSeats;
  text += static_cast<char>(seat + 1);
  if (seat == PLAYER_TOP) text += std::string{5, 2, static_cast<char>(salt % 14 + 1)};
  if (seat == PLAYER_LEFT || seat == PLAYER_RIGHT) text += std::string{7, static_cast<char>(seat + 1)};
  return text;
}

void step(int frames, float dt = kFrame) {
  for (int i = 0; i < frames && framesLeft > 0; ++i, --framesLeft) {
    host->stepFrame(dt);
    checkInvariants();
  }
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text() {
    const size_t n = byte();
    std::string out;
    while (out.size() < n && !empty()) out += static_cast<char>(byte());
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzUseStoreDirectory();
  engine::Files* files = engine::Files::getInstance();
  files->setResourceRoot(SPADES_ASSETS_DIR);
  GameApp::setSeed(3);
  // Both live for the whole run; the process ends without taking them down.
  host = new engine::HeadlessHost({1920, 1080}, "fuzz");
  auto* application = new GameApp();
  if (!host->launch(*application)) std::abort();
  for (int i = 0; i < 100 && application->getFirstScreen() == SCENE_NONE; ++i) host->stepFrame();
  // Leaving the table builds an empty scene in place of the menu.
  Layer1::setSceneFactory([](SceneType type) -> engine::Scene* {
    if (type == SCENE_GAME) return Game::scene(0);
    return engine::Scene::create();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const uint8_t first = in.byte();
  Game::saveReset();
  Game::multiplayerPauseStateStack.clear();
  watch = TrickWatch{};
  framesLeft = kMaxFrames;
  const bool server = (first & 1) == 0;
  std::string start;
  if (!server) {
    start = dealText(first, 0);
    start.resize(104);
    // The match's first message from the dealing device, as it arrives: a deal of any length and content.
    if ((first & 2) != 0) start = in.text();
  }
  onNativeStartMultiplayerGame(start);
  Game::isMultiplayer = true;
  engine::Director::getInstance()->replaceScene(Game::scene(0));
  step(1);
  bool background = false;
  bool portrait = false;
  const bool trace = std::getenv("FUZZ_ONLINE_TRACE") != nullptr;

  while (!in.empty() && framesLeft > 0 && game != nullptr && Game::isMultiplayer) {
    Game* table = game;
    const uint8_t op = in.byte() % 13;
    if (trace) {
      const GameState& g = Game::gstate;
      std::fprintf(stderr, "op %d: round %d step %d turn %d counter %d cards %d %d %d %d hand %zu history %zu\n", op,
                   g.round, g.step, static_cast<int>(g.turn), g.turn_counter, g.players[0].card_id,
                   g.players[1].card_id, g.players[2].card_id, g.players[3].card_id, g.players[0].hand.size(),
                   g.history.size());
    }
    switch (op) {
      case 0:
      case 1:
        onNativeSetMultiplayerState(in.text());
        checkInvariants();
        break;
      case 2:
        step(in.byte() % 64 + 1);
        break;
      case 3:
      case 4:
        if (const std::string move = peerMove(table); !move.empty()) onNativeSetMultiplayerState(move);
        checkInvariants();
        step(1);
        break;
      case 5:
        onNativeSetMultiplayerState(dealText(in.byte(), in.byte()));
        checkInvariants();
        break;
      case 6: {
        // The human: a bid step, a confirmation, or the computer's card touched.
        const uint8_t what = in.byte() % 3;
        if (what == 0) table->command(CMD_BID_UP, nullptr);
        if (what == 1) table->command(CMD_SELECT, nullptr);
        if (what == 2 && Game::gstate.step == 4 && Game::gstate.turn == PLAYER_BOTTOM) {
          const PlayerState& bottom = Game::gstate.players[PLAYER_BOTTOM];
          const int index = Game::chooseCard(PLAYER_BOTTOM);
          if (index >= 0 && bottom.card_id == -1)
            table->command(CMD_CARD, dynamic_cast<MenuItemImageZoom*>(bottom.hand[index].node));
        }
        checkInvariants();
        step(1);
        break;
      }
      case 7:
        table->command(CMD_BACK, nullptr);
        checkInvariants();
        break;
      case 8:
        background = !background;
        table->procLayer(background ? PROC_BACKGROUND : PROC_FOREGROUND, 0);
        checkInvariants();
        break;
      case 9:
        onNativeSetMultiplayerGameState(static_cast<int8_t>(in.byte()));
        checkInvariants();
        break;
      case 10:
        // Long enough for a turn timer to act, in coarse frames.
        step(64, 0.5f);
        break;
      case 12:
        // The screen turns: the table is rebuilt once nothing moves.
        portrait = !portrait;
        host->resizeFrame(portrait ? 1080 : 1920, portrait ? 1920 : 1080);
        checkInvariants();
        break;
      default: {
        const std::string text = in.text();
        onNativeSetMultiplayerState(std::string(1, static_cast<char>(5 + in.byte() % 3)) + text);
        checkInvariants();
        break;
      }
    }
  }
  if (trace) {
    const GameState& g = Game::gstate;
    std::fprintf(stderr, "online %d: round %d, step %d, tricks played %zu, queued %zu\n", Game::isMultiplayer ? 1 : 0,
                 g.round, g.step, g.history.size(), Game::multiplayerPauseStateStack.size());
  }
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  if (portrait) host->resizeFrame(1920, 1080);
  host->stepFrame(kFrame);
  Game::isMultiplayer = false;
  Game::saveReset();
  return 0;
}
