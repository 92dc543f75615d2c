// One headless frame of a 500-node scene with 100 nodes moving, the load of a busy table.
#include <benchmark/benchmark.h>

#include "engine/Action.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/HeadlessHost.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/backend/RenderBackend.h"

namespace {

class BenchApp : public engine::Application {
 public:
  bool onLaunch() override { return true; }
  void onEnterBackground() override {}
  void onEnterForeground() override {}
};

// Emits one quad per frame, as a sprite would, so the draw walk does real work.
class QuadNode : public engine::Node {
 public:
  static QuadNode* create() {
    auto* node = new QuadNode();
    node->autorelease();
    return node;
  }
  void draw(engine::RenderContext& context, const engine::Affine& toWorld) override {
    engine::QuadCmd quad;
    quad.size = getContentSize();
    quad.toWorld = toWorld;
    quad.tag = getTag();
    quad.name = getName();
    quad.color = engine::Color4B(getEffectiveColor(), getEffectiveOpacity());
    context.backend().drawQuad(quad);
  }
};

void headlessFrame500Nodes(benchmark::State& state) {
  BenchApp app;
  engine::HeadlessHost host({1920, 1080}, "bench");
  host.launch(app);
  engine::Director* director = engine::Director::getInstance();
  director->runFrame(0);
  engine::Scene* scene = engine::Scene::create();
  director->startWithScene(scene);

  // 50 panels of 9 children each: 500 nodes with the panels, a few rotated and cascading.
  int moving = 0;
  for (int panelIndex = 0; panelIndex < 50; ++panelIndex) {
    QuadNode* panel = QuadNode::create();
    panel->setContentSize({200, 100});
    panel->setPosition(float(panelIndex % 10) * 190, float(panelIndex / 10) * 200);
    panel->setRotation(float(panelIndex % 7) * 5);
    panel->setCascadeOpacity(true);
    scene->addChild(panel, panelIndex % 3);
    for (int i = 0; i < 9; ++i) {
      QuadNode* card = QuadNode::create();
      card->setContentSize({60, 90});
      card->setAnchorPoint({0.5f, 0.5f});
      card->setPosition(float(i) * 20, 50);
      card->setTag(i);
      panel->addChild(card, i % 2 == 0 ? 0 : -1);
      if (i < 2) {
        // Long enough to run throughout the measurement.
        card->runAction(
            engine::Sequence::create({engine::MoveTo::create(1e6f, {500, 500}), engine::ScaleTo::create(1e6f, 2.0f)}));
        ++moving;
      }
    }
  }
  host.stepFrame();  // the scene takes effect and enters
  for (auto _ : state) {
    host.stepFrame();
  }
  state.counters["actions"] = double(moving);
  // Still running after the measurement, so every frame advanced all of them.
  state.counters["running"] = double(director->getActionManager()->getActionCount());
  state.counters["nodes"] = 500;
  director->shutdown();
}

BENCHMARK(headlessFrame500Nodes)->Name("BM_HeadlessFrame500Nodes")->Unit(benchmark::kMicrosecond);

}  // namespace
