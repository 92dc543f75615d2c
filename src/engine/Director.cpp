/*
 * Drives the program one frame at a time and owns the services a frame uses: input, queued
 * functions, timers, actions, scene change, drawing and emptying the autorelease pool, in that
 * order. A new scene waits for its place in the frame, so the old one is not torn down under the
 * call-backs that asked for the change. Drawing can be skipped when the global draw revision
 * equals the one last drawn. The rest writes the running scene as JSON and takes the engine down,
 * with users going before what they use.
 */
#include "engine/Director.h"

#include <cjson/cJSON.h>
#include <cxxabi.h>

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <typeinfo>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/DrawRevision.h"
#include "engine/Files.h"
#include "engine/Font.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/TimeSource.h"
#include "engine/View.h"
#include "engine/backend/null/NullRenderBackend.h"

namespace engine {

namespace {

// Atomic because other threads reach the scheduler's queue through getInstance().
std::atomic<Director*> gInstance{nullptr};

}  // namespace

Director* Director::getInstance() {
  Director* director = gInstance.load();
  if (!director) {
    director = new Director();
    gInstance.store(director);
  }
  return director;
}

Director* Director::getInstanceIfExists() { return gInstance.load(); }

void Director::destroyInstance() {
  if (!gInstance) return;
  Director* director = gInstance.load();
  // Tear down while the instance is still reachable: dying nodes unregister from these services.
  director->releaseScenes();
  director->actionManager_->reset();
  director->scheduler_->reset();
  director->inputDispatcher_->reset();
  // Objects held only by the pool die here, while the services they may call still exist.
  AutoreleasePool::framePool()->clear();
  director->view_.reset();
  if (director->textureCache_) director->textureCache_->removeAllTextures();
  // Cleared only after the teardown: a getInstance() call from a dying node would otherwise create
  // a second director.
  gInstance.store(nullptr);
  delete director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      inputDispatcher_(std::make_unique<InputDispatcher>()) {}

Director::~Director() = default;

// View and scenes

void Director::setView(View* view) {
  view_.reset(view);
  noteDrawChange();
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size{}; }

// Only records the scene. Of two calls before the next change the later one wins, and the earlier
// scene never gets onEnter() from here.
void Director::replaceScene(Scene* scene) {
  assert(scene && "Director::replaceScene(): null scene");
  if (!scene) return;
  pendingScene_.reset(scene);
  hasPendingScene_ = true;
}

void Director::startWithScene(Scene* scene) { replaceScene(scene); }

void Director::applyPendingScene() {
  if (!hasPendingScene_) return;
  // Taken out before any scene code runs, so a replaceScene() call from onExit() or onEnter() is
  // kept for the next frame instead of being overwritten.
  RefPtr<Scene> incoming = std::move(pendingScene_);
  hasPendingScene_ = false;
  if (incoming == runningScene_) return;
  RefPtr<Scene> outgoing = std::move(runningScene_);
  if (outgoing) {
    // The old scene leaves and is released before the new one enters; in between, runningScene_ is
    // empty.
    if (outgoing->isRunning()) outgoing->onExit();
    outgoing->cleanup();
    outgoing.reset();
  }
  runningScene_ = incoming;
  runningScene_->onEnter();
  noteDrawChange();
}

void Director::releaseScenes() {
  pendingScene_.reset();
  hasPendingScene_ = false;
  RefPtr<Scene> outgoing = std::move(runningScene_);
  if (outgoing) {
    if (outgoing->isRunning()) outgoing->onExit();
    outgoing->cleanup();
  }
}

// Frames

bool Director::runFrame(float dt) {
  lastFrameDrew_ = false;
  if (ended_) return false;
  // True although nothing was done: a halted loop is idle, while false tells the caller that the
  // director has ended.
  if (!frameLoopRunning_) return true;
  inputDispatcher_->advance(dt);
  scheduler_->runQueuedFunctions();
  // A pause holds back timers and actions only; input, queued functions, scene changes and drawing
  // go on.
  if (!paused_) {
    scheduler_->update(dt);
    // After the timers, so an action started by one of them gets its first advance in this same
    // frame.
    actionManager_->update(dt);
  }
  applyPendingScene();
  lastFrameDrew_ = !skipsUnchangedFrames_ || redrawRequested_ || drawRevision() != drawnRevision_;
  if (lastFrameDrew_) {
    drawScene();
    // Read after drawing: a lazy layout done while drawing is in this picture already.
    drawnRevision_ = drawRevision();
    redrawRequested_ = false;
    ++drawCount_;
  }
  // Emptied after drawing, so an object created during the frame that nobody retained lasts until
  // the picture is done.
  AutoreleasePool::framePool()->clear();
  ++frameCount_;
  // Acted on last, so a call-back that asks for the end still has its frame completed.
  if (endRequested_) {
    endNow();
    return false;
  }
  return true;
}

void Director::drawScene() {
  RenderBackend* backend = getRenderBackend();
  FrameInfo info;
  info.frameNumber = frameCount_;
  if (view_) {
    info.frameSize = view_->getFrameSize();
    info.visibleSize = view_->getVisibleSize();
    info.scale = view_->getScale();
  }
  // Begun and ended even without a view or a scene; the sizes and scale then keep their FrameInfo
  // defaults.
  backend->beginFrame(info);
  if (runningScene_) {
    RenderContext context(*backend, info);
    runningScene_->visit(context, Affine::identity());
  }
  backend->endFrame();
}

// Lets go of scenes and queued work but keeps the services, which destroyInstance() takes down.
// From now on runFrame() returns false at once.
void Director::endNow() {
  releaseScenes();
  scheduler_->dropQueuedFunctions();
  AutoreleasePool::framePool()->clear();
  ended_ = true;
}

TextureCache* Director::getTextureCache() {
  if (!textureCache_) textureCache_ = std::make_unique<TextureCache>();
  return textureCache_.get();
}

// The fallback is made on first need, so drawing does not have to handle a missing backend.
RenderBackend* Director::getRenderBackend() const {
  if (renderBackend_) return renderBackend_;
  if (!fallbackBackend_) fallbackBackend_ = std::make_unique<NullRenderBackend>();
  return fallbackBackend_.get();
}

// Tree dump

namespace {

// Gives the dynamic class, since Node has virtual methods. The demangler allocates its result with
// malloc, hence std::free, which accepts the null of a failed call; the raw name is used then.
std::string demangledClass(const Node& node) {
  const char* raw = typeid(node).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string result = (status == 0 && readable) ? readable : raw;
  std::free(readable);
  return result;
}

cJSON* pointObject(Vec2 p) {
  cJSON* object = cJSON_CreateObject();
  cJSON_AddNumberToObject(object, "x", p.x);
  cJSON_AddNumberToObject(object, "y", p.y);
  return object;
}

cJSON* sizeObject(Size s) {
  cJSON* object = cJSON_CreateObject();
  cJSON_AddNumberToObject(object, "width", s.width);
  cJSON_AddNumberToObject(object, "height", s.height);
  return object;
}

// Each level passes its own world transform down, so a child's box is in world coordinates while
// its position stays relative to the parent. Objects added to a cJSON parent belong to it, so
// deleting the root frees the whole tree.
cJSON* dumpNode(const Node& node, const Affine& parentToWorld) {
  Affine toWorld = node.getLocalTransform().concat(parentToWorld);
  cJSON* object = cJSON_CreateObject();
  cJSON_AddStringToObject(object, "class", demangledClass(node).c_str());
  cJSON_AddNumberToObject(object, "tag", node.getTag());
  cJSON_AddStringToObject(object, "name", node.getName().c_str());
  cJSON_AddNumberToObject(object, "z", node.getLocalZOrder());
  cJSON_AddItemToObject(object, "position", pointObject(node.getPosition()));
  cJSON_AddItemToObject(object, "anchor", pointObject(node.getAnchorPoint()));
  cJSON_AddItemToObject(object, "contentSize", sizeObject(node.getContentSize()));
  cJSON_AddNumberToObject(object, "scaleX", node.getScaleX());
  cJSON_AddNumberToObject(object, "scaleY", node.getScaleY());
  cJSON_AddNumberToObject(object, "rotation", node.getRotation());
  cJSON_AddBoolToObject(object, "visible", node.isVisible());
  cJSON_AddNumberToObject(object, "opacity", node.getOpacity());
  Size size = node.getContentSize();
  Rect box = toWorld.apply(Rect{0, 0, size.width, size.height});
  cJSON* boxObject = cJSON_CreateObject();
  cJSON_AddNumberToObject(boxObject, "x", box.getMinX());
  cJSON_AddNumberToObject(boxObject, "y", box.getMinY());
  cJSON_AddNumberToObject(boxObject, "width", box.size.width);
  cJSON_AddNumberToObject(boxObject, "height", box.size.height);
  cJSON_AddItemToObject(object, "worldBoundingBox", boxObject);
  node.addDumpFields(object);
  cJSON* children = cJSON_AddArrayToObject(object, "children");
  for (const Node* child : node.getChildren()) cJSON_AddItemToArray(children, dumpNode(*child, toWorld));
  return object;
}

}  // namespace

std::string Director::dumpRunningScene() const {
  if (!runningScene_) return "null";
  cJSON* root = dumpNode(*runningScene_, Affine::identity());
  char* text = cJSON_Print(root);
  // cJSON_Print() returns null when it cannot allocate; the caller then gets the same text as for
  // no scene.
  std::string result = text ? text : "null";
  cJSON_free(text);
  cJSON_Delete(root);
  return result;
}

// Shutdown

void Director::shutdown() {
  // Nodes and actions first, while the caches they point into still exist; then every other singleton.
  destroyInstance();
  // destroyInstance() returns early when there is no director, so the pool is emptied here for
  // that case too.
  AutoreleasePool::framePool()->clear();
  SpriteFrameCache::destroyInstance();
  Label::resetSystemFonts();
  Font::destroyInstance();
  Audio::destroyInstance();
  Files::destroyInstance();
  View::setContextAttributes(ContextAttributes{});
  setTimeSource(nullptr);
  // Catches what was put in the pool while the caches and other singletons were going.
  AutoreleasePool::framePool()->clear();
}

}  // namespace engine
