// The table's lifecycle: the scene and its creation, starting or resuming the game at its step, the
// per-frame advance, the commands with their refusals, layer messages, pausing, and the rules' hooks.
#include "game/Game.h"

#include <utility>

#include "app/CommonHelpers.h"
#include "app/GameApp.h"
#include "engine/Action.h"
#include "engine/Scene.h"
#include "storage/GameStats.h"
#include "storage/Profile.h"
#include "storage/Scores.h"
#include "ui/Dialog.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"

bool Game::isMultiplayerServer = true;
int Game::end_score_we = 0;
int Game::end_score_them = 0;

namespace {

// Commands the table lets through while the computer seats act; no table command uses them.
constexpr bool passesWhileMoving(int command) { return command >= 100 && command <= 109; }

}  // namespace

engine::Scene* Game::scene(int unused) {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  Game* table = Game::create(unused);
  if (table == nullptr) {
    game = nullptr;
    return nullptr;
  }
  scene->addChild(table);
  return scene;
}

Game* Game::create(int unused) {
  auto* table = new Game();
  return engine::autoreleasedOrNull(table, table->init(unused));
}

bool Game::init(int) {
  if (!engine::Layer::init()) return false;
  pauseVectorAddThis("GAME");
  pendingGameState = -1;
  GameRules::difficulty = Profile::difficulty;
  game = this;
  tableEvents = this;

  textureLoad("game");
  if (isMultiplayer) {
    initMultiplayer();
  } else if (saveIsExist() && !dealResume()) {
    // A continued game deals on from where its generator stood; without its record the clock decides.
    GameApp::seedRandom();
  }
  initUI();

  if (!isMultiplayer) dealNewGameIfNone();
  if (gstate.step != 5) initPlayerHandUI();
  updatePlayerUI(true);
  touchesEnable();

  Profile::save();
  Scores::save();
  start(0);
  scheduleThink();
  if (isMultiplayer) replayMultiplayerStates();
  return true;
}

Game::~Game() {
  // The records outlive the table; their pictures do not. A newer table may already have drawn them anew.
  if (game == this) {
    for (PlayerState& p : gstate.players)
      for (CardState& c : p.hand) c.node = nullptr;
    for (HistoryState& page : gstate.history)
      for (CardState& c : page.cards) c.node = nullptr;
    game = nullptr;
  }
  // The pause list is left by the pause base's own destructor.
  if (tableEvents == this) tableEvents = nullptr;
}

void Game::start(float) {
  GameState& g = gstate;
  if (g.step == 1 || g.step == 2) {
    updateBidsInited();
  } else if (g.step >= 4) {
    updateBids(false);
    updateTricks(false);
  }
  g.exist = true;
  tableStarted = true;

  if (g.step == 4) {
    activateCards();
    updateCardsOnTable();
    moveCardsCheck(false);
    opponentsBegin();
    thinkRequest = true;
  } else if (g.step == 5) {
    updatePlayerUI(false);
    showGameResults();
  } else if (g.step >= 0 && g.step <= 3) {
    // The client of an online game waits for the server's moves.
    if (!isMultiplayer || isMultiplayerServer) showMakeBet();
    saveGameAndScores();
  }
}

void Game::think(float dt) {
  // Under the leave question of an online game the advance waits for the question to close.
  if (thinkRequest && gstate.step != 3) {
    thinkRequest = false;
    thinkPlayerTurnCurrent();
  }
  updateCommitment();
  thinkOnlineTimers(dt);
  thinkHelp();
  Layer1::think(dt);
}

bool Game::command(CommandType type, MenuItemImageZoom* item) {
  if (!acceptsCommands || !tableStarted || tablePaused) return false;
  if (moveNow && !passesWhileMoving(type)) return false;
  switch (type) {
    case CMD_BACK:
      if (isMultiplayer && gstate.step != 2 && gstate.step != 6 && !historyShown)
        showExitMultiplayer();
      else
        pushBack();
      return true;
    case CMD_SELECT:
      pushSelect();
      return true;
    case CMD_SCROLL:
      pushScroll();
      return true;
    case CMD_CARD: {
      // Only the human's own turn takes a card; a press that arrives after the turn has gone is dropped.
      const PlayerState& bottom = gstate.players[PLAYER_BOTTOM];
      if (gstate.step != 4 || gstate.turn != PLAYER_BOTTOM || bottom.card_id != -1 || animating) return false;
      return pushCard(item) >= 0;
    }
    case CMD_HISTORY_PREV:
      showHistoryInc(false);
      return true;
    case CMD_HISTORY_NEXT:
      showHistoryInc(true);
      return true;
    case CMD_BID_UP:
      showMakeBetInc(true);
      return true;
    case CMD_BID_DOWN:
      showMakeBetInc(false);
      return true;
    case CMD_HINT:
      showHint(!hintShown);
      return true;
    case CMD_WHY:
      showTrickReasons(!reasonsShown);
      return true;
    default:
      return Layer1::command(type, item);
  }
}

