// The table on the headless host: one frame during play (cards in flight, the bottom hand, the seat labels),
// and a whole game played from the table through touches on the virtual clock.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "storage/Profile.h"
#include "ui/Layer1.h"
#include "ui/Menu2.h"
#include "ui/MenuItemImageZoom2.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A launched app with its loading done, in a data folder of its own.
class TableBench {
 public:
  TableBench() {
    std::string pattern = (std::filesystem::temp_directory_path() / "table-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    engine::Files* files = engine::Files::getInstance();
    files->setResourceRoot(SPADES_ASSETS_DIR);
    files->setWritablePath(dir_);
    files->setNotifyMissingFiles(false);
    // The harness runs a benchmark function more than once, each time on a fresh engine: nothing loaded by
    // an earlier run may count as loaded.
    Layer1::textureCache.clear();
    Profile::reset();
    GameApp::setSeed(7);
    host_ = std::make_unique<engine::HeadlessHost>(engine::Size(1920, 1080), "bench");
    app_ = std::make_unique<GameApp>();
    host_->launch(*app_);
    for (int i = 0; i < 100 && app_->getFirstScreen() == SCENE_NONE; ++i) host_->stepFrame(kFrame);
  }
  ~TableBench() {
    app_.reset();
    host_.reset();
    engine::Director::getInstance()->shutdown();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  void newTable() {
    Game::isMultiplayer = false;
    Game::saveReset();
    engine::Director::getInstance()->replaceScene(Game::scene(0));
    host_->stepFrame(kFrame);
  }

  // One frame, after the touch a person would make now: the bid (confirm, twice for Nil), the computer's card
  // for the human, a tap on the results. False once the game is over.
  bool frame() {
    Game* table = game;
    if (table == nullptr || !Game::saveIsExist()) return false;
    const GameState& g = Game::gstate;
    if (!table->hasPendingCommand()) {
      if ((g.step == 1 || g.step == 2) && table->getSelectButton()->isEnabled()) {
        tap(table->getSelectButton());
      } else if (g.step == 5 && table->getChildByTag(Game::kTagResults) != nullptr) {
        tap(table->getChildByTag(Game::kTagResults));
      } else if (g.step == 4 && g.turn == PLAYER_BOTTOM && g.players[PLAYER_BOTTOM].card_id == -1 &&
                 g.players[PLAYER_BOTTOM].hand.size() >= 2 && table->getCardsMenu()->isEnabled() &&
                 !table->isWaitingOpponents()) {
        tap(g.players[PLAYER_BOTTOM].hand[Game::chooseCard(PLAYER_BOTTOM)].node);
      }
    }
    host_->stepFrame(kFrame);
    if (lifted_ != nullptr) {
      host_->touchWorld(engine::TouchPhase::Ended, 0, liftAt_);
      lifted_ = nullptr;
    }
    return true;
  }

  void stillFrame() { host_->stepFrame(0); }
  static int countNodes(const engine::Node* node) {
    int count = 1;
    for (const engine::Node* child : node->getChildren()) count += countNodes(child);
    return count;
  }
  int nodeCount() const { return countNodes(engine::Director::getInstance()->getRunningScene()); }

 private:
  void tap(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Rect box = node->getWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
    liftAt_ = engine::Vec2(box.getMidX(), box.getMidY());
    lifted_ = node;
    host_->touchWorld(engine::TouchPhase::Began, 0, liftAt_);
  }

  std::string dir_;
  std::unique_ptr<engine::HeadlessHost> host_;
  std::unique_ptr<GameApp> app_;
  engine::Node* lifted_ = nullptr;
  engine::Vec2 liftAt_;
};

// A frame with the left seat's card in the air over a full bottom hand (round 1, opened by the left seat),
// held there by frames of no time: the scheduler, the actions, the labels and the draw walk all run.
void tableFrameDuringPlay(benchmark::State& state) {
  TableBench bench;
  bench.newTable();
  const GameState& g = Game::gstate;
  auto inFlight = [&] {
    return g.round == 1 && g.step == 4 && game->isAnimating() && g.turn == PLAYER_LEFT &&
           g.players[PLAYER_BOTTOM].hand.size() == 13;
  };
  for (int i = 0; i < 100000 && !inFlight(); ++i) bench.frame();
  if (!inFlight()) {
    state.SkipWithError(("the table never reached a card in flight over a full hand: round " + std::to_string(g.round) +
                         " step " + std::to_string(g.step))
                            .c_str());
    return;
  }
  for (auto _ : state) bench.stillFrame();
  state.counters["nodes"] = static_cast<double>(bench.nodeCount());
}
BENCHMARK(tableFrameDuringPlay)->Name("TableFrameDuringPlay")->Unit(benchmark::kMicrosecond);

void robotGameFromTheTable(benchmark::State& state) {
  TableBench bench;
  long frames = 0;
  for (auto _ : state) {
    bench.newTable();
    while (bench.frame()) ++frames;
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(robotGameFromTheTable)->Name("RobotGameFromTheTable")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
