/*
 * Opens an SDL window with a renderer for the engine to draw through, and turns SDL's event queue
 * into calls on a HostEvents table. Creation hands the window, the renderer and one reference on
 * SDL's video subsystem to a single object, which lets them go in its destructor. Events come in
 * through the waiting or polling call, pass one at a time through a common handler and reach
 * whichever callbacks are set. Between events the object remembers which mouse buttons are down,
 * whether the window is minimised and whether it has closed; once closed, it reads no more events.
 * Positions arrive in window units and are passed on in frame pixels, which differ on high-density
 * screens.
 */
#include "engine/backend/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/View.h"

namespace engine {

namespace {

// Fills in only the code, symbol and modifiers; handleEvent adds pressed and repeat, and drops a
// stroke whose code is Unknown. Each KMOD mask covers the left and the right key alike.
KeyStroke strokeOf(SDL_Keycode key, Uint16 modifiers) {
  KeyStroke stroke;
  stroke.shift = (modifiers & KMOD_SHIFT) != 0;
  stroke.alt = (modifiers & KMOD_ALT) != 0;
  stroke.control = (modifiers & KMOD_CTRL) != 0;
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
    case SDLK_BACKSPACE:
      stroke.code = KeyCode::Back;
      break;
    case SDLK_TAB:
      stroke.code = KeyCode::Tab;
      break;
    case SDLK_LEFT:
      stroke.code = KeyCode::Left;
      break;
    case SDLK_RIGHT:
      stroke.code = KeyCode::Right;
      break;
    case SDLK_UP:
      stroke.code = KeyCode::Up;
      break;
    case SDLK_DOWN:
      stroke.code = KeyCode::Down;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      stroke.code = KeyCode::Enter;
      break;
    case SDLK_SPACE:
      stroke.code = KeyCode::Space;
      break;
    case SDLK_F11:
      stroke.code = KeyCode::F11;
      break;
    default:
      // The number row and the keypad's digits are one key each; letters by their lower-case symbol.
      if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        stroke.code = KeyCode::Character;
        // SDL numbers the keypad 1 to 9 in a row with 0 after the 9, so 0 needs its own branch.
        // Keypad 5 is SDLK_KP_1 + 4, which gives '1' + 4 = '5'.
        stroke.symbol = static_cast<char>('1' + (key - SDLK_KP_1));
      } else if (key == SDLK_KP_0) {
        stroke.code = KeyCode::Character;
        stroke.symbol = '0';
      } else if ((key >= SDLK_0 && key <= SDLK_9) || (key >= SDLK_a && key <= SDLK_z)) {
        stroke.code = KeyCode::Character;
        // SDL's codes for these keys are their ASCII values, so the cast is the symbol. Shift does
        // not change the key code: Shift+A gives 'a' with stroke.shift set.
        stroke.symbol = static_cast<char>(key);
      }
      break;
  }
  return stroke;
}

}  // namespace

// Returns null on a size that is not positive or when SDL fails; each failing step undoes the ones
// before it, so the caller has nothing to release.
std::unique_ptr<SdlWindowBackend> SdlWindowBackend::create(const std::string& title, int width, int height,
                                                           Sizing sizing, Position position) {
  if (width <= 0 || height <= 0) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SdlWindowBackend: no display: %s\n", SDL_GetError());
    return nullptr;
  }
  const int x = position.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : position.x;
  const int y = position.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : position.y;
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    std::fprintf(stderr, "SdlWindowBackend: no window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Pictures scaled by the view look smoother filtered; set before any texture exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A software renderer's frame goes to the screen as it is (shared memory on X11) rather than through a
  // second, GL renderer that uploads the whole frame each time: with only the changed parts drawn, that
  // upload would cost more than the drawing. The environment may still say otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Tried from best to plainest: accelerated with vsync, accelerated without it, then software.
  // The caller can ask hasVsync() whether presenting will pace its loop.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    std::fprintf(stderr, "SdlWindowBackend: no renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here the object owns the window, the renderer and the video reference, so no later step
  // needs its own cleanup.
  std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend(window, renderer));
  // On a high-density screen the drawable is larger than the window: shrink the window so the
  // drawable, which is the frame, has the size asked for.
  if (sizing == Sizing::DrawablePixels) backend->setFrameSize(width, height);
  return backend;
}

