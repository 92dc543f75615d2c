/*
 * Drives the engine from an SDL window. launch opens the window and connects its renderer, the
 * audio and a view to the engine's shared instances; each runFrame then takes in events, advances
 * the director by the time measured and waits for the next frame. Events arrive through the
 * closures made in routeEvents, which pass them to the view, the application's hooks or the
 * keyboard focus. Before launch has opened a window, runFrame returns false.
 */
#include "desktop/WindowDesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "desktop/KeyboardFocus.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/TimeSource.h"
#include "engine/View.h"
#include "engine/backend/AudioBackend.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/backend/sdl/SdlWindowBackend.h"

namespace desktop {

WindowDesktopHost::WindowDesktopHost(int width, int height, Sizing sizing, std::string iconPath)
    : width_(width), height_(height), sizing_(sizing), iconPath_(std::move(iconPath)) {}

WindowDesktopHost::~WindowDesktopHost() {
  // Its ring is a node of the scene: it goes while the engine is still there.
  focus_.reset();
  // Teardown must not create a director just to clear it. The renderer is taken out only while it
  // is still this window's, so one installed since then stays; the audio below follows the same
  // rule.
  if (engine::Director* director = engine::Director::getInstanceIfExists()) {
    if (window_ && director->getRenderBackend() == &window_->renderer()) director->setRenderBackend(nullptr);
  }
  engine::Audio* audio = engine::Audio::getInstance();
  if (audio_ && audio->getBackend() == audio_.get()) audio->setBackend(nullptr);
}

bool WindowDesktopHost::launch(engine::Application& application) {
  application_ = &application;
  engine::SdlWindowBackend::Sizing sizing = sizing_ == Sizing::WindowUnits
                                                ? engine::SdlWindowBackend::Sizing::WindowUnits
                                                : engine::SdlWindowBackend::Sizing::DrawablePixels;
  WindowPlacement placement;
  placement.window = {0, 0, width_, height_};
  if (!settingsPath_.empty()) {
    placement =
        placeWindow(readWindowSettings(settingsPath_), engine::SdlWindowBackend::displayAreas(), width_, height_);
    // With a settings file the size is in window units whatever the constructor was given, since
    // the placement was fitted to the displays' areas.
    sizing = engine::SdlWindowBackend::Sizing::WindowUnits;
  }
  engine::SdlWindowBackend::Position position;
  position.centred = placement.centred;
  position.x = placement.window.x;
  position.y = placement.window.y;
  window_ =
      engine::SdlWindowBackend::create("Spades", placement.window.width, placement.window.height, sizing, position);
  if (!window_) return false;
  if (!placement.centred) {
    window_->placeClientAt(placement.window.x, placement.window.y);
    // The corner is held only for a remembered window that is not full screen; a centred one has
    // no corner to return to.
    holdsCorner_ = !placement.fullScreen;
    cornerX_ = placement.window.x;
    cornerY_ = placement.window.y;
  }
  // Taken before going full screen, because saveWindowSettings writes this rectangle while the
  // window is full screen.
  windowed_ = window_->windowRect();
  if (placement.fullScreen) window_->setFullScreen(true);
  focus_ = std::make_unique<KeyboardFocus>(*this);
  // A window without its icon still plays.
  if (!iconPath_.empty() && !window_->setIcon(iconPath_)) {
    std::fprintf(stderr, "spades: cannot read the window icon %s\n", iconPath_.c_str());
  }
  vsync_ = window_->hasVsync();
  routeEvents();

  engine::setTimeSource(nullptr);
  engine::Director* director = engine::Director::getInstance();
  director->setRenderBackend(&window_->renderer());
  director->setSkipsUnchangedFrames(true);
  audio_ = engine::SdlAudioBackend::create();
  engine::Audio::getInstance()->setBackend(audio_.get());
  application.initContextAttributes();
  const engine::Size frame = window_->frameSize();
  // The opening size counts as already reported, so a first resize event that repeats it does not
  // reach the application.
  reportedWidth_ = static_cast<int>(frame.width);
  reportedHeight_ = static_cast<int>(frame.height);
  director->setView(engine::View::createHeadless("Spades", frame));
  engine::Label::registerDefaultSystemFonts();
  hasLastFrame_ = false;
  return application.onLaunch();
}

void WindowDesktopHost::routeEvents() {
  events_.touch = [this](engine::TouchPhase phase, int id, engine::Vec2 pixels) {
    // Only presses from the window tell the focus that a pointer is in use; a direct call of
    // touch() does not.
    if (phase == engine::TouchPhase::Began && focus_) focus_->pointerUsed();
    touch(phase, id, pixels);
  };
  events_.keyStroke = [this](const engine::KeyStroke& stroke) { keyStroke(stroke); };
  events_.resized = [this](int width, int height) { resized(width, height); };
  events_.enterBackground = [this] {
    if (application_ != nullptr) application_->onEnterBackground();
  };
  events_.enterForeground = [this] {
    if (application_ != nullptr) application_->onEnterForeground();
  };
  // Closing only sets the flag; runFrame sees it once the events are delivered and returns false
  // without running another frame.
  events_.quit = [this] { closed_ = true; };
  events_.exposed = [] { engine::Director::getInstance()->requestRedraw(); };
}

void WindowDesktopHost::keyStroke(const engine::KeyStroke& stroke) {
  using engine::KeyCode;
  const bool fullScreenKey = stroke.code == KeyCode::F11 || (stroke.code == KeyCode::Enter && stroke.alt);
  if (fullScreenKey && stroke.pressed) {
    fullScreenKeyDown_ = true;
    // Key repeats are swallowed as well, so holding the key down switches the mode once and not
    // back and forth.
    if (!stroke.repeat) toggleFullScreen();
    return;
  }
  // Alt may come up before Enter, so the release is matched by the key alone, with the flag
  // telling that it belongs to full screen.
  if (fullScreenKeyDown_ && !stroke.pressed && (stroke.code == KeyCode::F11 || stroke.code == KeyCode::Enter)) {
    fullScreenKeyDown_ = false;
    return;
  }
  if (stroke.code == KeyCode::Back) {
    // A held Back key reaches the listeners as one press and one release.
    if (stroke.repeat) return;
    engine::Director::getInstance()->getInputDispatcher()->dispatchKey(KeyCode::Back, stroke.pressed);
    return;
  }
  if (focus_) focus_->handleKey(stroke);
}

void WindowDesktopHost::holdCorner() {
  if (!holdsCorner_) return;
  // A second's frames, and a few moves at most, so a person dragging the window at once is not fought.
  constexpr int kHeldFrames = 60;
  constexpr int kMostMoves = 3;
  if (++heldFrames_ > kHeldFrames || window_->isFullScreen()) {
    holdsCorner_ = false;
    return;
  }
  const ScreenRect now = window_->windowRect();
  // A window in its place uses up no move but stays watched, as it may still be shifted in a later
  // frame.
  if (now.x == cornerX_ && now.y == cornerY_) return;
  window_->moveClientTo(cornerX_, cornerY_);
  if (++cornerMoves_ >= kMostMoves) holdsCorner_ = false;
}

void WindowDesktopHost::toggleFullScreen() {
  if (!window_) return;
  const bool leaving = window_->isFullScreen();
  // The rectangle has to be read before the switch; afterwards it would be that of the full
  // screen.
  if (!leaving) windowed_ = window_->windowRect();
  window_->setFullScreen(!leaving);
}

bool WindowDesktopHost::saveWindowSettings() {
  if (!window_ || settingsPath_.empty()) return true;
  WindowSettings settings;
  settings.fullScreen = window_->isFullScreen();
  settings.window = settings.fullScreen ? windowed_ : window_->windowRect();
  return writeWindowSettings(settingsPath_, settings);
}

// Speeds below 1 become 1 and 20 becomes 16, so game time never runs slower than the real clock.
void WindowDesktopHost::setClockSpeed(double speed) { clockSpeed_ = std::clamp(speed, 1.0, kMaxClockSpeed); }

void WindowDesktopHost::resized(int width, int height) {
  if (width <= 0 || height <= 0 || (width == reportedWidth_ && height == reportedHeight_)) return;
  reportedWidth_ = width;
  reportedHeight_ = height;
  if (application_ != nullptr) application_->onScreenSizeChanged(width, height);
}

engine::Size WindowDesktopHost::frameSize() const { return window_ ? window_->frameSize() : engine::Size(); }

double WindowDesktopHost::nextFrameSeconds(Clock::time_point now) {
  const double interval = engine::Director::getInstance()->getFrameInterval();
  // The cap applies before the speed: a pause of 2 seconds counts as 0.25, which at speed 16 still
  // advances the game by 4 seconds. The first frame after a pause has no earlier time to measure
  // from and takes the plain interval.
  const double seconds = hasLastFrame_
                             ? std::min(std::chrono::duration<double>(now - lastFrame_).count(), kLongestFrameSeconds)
                             : interval;
  hasLastFrame_ = true;
  lastFrame_ = now;
  return seconds * clockSpeed_;
}

bool WindowDesktopHost::runFrame() {
  if (!window_ || closed_) return false;
  engine::Director* director = engine::Director::getInstance();
  if (!director->isFrameLoopRunning()) {
    // In the background nothing runs: wait for the window's events, and start the clock afresh on return.
    hasLastFrame_ = false;
    // Waiting rather than polling keeps the loop from spinning while no frames run, and the time
    // limit hands control back to the caller regularly.
    window_->waitEvents(events_, kBackgroundWaitMillis);
    return !closed_;
  }
  window_->pollEvents(events_);
  if (closed_) return false;
  holdCorner();
  // The events just delivered may have sent the application to the background; this call then runs
  // no frame, and the next one waits above.
  if (!director->isFrameLoopRunning()) return true;
  const Clock::time_point start = Clock::now();
  const bool goesOn = director->runFrame(static_cast<float>(nextFrameSeconds(start)));
  // After the frame, so the tree dump that follows shows the ring on the node as this frame left it.
  if (goesOn && focus_) focus_->afterFrame();
  // Presenting already waited for the display; a frame that presented nothing, or no vsync, waits here.
  if (goesOn && !(vsync_ && director->didLastFrameDraw())) {
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(director->getFrameInterval()));
    // The wait is measured from the frame's start, so the work already done counts: with an
    // interval of 16 ms and 5 ms of work it sleeps about 11. When the time has already passed it
    // returns at once.
    std::this_thread::sleep_until(start + interval);
  }
  return goesOn;
}

void WindowDesktopHost::touch(engine::TouchPhase phase, int id, engine::Vec2 pixels) {
  if (engine::View* view = engine::Director::getInstance()->getView()) view->handleTouch(phase, id, pixels);
}

bool WindowDesktopHost::saveScreenshot(const std::string& path) {
  if (!window_) return false;
  return engine::SdlRenderBackend::saveSceneScreenshot(path, window_->renderer());
}

}  // namespace desktop