bool Game::procLayer(ProcLayerType type, int value) {
  // Kind 2 has no name and nothing to do at the table.
  if (static_cast<int>(type) == 2) return false;
  switch (type) {
    case PROC_BACKGROUND:
      inBackground = true;
      backgroundSince = static_cast<double>(getCurrentTimeMilliseconds64()) / 1000.0;
      return false;
    case PROC_FOREGROUND: {
      inBackground = false;
      if (!isMultiplayer) return false;
      if (pendingGameState > 0) {
        setMultiplayerGameState(pendingGameState);
        pendingGameState = -1;
        return true;
      }
      // The human's clock kept running while the app was away.
      const double now = static_cast<double>(getCurrentTimeMilliseconds64()) / 1000.0;
      if (!waitingOpponents) turnTime += static_cast<float>(now - backgroundSince);
      replayMultiplayerStates();
      return false;
    }
    default:
      return Layer1::procLayer(type, value);
  }
}

void Game::pause(bool paused) {
  tablePaused = paused;
  Layer1::pause(paused);
  // The layer base turns every menu back on; the table's own rules keep some of them off.
  if (moveNow) {
    if (layerMenu != nullptr) layerMenu->setEnabled(false);
    if (cardsMenu != nullptr) cardsMenu->setEnabled(false);
  }
  if (gstate.step <= 3 && cardsMenu != nullptr) cardsMenu->setEnabled(false);
}

// What the rules tell the table

void Game::roundEnded() {
  Profile::handsPlayed += 1;
  Profile::save();
  if (isMultiplayer) {
    // The results wait under an open leave question.
    if (getChildByTag(kTagExitOnline) != nullptr) {
      savedStep = gstate.step;
      gstate.step = 3;
    }
    return;
  }
  // An advert every interstitialRound rounds, never after the first round of the player's first game.
  if (Profile::gamesTotal != 0 || gstate.round >= 1) {
    const int every = Profile::interstitialRound > 0 ? Profile::interstitialRound : 1;
    if (gstate.score_int != 0) {
      gstate.score_int = (gstate.score_int + 1) % every;
    } else if (testInterstitial()) {
      gstate.score_int = every == 1 ? 0 : 1;
    }
  }
}

void Game::roundClearing() { removeCardsAll(); }

void Game::historyCleared() {
  for (HistoryState& page : gstate.history)
    for (CardState& c : page.cards) removeCard(c);
}

void Game::roundDealt() {
  dealDrawn();
  if (!isMultiplayer || isMultiplayerServer) initPlayerHandUI();
  updatePlayerUI(true);
  updateBids(true);
  updateTricks(true);
  saveGameAndScores();
  turnTime = 0;
  if (!isMultiplayer) {
    showMakeBet();
    return;
  }
  for (PlayerState& p : gstate.players) p.bid = -1;
  if (isMultiplayerServer) {
    sendMultiplayerRound();
    return;
  }
  // The client waits for the server's deal.
  roundDealReceived = false;
  waitingOpponents = true;
  opponentTime = 0;
  setGameOpponentsInProgressMP(true);
}

void Game::roundCounted(bool final) {
  Profile::roundsCurrent += 1;
  Profile::roundsTotal += 1;
  if (final) {
    Profile::gamesCurrent += 1;
    Profile::gamesTotal += 1;
    Profile::gamesReview += 1;
    const bool won = getGameWinner() == GameSide::We;
    if (won)
      Profile::winsCount += 1;
    else
      Profile::loseCount += 1;
    GameStats::recordGame(won);
    waitingOpponents = true;
    opponentTime = 0;
    timersStopped = true;
    turnTime = 0;
  }
  Profile::save();
}

void Game::saveGameAndScores() {
  save();
  Scores::save();
}

void Game::after(float seconds, std::function<void()> function, int tag) {
  engine::Action* action =
      engine::Sequence::create({engine::Delay::create(seconds), engine::Call::create(std::move(function))});
  if (action == nullptr) return;
  if (tag != -1) action->setTag(tag);
  runAction(action);
}
