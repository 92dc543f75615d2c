// The window backend on SDL's dummy video driver: window events become the host's input and hooks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/SdlWindowBackend.h"

namespace {

using engine::HostEvents;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

// Turns SDL events into calls on the window backend and compares what comes out as text. SetUp()
// wires the HostEvents callbacks to append one line each to log_, so a single string comparison
// checks which callbacks ran, in what order, and that no other logged one did. Input tests pass
// events straight to handleEvent() through feed(), while the waiting, closing and letterbox tests
// push them onto SDL's queue and let waitEvents() or pollEvents() fetch them. This function gives
// the touch phases their words in the log.
const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
    case TouchPhase::Held:
      return "held";
  }
  // Reached only by a value outside the listed phases; with no default label, the compiler can
  // warn when a new phase is not handled.
  return "?";
}

class SdlWindow : public testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already chosen in the environment. It must be set before
    // the window is created.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    window_ = engine::SdlWindowBackend::create("window test", 320, 240);
    ASSERT_TRUE(window_) << SDL_GetError();
    events_.touch = [this](TouchPhase phase, int id, Vec2 px) {
      log_ += std::string("touch ") + phaseName(phase) + " " + std::to_string(id) + " " +
              std::to_string(static_cast<int>(px.x)) + "," + std::to_string(static_cast<int>(px.y)) + "\n";
    };
    events_.key = [this](KeyCode key, bool pressed) {
      // Every key but Back is logged as "other", so one that should have been ignored shows up as
      // an extra line.
      log_ += std::string("key ") + (key == KeyCode::Back ? "back" : "other") + (pressed ? " down" : " up") + "\n";
    };
    events_.resized = [this](int w, int h) { log_ += "resized " + std::to_string(w) + "x" + std::to_string(h) + "\n"; };
    events_.enterBackground = [this] { log_ += "background\n"; };
    events_.enterForeground = [this] { log_ += "foreground\n"; };
    events_.quit = [this] { log_ += "quit\n"; };
    events_.exposed = [this] { log_ += "exposed\n"; };
  }
  void TearDown() override { window_.reset(); }

  void feed(const SDL_Event& event) { window_->handleEvent(event, events_); }
  // For a motion event, button means the button held during the move: SDL_BUTTON_LEFT sets the
  // left bit in the state, 0 means none is held.
  void mouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
      event.motion.state = button == SDL_BUTTON_LEFT ? SDL_BUTTON_LMASK : 0;
    } else {
      event.button.button = button;
      event.button.x = x;
      event.button.y = y;
    }
    feed(event);
  }
  void key(Uint32 type, SDL_Keycode sym, bool repeat = false, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat ? 1 : 0;
    feed(event);
  }
  // Fills in the event code only; the window id and the data fields stay zero.
  void window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    feed(event);
  }

  std::unique_ptr<engine::SdlWindowBackend> window_;
  HostEvents events_;
  std::string log_;
};

TEST_F(SdlWindow, FrameSizeIsTheDrawableSize) {
  EXPECT_EQ(window_->frameSize(), engine::Size(320, 240));
  EXPECT_TRUE(window_->renderer().wantsPixels());
}

TEST_F(SdlWindow, TheSoftwareRendererLeavesThePacingToTheHost) {
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(window_->renderer().getRenderer(), &info), 0);
  // A precondition, not the point of the test: an environment that picks another video driver
  // could give an accelerated renderer, for which vsync may be reported.
  ASSERT_EQ(info.flags & SDL_RENDERER_ACCELERATED, 0u) << "the dummy driver draws in software";
  EXPECT_FALSE(window_->hasVsync());
}

// The touch lives from left press to left release, and each line carries its own event's position,
// so the end is at 16,26 and not at the last motion.
TEST_F(SdlWindow, LeftButtonIsTouchZero) {
  mouse(SDL_MOUSEMOTION, 0, 5, 5);  // hovering is no touch
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  mouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, 15, 25);
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 40, 40);  // other buttons are ignored
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 40, 40);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 16, 26);
  mouse(SDL_MOUSEMOTION, 0, 30, 30);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 30);  // no touch is down
  EXPECT_EQ(log_,
            "touch began 0 10,20\n"
            "touch moved 0 15,25\n"
            "touch ended 0 16,26\n");
}

