#pragma once
// A resizable, high-DPI-aware SDL window with its renderer; turns SDL events into the engine's input
// and application hooks.
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/WindowBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

// A rectangle of the desktop in screen units: a window's client area or a display.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Where create puts the window: centred on the first display, or with its client area's corner at (x, y).
struct WindowPosition {
  bool centred = true;
  int x = 0;
  int y = 0;
};

class SdlWindowBackend : public WindowBackend {
 public:
  // What the size given to create measures: the drawable in pixels, or the window in screen units (on a
  // high-density screen the drawable is larger).
  enum class Sizing { DrawablePixels, WindowUnits };
  using Position = WindowPosition;

  // A window of about width x height, with an accelerated renderer, else a software one, synchronised with the
  // display where the renderer can; null when SDL has no display or no renderer.
  static std::unique_ptr<SdlWindowBackend> create(const std::string& title, int width, int height,
                                                  Sizing sizing = Sizing::DrawablePixels, Position position = {});
  // The usable area of every display present (without panels where the system says); empty without a display.
  static std::vector<ScreenRect> displayAreas();
  ~SdlWindowBackend() override;
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  // The drawable size, which is the frame size.
  Size frameSize() const override;
  // Asks for a drawable of that size; the window manager may give another, read back frameSize().
  void setFrameSize(int width, int height) override;
  void setTitle(const std::string& title) override;
  // Desktop full screen (the display's own mode, no mode switch); the new drawable size arrives as a resize.
  bool setFullScreen(bool fullScreen);
  bool isFullScreen() const;
  // Moves the client area's corner to (x, y) once the window manager has framed the window (a window created at
  // a place has its frame there, the client area lower by the title bar). Waits up to waitMillis for the frame.
  void placeClientAt(int x, int y, int waitMillis = 1500);
  // Moves the client area's corner to (x, y) now, by the frame SDL knows of.
  void moveClientTo(int x, int y);
  // The client area in screen units: its corner on the desktop and its size.
  ScreenRect windowRect() const;
  // The window's icon from a PNG file; false when it cannot be read.
  bool setIcon(const std::string& pngPath);
  // Presenting waits for the display's refresh, so a frame loop that presents needs no pacing of its own. Never
  // true of the software renderer.
  bool hasVsync() const;
  // Left button: touch 0 (down, motion while held, up; focus lost cancels). Right button: touch 1, held as
  // soon as it is down, cancelled when it comes up. Escape and Backspace: KeyCode::Back to key, unless
  // keyStroke is set: then every key goes there, mapped to a KeyStroke. Touch positions are frame pixels,
  // mapped back through a letterbox.
  bool pollEvents(HostEvents& events) override;
  // As pollEvents, but first waits up to the timeout for an event: for a loop with no frames to run.
  bool waitEvents(HostEvents& events, int timeoutMillis);

  SdlRenderBackend& renderer() { return *renderBackend_; }

  // Routes events to the running engine: touches through the director's view, keys to the input
  // dispatcher, resize, minimise and restore to the application's hooks, closing to Director::end().
  static HostEvents engineEvents();
  // One event, as pollEvents handles it (tests feed synthetic ones).
  void handleEvent(const SDL_Event& event, HostEvents& events);

 private:
  SdlWindowBackend(SDL_Window* window, SDL_Renderer* renderer);
  // Window coordinates to frame pixels: the drawable's density, then the letterbox.
  Vec2 toFramePixels(int x, int y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderBackend> renderBackend_;
  static constexpr int kRightTouch = 1;

  bool touchDown_ = false;
  Vec2 lastTouch_;  // frame pixels, for the cancel a lost focus sends
  bool rightDown_ = false;
  Vec2 rightTouch_;
  bool minimised_ = false;
  bool closed_ = false;
};

}  // namespace engine
