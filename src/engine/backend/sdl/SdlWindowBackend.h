#pragma once
// A resizable, high-DPI-aware SDL window with its renderer; turns SDL events into the engine's input
// and application hooks.
#include <memory>
#include <string>

#include "engine/backend/WindowBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlWindowBackend : public WindowBackend {
 public:
  // A window whose drawable is about width x height pixels, with an accelerated renderer, else a
  // software one; null when SDL has no display or no renderer.
  static std::unique_ptr<SdlWindowBackend> create(const std::string& title, int width, int height);
  ~SdlWindowBackend() override;
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  // The drawable size, which is the frame size.
  Size frameSize() const override;
  // Asks for a drawable of that size; the window manager may give another, read back frameSize().
  void setFrameSize(int width, int height) override;
  void setTitle(const std::string& title) override;
  // Left button: touch 0 (down, motion while held, up; focus lost cancels). Escape and Backspace:
  // KeyCode::Back. Touch positions are frame pixels, mapped back through a letterbox.
  bool pollEvents(HostEvents& events) override;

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
  bool touchDown_ = false;
  Vec2 lastTouch_;  // frame pixels, for the cancel a lost focus sends
  bool minimised_ = false;
  bool closed_ = false;
};

}  // namespace engine