// The press alone gives both began and held, with no waiting. The cancel repeats the press
// position 40,50 although the button came up at 60,70, because motion does not move this touch.
TEST_F(SdlWindow, RightClickIsTouchOneHeldAtOnceAndCancelledOnRelease) {
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 50);
  mouse(SDL_MOUSEMOTION, 0, 60, 70);  // a right drag is no touch motion
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 60, 70);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 60, 70);  // nothing is down any more
  // Beside a left touch, and lost with the focus like it.
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 30);
  // One focus loss ends both touches, touch 1 before touch 0, and the right release after it finds
  // nothing to cancel.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 30);
  EXPECT_EQ(log_,
            "touch began 1 40,50\n"
            "touch held 1 40,50\n"
            "touch cancelled 1 40,50\n"
            "touch began 0 10,20\n"
            "touch began 1 30,30\n"
            "touch held 1 30,30\n"
            "touch cancelled 1 30,30\n"
            "touch cancelled 0 10,20\n");
}

// The focus event has no position, so the cancel uses the last one known, 12,22 from the motion.
// The late release and the second focus loss add nothing.
TEST_F(SdlWindow, LostFocusCancelsTheTouch) {
  mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  mouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, 12, 22);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(log_,
            "touch began 0 10,20\n"
            "touch moved 0 12,22\n"
            "touch cancelled 0 12,22\n");
}

// Without a keyStroke callback only the two back keys get through: the letter leaves no line at
// all, not even "key other".
TEST_F(SdlWindow, EscapeAndBackspaceAreTheBackKey) {
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat is one press
  key(SDL_KEYUP, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_a);
  key(SDL_KEYUP, SDLK_a);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYUP, SDLK_BACKSPACE);
  EXPECT_EQ(log_,
            "key back down\n"
            "key back up\n"
            "key back down\n"
            "key back up\n");
}

TEST_F(SdlWindow, AHostThatTakesKeyStrokesHearsEveryKeyItKnowsWithItsModifiers) {
  // Setting this callback diverts all keys to it: Escape now logs "stroke 1 down", where the test
  // above got "key back down".
  events_.keyStroke = [this](const engine::KeyStroke& stroke) {
    // The code is logged as its number, so reordering the enumerators changes the expected text.
    // The symbol is added only when it is not zero.
    log_ += "stroke " + std::to_string(static_cast<int>(stroke.code)) +
            (stroke.symbol != 0 ? std::string(" '") + stroke.symbol + "'" : std::string()) +
            (stroke.pressed ? " down" : " up") + (stroke.repeat ? " repeat" : "") + (stroke.shift ? " shift" : "") +
            (stroke.alt ? " alt" : "") + (stroke.control ? " control" : "") + "\n";
  };
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_TAB, false, KMOD_LSHIFT);
  key(SDL_KEYDOWN, SDLK_RIGHT, true);
  key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_RALT);
  // Return and keypad Enter share code 7, and keypad digits arrive like the main ones, as code 10
  // with their character.
  key(SDL_KEYUP, SDLK_KP_ENTER);
  key(SDL_KEYDOWN, SDLK_F11, false, KMOD_LCTRL);
  key(SDL_KEYDOWN, SDLK_7);
  key(SDL_KEYDOWN, SDLK_KP_0);
  key(SDL_KEYDOWN, SDLK_KP_9);
  key(SDL_KEYDOWN, SDLK_k);
  key(SDL_KEYDOWN, SDLK_F5);  // no key of ours: nothing
  EXPECT_EQ(log_,
            "stroke 1 down\n"
            "stroke 2 down shift\n"
            "stroke 4 down repeat\n"
            "stroke 7 down alt\n"
            "stroke 7 up\n"
            "stroke 9 down control\n"
            "stroke 10 '7' down\n"
            "stroke 10 '0' down\n"
            "stroke 10 '9' down\n"
            "stroke 10 'k' down\n")
      << "and nothing reaches the engine's key callback";
}

