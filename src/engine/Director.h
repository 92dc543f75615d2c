#pragma once
// The frame loop: queue, scheduler, scene replacement, drawing, autorelease pool; owner of the engine's services.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/EngineFwd.h"
#include "engine/RefCounted.h"
#include "engine/Types.h"

namespace engine {

class Director {
 public:
  static Director* getInstance();
  // The instance if one exists, without making one (destructors running after shutdown).
  static Director* getInstanceIfExists();
  // Deletes the director and everything it holds; the next getInstance() makes a fresh one.
  static void destroyInstance();

  // Retains the view. Without a view the visible size is (0, 0).
  void setView(View* view);
  View* getView() const { return view_.get(); }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const { return {}; }

  // Retained; takes effect in step 3 of the current frame (of the next one between frames). The last request wins.
  void replaceScene(Scene* scene);
  void startWithScene(Scene* scene);
  Scene* getRunningScene() const { return runningScene_.get(); }

  // Paused frames still run the queue, replacement, drawing, the pool and input, but no timer or action.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // While stopped, runFrame does nothing and returns true.
  void stopFrameLoop() { frameLoopRunning_ = false; }
  void startFrameLoop() { frameLoopRunning_ = true; }
  bool isFrameLoopRunning() const { return frameLoopRunning_; }
  void setFrameInterval(double seconds) { frameInterval_ = seconds; }
  double getFrameInterval() const { return frameInterval_; }

  // Ends after the current frame (between frames: after the next one): scenes exit and are released,
  // the queue dropped, the pool drained; runFrame returns false from then on.
  void end() { endRequested_ = true; }
  bool hasEnded() const { return ended_; }
  bool runFrame(float dt);
  uint64_t getFrameCount() const { return frameCount_; }
  // Draws the running scene again as the last frame left it, running nothing else: a picture taken after a run.
  void redrawFrame() { drawScene(); }

  // Idle frames. Off (the default, what tests and pictures expect): every frame draws. On: a frame draws and
  // presents only when something drawn changed since the last drawing (drawRevision()) or a redraw was asked for.
  void setSkipsUnchangedFrames(bool skips) { skipsUnchangedFrames_ = skips; }
  bool skipsUnchangedFrames() const { return skipsUnchangedFrames_; }
  // The next frame draws even when nothing changed: the window lost its picture (exposed, resized).
  void requestRedraw() { redrawRequested_ = true; }
  // Frames that drew, and whether the last frame run did.
  uint64_t getDrawCount() const { return drawCount_; }
  bool didLastFrameDraw() const { return lastFrameDrew_; }

  Scheduler* getScheduler() { return scheduler_.get(); }
  ActionManager* getActionManager() { return actionManager_.get(); }
  InputDispatcher* getInputDispatcher() { return inputDispatcher_.get(); }
  TextureCache* getTextureCache();

  // Not owned; null draws into an internal null backend.
  void setRenderBackend(RenderBackend* backend) { renderBackend_ = backend; }
  RenderBackend* getRenderBackend() const;

  // The running tree as JSON: one object per node with its children in draw order; "null" without a scene.
  std::string dumpRunningScene() const;
  // Restores every singleton, cache, clock and backend to a new process' state; deletes the director.
  void shutdown();

 private:
  Director();
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  void applyPendingScene();
  void drawScene();
  void endNow();
  void releaseScenes();

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<InputDispatcher> inputDispatcher_;
  std::unique_ptr<TextureCache> textureCache_;
  mutable std::unique_ptr<NullRenderBackend> fallbackBackend_;  // made on first use
  RenderBackend* renderBackend_ = nullptr;
  RefPtr<View> view_;
  RefPtr<Scene> runningScene_;
  RefPtr<Scene> pendingScene_;
  bool hasPendingScene_ = false;
  bool paused_ = false;
  bool frameLoopRunning_ = true;
  bool endRequested_ = false;
  bool ended_ = false;
  double frameInterval_ = 1.0 / 60;
  uint64_t frameCount_ = 0;
  bool skipsUnchangedFrames_ = false;
  bool redrawRequested_ = true;
  bool lastFrameDrew_ = false;
  uint64_t drawnRevision_ = 0;
  uint64_t drawCount_ = 0;
};

}  // namespace engine