SdlWindowBackend::SdlWindowBackend(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), sdlRenderer_(renderer), renderBackend_(std::make_unique<SdlRenderBackend>(renderer)) {}

SdlWindowBackend::~SdlWindowBackend() {
  // Textures belong to the renderer, so the drawing backend goes first.
  renderBackend_.reset();
  // Undoes create() in reverse: the renderer draws into the window, and both need the video
  // subsystem.
  SDL_DestroyRenderer(sdlRenderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The size in pixels of what is drawn, not in window units. If SDL cannot tell, both sides stay 0,
// which setFrameSize treats as a density of 1.
Size SdlWindowBackend::frameSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  return Size(static_cast<float>(w), static_cast<float>(h));
}

// SDL sizes windows in window units, so the wanted pixels are divided by the present density. With
// an 800x600 window whose drawable is 1600x1200 the density is 2, and a frame of 1280x720 sets the
// window to 640x360.
void SdlWindowBackend::setFrameSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  const Size drawable = frameSize();
  const float densityX = windowW > 0 && drawable.width > 0 ? drawable.width / static_cast<float>(windowW) : 1;
  const float densityY = windowH > 0 && drawable.height > 0 ? drawable.height / static_cast<float>(windowH) : 1;
  SDL_SetWindowSize(window_, static_cast<int>(width / densityX), static_cast<int>(height / densityY));
}