TEST_F(SdlWindow, FullScreenAndBackTellTheirState) {
  ASSERT_FALSE(window_->isFullScreen());
  ASSERT_TRUE(window_->setFullScreen(true));
  EXPECT_TRUE(window_->isFullScreen());
  ASSERT_TRUE(window_->setFullScreen(false));
  EXPECT_FALSE(window_->isFullScreen());
}

// The backend has to remember whether it is minimised: five events yield one pair of lines, as
// repeats and a restore without a minimise are dropped.
TEST_F(SdlWindow, MinimiseAndRestoreAreBackgroundAndForeground) {
  window(SDL_WINDOWEVENT_RESTORED);  // restoring a window that was not minimised is no return
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(log_, "background\nforeground\n");
}

TEST_F(SdlWindow, ResizeReportsTheDrawableSizeAndAsksForAPicture) {
  // The event's own size fields are zero here, so the 320x240 in the log must come from the
  // window. A size change also logs the first "exposed"; the second belongs to the next event.
  window(SDL_WINDOWEVENT_SIZE_CHANGED);
  window(SDL_WINDOWEVENT_EXPOSED);
  window(SDL_WINDOWEVENT_MOVED);  // moving keeps the picture
  EXPECT_EQ(log_, "resized 320x240\nexposed\nexposed\n");
}

TEST_F(SdlWindow, WaitingDeliversWhatArrivesAndReturnsWithoutIt) {
  SDL_PumpEvents();
  // Pumping first brings pending window events into the queue, so that flushing the whole range
  // removes them too; otherwise they could reach log_.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // True means carry on, not that something arrived: the queue is empty, the wait runs out and the
  // log stays blank.
  EXPECT_TRUE(window_->waitEvents(events_, 10));
  EXPECT_EQ(log_, "");
  SDL_Event minimised{};
  minimised.type = SDL_WINDOWEVENT;
  // The id is looked up through the renderer, so the queued event names the real window as one
  // from SDL would.
  minimised.window.windowID = SDL_GetWindowID(SDL_RenderGetWindow(window_->renderer().getRenderer()));
  minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&minimised);
  EXPECT_TRUE(window_->waitEvents(events_, 1000));
  EXPECT_EQ(log_, "background\n");
}

TEST_F(SdlWindow, TheIconComesFromAPicture) {
  EXPECT_TRUE(window_->setIcon(std::string(SPADES_ASSETS_DIR) + "/Images/icon.png"));
  EXPECT_FALSE(window_->setIcon(std::string(SPADES_ASSETS_DIR) + "/Images/absent.png"));
}

TEST_F(SdlWindow, ClosingQuitsAndEndsPolling) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window_->pollEvents(events_));
  EXPECT_EQ(log_, "quit\n");
  // The queue holds no second quit event, yet the answer is still false, so the backend keeps the
  // quit state between polls.
  EXPECT_FALSE(window_->pollEvents(events_));
}

TEST_F(SdlWindow, TouchesMapBackThroughTheLetterbox) {
  // A 160 x 240 frame in the 320 x 240 window: drawn centred at x 80..240.
  engine::FrameInfo frame;
  frame.frameSize = engine::Size(160, 240);
  // A frame has to be drawn before the click, since it is the frame's size that sets where the
  // picture lies in the window.
  window_->renderer().beginFrame(frame);
  window_->renderer().endFrame();
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.windowID = SDL_GetWindowID(SDL_RenderGetWindow(window_->renderer().getRenderer()));
  down.button.button = SDL_BUTTON_LEFT;
  // The bars are (320 - 160) / 2 = 80 wide and the heights are equal, so window point 200,100
  // becomes frame point 120,100.
  down.button.x = 200;
  down.button.y = 100;
  SDL_PushEvent(&down);
  EXPECT_TRUE(window_->pollEvents(events_));
  EXPECT_EQ(log_, "touch began 0 120,100\n");
}

}  // namespace
