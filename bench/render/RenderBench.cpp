// The demo scene drawn offscreen by the software renderer: a steady frame (pictures uploaded,
// labels cached) and, for comparison, a first frame that decodes and rasterises everything.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine-demo/DemoScene.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/View.h"
#include "engine/backend/sdl/SdlRenderBackend.h"

namespace {

// Installs an offscreen backend, the demo's view and scene; shuts the engine down when done.
class DemoStage {
 public:
  DemoStage(int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    backend_ = engine::SdlRenderBackend::createOffscreen(width, height);
    if (!backend_ || !demo::loadDemoAssets(SPADES_ASSETS_DIR)) return;
    engine::Director* director = engine::Director::getInstance();
    director->setRenderBackend(backend_.get());
    director->setView(demo::createDemoView(engine::Size(static_cast<float>(width), static_cast<float>(height))));
    engine::Scene* scene = demo::createDemoScene(director->getVisibleSize());
    if (scene == nullptr) return;
    director->startWithScene(scene);
    ready_ = true;
  }
  ~DemoStage() {
    engine::Director::getInstance()->shutdown();
    backend_.reset();
  }
  DemoStage(const DemoStage&) = delete;
  DemoStage& operator=(const DemoStage&) = delete;

  bool ready() const { return ready_; }
  // runFrame ends with the present, which makes the software renderer carry out the frame's drawing.
  void frame() { engine::Director::getInstance()->runFrame(1.0f / 60); }

 private:
  std::unique_ptr<engine::SdlRenderBackend> backend_;
  bool ready_ = false;
};

void steadyFrame(benchmark::State& state) {
  DemoStage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!stage.ready()) {
    state.SkipWithError("no offscreen renderer or demo assets");
    return;
  }
  stage.frame();
  stage.frame();
  for (auto _ : state) stage.frame();
}
BENCHMARK(steadyFrame)->Name("DemoSceneFrame")->Args({1920, 1080})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The same frame while the cards turn a little every frame, so no rotated quad can be kept.
void turningCardsFrame(benchmark::State& state) {
  DemoStage stage(1920, 1080);
  if (!stage.ready()) {
    state.SkipWithError("no offscreen renderer or demo assets");
    return;
  }
  std::vector<engine::Node*> cards;
  std::function<void(engine::Node*)> find = [&](engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite != nullptr && sprite->getSourceName() == "cards.png") cards.push_back(sprite);
    for (engine::Node* child : node->getChildren()) find(child);
  };
  stage.frame();  // the scene runs from its first frame
  find(engine::Director::getInstance()->getRunningScene());
  for (auto _ : state) {
    for (engine::Node* card : cards) card->setRotation(card->getRotation() + 0.1f);
    stage.frame();
  }
}
BENCHMARK(turningCardsFrame)->Name("DemoSceneFrameTurningCards")->Unit(benchmark::kMillisecond);

void firstFrame(benchmark::State& state) {
  for (auto _ : state) {
    DemoStage stage(1920, 1080);
    if (!stage.ready()) {
      state.SkipWithError("no offscreen renderer or demo assets");
      return;
    }
    stage.frame();
  }
}
BENCHMARK(firstFrame)->Name("DemoSceneFirstFrame")->Unit(benchmark::kMillisecond);

}  // namespace