void SdlWindowBackend::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::vector<ScreenRect> SdlWindowBackend::displayAreas() {
  std::vector<ScreenRect> areas;
  // SDL counts these initialisations, so the matching quit below leaves video running for a window
  // that is already open.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return areas;
  const int count = SDL_GetNumVideoDisplays();
  for (int index = 0; index < count; ++index) {
    SDL_Rect area{};
    // The usable area leaves out taskbars and docks; the full bounds stand in when SDL cannot give
    // it. A display that fails both is skipped, so an index in the result need not be SDL's
    // display index.
    if (SDL_GetDisplayUsableBounds(index, &area) != 0 && SDL_GetDisplayBounds(index, &area) != 0) continue;
    if (area.w > 0 && area.h > 0) areas.push_back({area.x, area.y, area.w, area.h});
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return areas;
}

// The desktop kind of full screen keeps the display's current mode and stretches the window over
// it; 0 goes back to a window.
bool SdlWindowBackend::setFullScreen(bool fullScreen) {
  return SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlWindowBackend::isFullScreen() const {
  // The desktop flag is made of two bits, one of them the plain full-screen flag, so the whole
  // mask is compared; a non-zero test would accept the plain kind too.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Blocks the caller while it looks, for about waitMillis at most; with 0 it makes no look and no
// move.
void SdlWindowBackend::placeClientAt(int x, int y, int waitMillis) {
  // SDL moves a window by its frame's corner once it knows the frame's size; until the window manager has told
  // it, and placed the new window, the client area lands lower by the title bar. So the move is made again
  // until the client area has stayed in its place for a few looks. The events pumped meanwhile stay queued.
  constexpr int kStillLooks = 5;
  int still = 0;
  // Only the sleeps are counted: a waitMillis of 200 allows 20 looks, while a window already in
  // place is done after 5, about 50 ms.
  for (int waited = 0; waited < waitMillis && still < kStillLooks; waited += 10) {
    SDL_PumpEvents();
    int top = 0, left = 0, bottom = 0, right = 0;
    // Borders that are all zero count as not yet known, and no move is made until they are.
    const bool framed =
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0;
    int nowX = 0, nowY = 0;
    SDL_GetWindowPosition(window_, &nowX, &nowY);
    if (framed && nowX == x && nowY == y) {
      ++still;
    } else {
      // One look out of place starts the count again, so the window manager's late move is noticed
      // and answered.
      still = 0;
      if (framed) SDL_SetWindowPosition(window_, x, y);
    }
    SDL_Delay(10);
  }
}

// Asks once and does not check where the window lands, unlike placeClientAt.
void SdlWindowBackend::moveClientTo(int x, int y) { SDL_SetWindowPosition(window_, x, y); }

// Position and size are in window units, not frame pixels.
ScreenRect SdlWindowBackend::windowRect() const {
  ScreenRect rect;
  SDL_GetWindowPosition(window_, &rect.x, &rect.y);
  SDL_GetWindowSize(window_, &rect.width, &rect.height);
  return rect;
}

bool SdlWindowBackend::setIcon(const std::string& pngPath) {
  SDL_Surface* icon = IMG_Load(pngPath.c_str());
  if (icon == nullptr) return false;
  // SDL copies the pixels.
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

bool SdlWindowBackend::hasVsync() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdlRenderer_, &info) != 0) return false;
  // The software renderer reports the flag it was asked for, yet its present never waits for the display.
  const Uint32 needed = SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_ACCELERATED;
  return (info.flags & needed) == needed;
}

// Scales by the same density as setFrameSize: with an 800 wide window and a 1600 wide drawable, x
// = 100 becomes 200.
Vec2 SdlWindowBackend::toFramePixels(int x, int y) const {
  // With a letterbox (a logical size on the renderer) SDL already maps mouse events to frame pixels.
  int logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(sdlRenderer_, &logicalW, &logicalH);
  if (logicalW != 0) return Vec2(static_cast<float>(x), static_cast<float>(y));
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  const Size drawable = frameSize();
  const float densityX = windowW > 0 ? drawable.width / static_cast<float>(windowW) : 1;
  const float densityY = windowH > 0 ? drawable.height / static_cast<float>(windowH) : 1;
  return Vec2(static_cast<float>(x) * densityX, static_cast<float>(y) * densityY);
}

// Sleeps until the first event or the timeout, then lets pollEvents take whatever else is queued.
// After closing it returns false at once.
bool SdlWindowBackend::waitEvents(HostEvents& events, int timeoutMillis) {
  SDL_Event event;
  if (!closed_ && SDL_WaitEventTimeout(&event, timeoutMillis) != 0) handleEvent(event, events);
  return pollEvents(events);
}

bool SdlWindowBackend::pollEvents(HostEvents& events) {
  SDL_Event event;
  while (!closed_ && SDL_PollEvent(&event) != 0) handleEvent(event, events);
  return !closed_;
}

// Callbacks are optional, so each is tested before its call; the button, minimised and closed
// states are updated whether or not one is set.
void SdlWindowBackend::handleEvent(const SDL_Event& event, HostEvents& events) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      if (events.quit) events.quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_RIGHT && !rightDown_) {
        // A right click is a long press at once; letting go cancels it, so no button under it fires.
        rightDown_ = true;
        // Kept because the cancel on release or lost focus reports this same place; motion with
        // only the right button down is not passed on.
        rightTouch_ = toFramePixels(event.button.x, event.button.y);
        if (events.touch) {
          events.touch(TouchPhase::Began, kRightTouch, rightTouch_);
          events.touch(TouchPhase::Held, kRightTouch, rightTouch_);
        }
        break;
      }
      if (event.button.button != SDL_BUTTON_LEFT) break;
      touchDown_ = true;
      lastTouch_ = toFramePixels(event.button.x, event.button.y);
      if (events.touch) events.touch(TouchPhase::Began, 0, lastTouch_);
      break;
    case SDL_MOUSEMOTION:
      if (!touchDown_) break;
      lastTouch_ = toFramePixels(event.motion.x, event.motion.y);
      if (events.touch) events.touch(TouchPhase::Moved, 0, lastTouch_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_RIGHT && rightDown_) {
        rightDown_ = false;
        if (events.touch) events.touch(TouchPhase::Cancelled, kRightTouch, rightTouch_);
        break;
      }
      // A release whose press is no longer tracked is ignored: after lost focus has cancelled the
      // touch, no Ended follows the Cancelled.
      if (event.button.button != SDL_BUTTON_LEFT || !touchDown_) break;
      touchDown_ = false;
      lastTouch_ = toFramePixels(event.button.x, event.button.y);
      if (events.touch) events.touch(TouchPhase::Ended, 0, lastTouch_);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      // With keyStroke set, every known key goes there, repeats included, and events.key is not
      // called.
      if (events.keyStroke) {
        KeyStroke stroke = strokeOf(event.key.keysym.sym, event.key.keysym.mod);
        stroke.pressed = event.type == SDL_KEYDOWN;
        stroke.repeat = event.key.repeat != 0;
        if (stroke.code != KeyCode::Unknown) events.keyStroke(stroke);
        break;
      }
      // Without keyStroke only the three Back keys get through, and holding one down counts as a
      // single press.
      if (key != SDLK_ESCAPE && key != SDLK_AC_BACK && key != SDLK_BACKSPACE) break;
      if (event.key.repeat != 0) break;
      if (events.key) events.key(KeyCode::Back, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // Read from the renderer because the event itself carries window units. The new size is
          // reported before the redraw is asked for.
          const Size drawable = frameSize();
          if (events.resized) events.resized(static_cast<int>(drawable.width), static_cast<int>(drawable.height));
          if (events.exposed) events.exposed();
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
          if (events.exposed) events.exposed();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (minimised_) break;
          minimised_ = true;
          if (events.enterBackground) events.enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          // SDL may send several of these for one return, or one with no minimising before it;
          // only the first after a minimise counts, so background and foreground calls stay
          // paired.
          if (!minimised_) break;
          minimised_ = false;
          if (events.enterForeground) events.enterForeground();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The button may be let go over another window and its release never arrive here, so
          // both touches are cancelled now.
          if (rightDown_) {
            rightDown_ = false;
            if (events.touch) events.touch(TouchPhase::Cancelled, kRightTouch, rightTouch_);
          }
          if (!touchDown_) break;
          touchDown_ = false;
          if (events.touch) events.touch(TouchPhase::Cancelled, 0, lastTouch_);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          // Closing the last window normally makes SDL queue SDL_QUIT as well; whichever is
          // handled first sets closed_, the polling stops, and quit is called once.
          closed_ = true;
          if (events.quit) events.quit();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// The lambdas capture nothing and look up the director, view and application at each call, so the
// table can be made before a view or application exists; until then their events are dropped. It
// sets no keyStroke, so handleEvent takes its Back-only path, and a host that adds one no longer
// gets events.key.
HostEvents SdlWindowBackend::engineEvents() {
  HostEvents events;
  events.touch = [](TouchPhase phase, int id, Vec2 pixels) {
    if (View* view = Director::getInstance()->getView()) view->handleTouch(phase, id, pixels);
  };
  events.key = [](KeyCode key, bool pressed) {
    Director::getInstance()->getInputDispatcher()->dispatchKey(key, pressed);
  };
  events.resized = [](int width, int height) {
    if (Application* app = Application::getInstance()) app->onScreenSizeChanged(width, height);
  };
  events.enterBackground = [] {
    if (Application* app = Application::getInstance()) app->onEnterBackground();
  };
  events.enterForeground = [] {
    if (Application* app = Application::getInstance()) app->onEnterForeground();
  };
  events.quit = [] { Director::getInstance()->end(); };
  events.exposed = [] { Director::getInstance()->requestRedraw(); };
  return events;
}

}  // namespace engine
