/*
 * Wires a virtual clock and null render and audio backends, all owned here, into the engine's
 * shared time source, director and audio, then lets the caller push frames and input by hand.
 * launch has to come first, because it installs those parts and creates the view that later calls
 * reach through the director.
 */
#include "engine/HeadlessHost.h"

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/TimeSource.h"
#include "engine/View.h"
#include "engine/backend/null/NullAudioBackend.h"
#include "engine/backend/null/NullRenderBackend.h"

namespace engine {

HeadlessHost::HeadlessHost(Size framePixels, const std::string& title)
    : framePixels_(framePixels),
      title_(title),
      clock_(std::make_unique<VirtualClock>()),
      renderer_(std::make_unique<NullRenderBackend>()),
      audio_(std::make_unique<NullAudioBackend>()) {}

HeadlessHost::~HeadlessHost() {
  if (Director* director = Director::getInstanceIfExists()) {
    // Compares before clearing, so a backend that something else installed in the meantime stays
    // in place.
    if (director->getRenderBackend() == renderer_.get()) director->setRenderBackend(nullptr);
  }
  Audio* audio = Audio::getInstance();
  if (audio->getBackend() == audio_.get()) audio->setBackend(nullptr);
  // The clock uninstalls itself when destroyed.
}

bool HeadlessHost::launch(Application& application) {
  application_ = &application;
  // Installed ahead of everything else, so setup code that asks for the time already gets the
  // virtual clock.
  setTimeSource(clock_.get());
  Director* director = Director::getInstance();
  director->setRenderBackend(renderer_.get());
  Audio::getInstance()->setBackend(audio_.get());
  // Context attributes come before any view exists.
  application.initContextAttributes();
  director->setView(View::createHeadless(title_, framePixels_));
  // Liberation Sans stands in for "Arial", as on the desktop.
  Label::registerDefaultSystemFonts();
  return application.onLaunch();
}

bool HeadlessHost::stepFrame(float dt) {
  // The clock moves first, so time read inside the frame already includes dt.
  clock_->advance(dt);
  return Director::getInstance()->runFrame(dt);
}

int HeadlessHost::runFor(double seconds, float dt) {
  int frames = 0;
  double elapsed = 0;
  // Summed float steps can land a hair short of the target, and the tolerance keeps that from
  // costing one more frame. One second at 0.25 runs 4 frames; zero seconds run none. dt must be
  // positive for elapsed to grow.
  while (elapsed < seconds - kTimeTolerance) {
    bool goOn = stepFrame(dt);
    ++frames;
    elapsed += dt;
    // Checked after counting, so the frame in which the director ends is included in the result.
    if (!goOn) break;
  }
  return frames;
}

View* HeadlessHost::view() const { return Director::getInstance()->getView(); }

void HeadlessHost::touch(TouchPhase phase, int id, Vec2 pixels) {
  if (View* v = view()) {
    v->handleTouch(phase, id, pixels);
  } else {
    // With no view there is nothing to convert with, so the pixels are taken as world points
    // unchanged.
    Director::getInstance()->getInputDispatcher()->dispatchTouch(phase, id, pixels);
  }
}

void HeadlessHost::touchWorld(TouchPhase phase, int id, Vec2 world) {
  if (View* v = view()) {
    touch(phase, id, v->worldToFrame(world));
  } else {
    Director::getInstance()->getInputDispatcher()->dispatchTouch(phase, id, world);
  }
}

void HeadlessHost::key(KeyCode code, bool pressed) {
  Director::getInstance()->getInputDispatcher()->dispatchKey(code, pressed);
}

void HeadlessHost::enterBackground() {
  // Null until launch, when there is no application to notify yet.
  if (application_) application_->onEnterBackground();
}

void HeadlessHost::enterForeground() {
  if (application_) application_->onEnterForeground();
}

void HeadlessHost::resizeFrame(int width, int height) {
  // The view is resized first, so the application's hook already sees the new frame size.
  if (View* v = view()) v->setFrameSize(float(width), float(height));
  if (application_) application_->onScreenSizeChanged(width, height);
}

}  // namespace engine
