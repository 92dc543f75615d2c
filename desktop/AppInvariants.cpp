// The app's invariants: the game record's rules, the layer registry and pause list, and the watch on the totals.
#include "desktop/AppInvariants.h"

#include <algorithm>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "screens/MainMenu.h"
#include "screens/Privacy.h"
#include "ui/Dialog.h"
#include "ui/Layer1.h"

namespace desktop {

namespace {

std::string seatText(int seat) { return "seat " + std::to_string(seat); }

bool isTablePosition(CardPositions position) {
  return position >= CARD_POS_TABLE_LEFT && position <= CARD_POS_TABLE_BOTTOM;
}

// Only addresses are compared and nothing is read through the pointer, so a global that may
// outlive its layer can be asked about.
bool isRegistered(const void* layer) {
  return std::find(Layer1::layers.begin(), Layer1::layers.end(), layer) != Layer1::layers.end();
}

const engine::Node* rootOf(const engine::Node& node) {
  const engine::Node* root = &node;
  while (root->getParent() != nullptr) root = root->getParent();
  return root;
}

std::string layerText(const Layer1& layer) { return "layer " + layer.getLayerName(); }

}  // namespace

// Returns the first broken rule as text, or an empty string when all hold or no game exists. The
// count of finished tricks ties the rest together: with 6 finished, each seat holds 7 cards and
// the seats' tricks add up to 6.
std::string gameStateFault(const GameState& g) {
  if (!g.exist) return {};
  const int finished = static_cast<int>(g.history.size());
  if (finished > kHandSize) return std::to_string(finished) + " finished tricks";
  int tricks = 0;
  int onTable = 0;
  for (int seat = 0; seat < kSeats; ++seat) {
    const PlayerState& p = g.players[static_cast<size_t>(seat)];
    const int held = static_cast<int>(p.hand.size());
    // A card on the table stays in its hand until the trick is swept, so it counts as held.
    if (held != kHandSize - finished) {
      return seatText(seat) + " holds " + std::to_string(held) + " cards after " + std::to_string(finished) +
             " finished tricks";
    }
    // card_id is -1 while the seat has no card played, and otherwise an index into its hand.
    if (p.card_id < -1 || p.card_id >= held) {
      return seatText(seat) + " plays card " + std::to_string(p.card_id) + " of " + std::to_string(held);
    }
    int down = 0;
    int downAt = -1;
    for (int i = 0; i < held; ++i) {
      if (!isTablePosition(p.hand[static_cast<size_t>(i)].position)) continue;
      ++down;
      downAt = i;
    }
    if (down > 1) return seatText(seat) + " has " + std::to_string(down) + " cards on the table";
    // A card_id with no card down passes, so a card may be chosen before it takes its table
    // position.
    if (down == 1 && downAt != p.card_id) {
      return seatText(seat) + " has card " + std::to_string(downAt) + " on the table, not its played one";
    }
    if (p.card_id >= 0) ++onTable;
    tricks += p.tricks;
  }
  if (tricks != finished) {
    return "the seats took " + std::to_string(tricks) + " tricks of " + std::to_string(finished) + " finished";
  }
  // Cards of finished tricks and those played to the current one must be marked: 6 finished and 2
  // played give 6 * 4 + 2 = 26. An out list of another size isn't checked.
  if (static_cast<int>(g.out.size()) == kDeckSize) {
    const int marked = static_cast<int>(std::count(g.out.begin(), g.out.end(), 1));
    if (marked != finished * kSeats + onTable) {
      return std::to_string(marked) + " cards marked played, " + std::to_string(finished * kSeats + onTable) +
             " played";
    }
  }
  return {};
}

// Checks the registry first, then the globals that point into it, then the pause list. afterFrame
// is false right after an event, when a scene change may still be pending, and that loosens the
// tests that need the shown scene.
std::string layerFault(bool afterFrame) {
  const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  int tables = 0;
  const Game* table = nullptr;
  for (size_t i = 0; i < Layer1::layers.size(); ++i) {
    const Layer1* layer = Layer1::layers[i];
    if (layer == nullptr) return "a null layer in the registry";
    if (std::find(Layer1::layers.begin() + static_cast<std::ptrdiff_t>(i) + 1, Layer1::layers.end(), layer) !=
        Layer1::layers.end()) {
      return layerText(*layer) + " is registered twice";
    }
    const engine::Node* root = rootOf(*layer);
    if (dynamic_cast<const engine::Scene*>(root) == nullptr) return layerText(*layer) + " is in no scene";
    // Right after an event the scene it asked for waits for the next frame, and is not running yet.
    if (root != running && (afterFrame || root->isRunning())) {
      return layerText(*layer) + " is in a scene that is not shown";
    }
    if (layer->getPauseCount() < 0) {
      return layerText(*layer) + " has pause count " + std::to_string(layer->getPauseCount());
    }
    if (const auto* found = dynamic_cast<const Game*>(layer)) {
      ++tables;
      table = found;
    }
  }
  if (tables > 1) return std::to_string(tables) + " tables are live";
  // With no table in the registry the local pointer is null, so the global must be null too.
  if (game != table) {
    return table == nullptr ? "the table global names no live table" : "the table global does not name the live table";
  }
  if (mainMenu != nullptr && !isRegistered(mainMenu)) return "the main menu global names no live layer";
  if (afterFrame && Privacy::instance != nullptr && rootOf(*Privacy::instance) != running) {
    return "the privacy screen global names a screen that is not shown";
  }

  // With a table, then dialog A, then dialog B in the list, their pause counts must be 2, 1 and 0.
  const std::vector<PauseDelegate*>& members = PauseDelegate::pauseVector;
  int openAbove = 0;
  // From the newest member down: each member is paused once for every dialog shown above it.
  for (size_t i = members.size(); i-- > 0;) {
    auto* layer = dynamic_cast<Layer1*>(members[i]);
    if (layer == nullptr || !isRegistered(layer)) return "pause member " + std::to_string(i) + " is no live layer";
    if (layer->getPauseCount() != openAbove) {
      return layerText(*layer) + " has pause count " + std::to_string(layer->getPauseCount()) + " under " +
             std::to_string(openAbove) + " open dialogs";
    }
    if (auto* dialog = dynamic_cast<Dialog*>(layer)) {
      if (!dialog->isDialogVisible()) return layerText(*layer) + " is a hidden dialog in the pause list";
      // Raised after the comparison, so a dialog counts for the members below it but not for
      // itself.
      ++openAbove;
    }
  }
  return {};
}

ScoreWatch::Look ScoreWatch::take() {
  const GameState& g = Game::gstate;
  Look now;
  now.exist = g.exist;
  now.online = Game::isMultiplayer;
  now.round = g.round;
  now.step = g.step;
  // Without a table there is no sheet to wait for, so it counts as shown. With one, the results
  // node must be there and isMoveNow() false.
  now.sheetShown = game == nullptr || (game->getChildByTag(Game::kTagResults) != nullptr && !game->isMoveNow());
  now.we = g.score_we;
  now.them = g.score_them;
  now.endWe = Game::end_score_we;
  now.endThem = Game::end_score_them;
  if (g.exist && g.step == 5) {
    GameResult we, them;
    Game::thinkGameResults(we, them);
    now.expectedWe = we.scoreAfter;
    now.expectedThem = them.scoreAfter;
  }
  return now;
}

// Compares this look with the one before, so it must run often enough to catch the result sheet on
// show before the next round starts. last_ is replaced before the tests, so a bad change is
// reported once and not at each later look.
std::string ScoreWatch::look() {
  const Look now = take();
  const Look last = last_;
  last_ = now;
  // An online match ends by reading the single game back from the store: a new baseline on both sides of it.
  if (!seen_ || now.online != last.online) {
    seen_ = true;
    return {};
  }
  const std::string was = std::to_string(last.we) + ":" + std::to_string(last.them);
  const std::string is = std::to_string(now.we) + ":" + std::to_string(now.them);
  const bool confirmedSheet = last.exist && last.step == 5 && last.sheetShown;
  if (now.endWe != last.endWe || now.endThem != last.endThem) {
    if (!confirmedSheet || now.endWe != last.expectedWe || now.endThem != last.expectedThem) {
      return "the game ended at " + std::to_string(now.endWe) + ":" + std::to_string(now.endThem) +
             ", its sheet said " + std::to_string(last.expectedWe) + ":" + std::to_string(last.expectedThem);
    }
  }
  // If the shown sheet of round 3 at 212:187 predicted 274:157, round 4 must open with 274:157.
  if (now.exist && last.exist && now.round == last.round + 1) {
    if (!confirmedSheet) return "round " + std::to_string(now.round) + " began without a confirmed result sheet";
    if (now.we != last.expectedWe || now.them != last.expectedThem) {
      return "the confirmed round made " + was + " into " + is + ", its sheet said " + std::to_string(last.expectedWe) +
             ":" + std::to_string(last.expectedThem);
    }
    return {};
  }
  if (now.we == last.we && now.them == last.them) return {};
  // A change to 0:0 is a new game only when no game exists or the round is 0; the same change in
  // round 3 is a fault.
  const bool newGame = now.we == 0 && now.them == 0 && (!now.exist || now.round == 0);
  if (!newGame) return "the totals went from " + was + " to " + is + " without a confirmed round";
  return {};
}

// The layers come before the totals because look() reads through the table global, which
// layerFault has by then matched with the live table or null. After an earlier fault the totals
// are not looked at, so their baseline stays where it was.
std::string AppInvariants::check(bool afterFrame) {
  std::string fault = gameStateFault(Game::gstate);
  if (fault.empty()) fault = layerFault(afterFrame);
  if (fault.empty()) fault = scores_.look();
  return fault;
}

}  // namespace desktop
