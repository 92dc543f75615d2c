#pragma once
// A headless engine with a running scene on the virtual clock, plus nodes that log and draw markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/HeadlessHost.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/backend/RenderBackend.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "support/Transcript.h"
#include "support/engine/BareApplication.h"

namespace scenetest {

using TestApp = testsupport::BareApplication;
using testsupport::Transcript;

// Draws one quad named like itself and logs enter, exit and destruction when given a transcript.
class MarkNode : public engine::Node {
 public:
  static MarkNode* create(const std::string& name, Transcript* log = nullptr) {
    auto* node = new MarkNode(name, log);
    node->autorelease();
    return node;
  }
  static int& aliveCount() {
    static int count = 0;
    return count;
  }

  void onEnter() override {
    if (log_) log_->add("enter " + getName());
    Node::onEnter();
  }
  void onExit() override {
    Node::onExit();
    if (log_) log_->add("exit " + getName());
  }
  void cleanup() override {
    if (log_) log_->add("cleanup " + getName());
    Node::cleanup();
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

 protected:
  MarkNode(const std::string& name, Transcript* log) : log_(log) {
    setName(name);
    ++aliveCount();
  }
  ~MarkNode() override {
    if (log_) log_->add("destroy " + getName());
    --aliveCount();
  }

 private:
  Transcript* log_;
};

// A launched headless host showing a fresh scene (already running after one frame), the null backend
// recording each frame; shuts the engine down after.
class SceneFixture : public testing::Test {
 protected:
  explicit SceneFixture(engine::Size frame = {1920, 1080}, const char* hostName = "test") : host_(frame, hostName) {}

  void SetUp() override {
    ASSERT_TRUE(host_.launch(app_));
    afterLaunch();
    if (HasFatalFailure()) return;
    director()->runFrame(0);  // drain anything the launch autoreleased
    scene_ = engine::Scene::create();
    director()->startWithScene(scene_);
    ASSERT_TRUE(host_.stepFrame(0));
    ASSERT_EQ(director()->getRunningScene(), scene_);
    host_.renderer().setRecording(true);
  }
  void TearDown() override { engine::Director::getInstance()->shutdown(); }

  // Runs between the launch and the scene's first frame: resources and state a derived fixture needs.
  virtual void afterLaunch() {}

  engine::Director* director() { return engine::Director::getInstance(); }
  // Names of the quads drawn in the last frame, in order, separated by spaces.
  std::string drawnNames() {
    std::string out;
    for (const auto& record : host_.renderer().getLastFrame()) {
      if (record.kind != engine::DrawRecord::Kind::Quad) continue;
      if (!out.empty()) out += ' ';
      out += record.name;
    }
    return out;
  }

  TestApp app_;
  engine::HeadlessHost host_;
  engine::Scene* scene_ = nullptr;
  Transcript log_;
};

}  // namespace scenetest
