// The window host's keys on SDL's dummy video driver with the real table: key events pushed into SDL's queue
// go through the host to full screen, the engine's back key and the keyboard focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "desktop/FocusRing.h"
#include "desktop/KeyboardFocus.h"
#include "desktop/Program.h"
#include "desktop/StartScreens.h"
#include "desktop/WindowDesktopHost.h"
#include "engine/Menu.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "game/Game.h"
#include "support/core/AppFixture.h"
#include "ui/CommandType.h"

namespace {

using desktop::WindowDesktopHost;

// The keyboard tests need the whole chain from SDL's queue to the table, so the fixture launches
// the real app in a real host.
class WindowKeys : public apptest::EngineFixture {
 protected:
  void SetUp() override {
    // Both names must be in place before the host starts SDL, which looks them up at that moment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineFixture::SetUp();
    host_ = std::make_unique<WindowDesktopHost>(640, 360, WindowDesktopHost::Sizing::DrawablePixels,
                                                testsupport::assetsDir() + "/Images/icon.png");
    app_ = std::make_unique<GameApp>();
    app_->setLayoutOnEverySizeChange(true);
    ASSERT_TRUE(host_->launch(*app_));
  }
  void TearDown() override {
    // The app is released before the host it was launched in.
    app_.reset();
    host_.reset();
    EngineFixture::TearDown();
  }

  // Queues the key's down and up together, with the same modifiers on both; nothing reacts until
  // the next runFrame. Only the key symbol and the modifiers are filled in, and the scancode stays
  // zero.
  void press(SDL_Keycode sym, Uint16 modifiers = KMOD_NONE) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.keysym.sym = sym;
      event.key.keysym.mod = modifiers;
      event.key.windowID = SDL_GetWindowID(SDL_RenderGetWindow(host_->window()->renderer().getRenderer()));
      SDL_PushEvent(&event);
    }
  }

  // Frames until the condition holds; false when it did not within the limit.
  bool runUntil(const std::function<bool()>& condition, int frames = 600) {
    for (int frame = 0; frame < frames; ++frame) {
      // Checked before the frame, so a condition that already holds costs no frame. The check
      // after the loop is for the effect of the last one.
      if (condition()) return true;
      if (!host_->runFrame()) return false;
    }
    return condition();
  }

  std::unique_ptr<WindowDesktopHost> host_;
};

TEST_F(WindowKeys, BidKeysStepTheArrowsAndEnterThenConfirms) {
  desktop::runLoadingSteps(*app_);
  engine::Director::getInstance()->replaceScene(desktop::createTableScene());
  // The null check on the table comes first because the later terms use it. Waiting for the
  // pending command to clear keeps a key from arriving while the table is still busy with one.
  const auto panelReady = [] {
    return game != nullptr && Game::gstate.step == 1 && game->getChildByTag(Game::kTagBidFrame) != nullptr &&
           !game->hasPendingCommand();
  };
  ASSERT_TRUE(runUntil(panelReady)) << "step " << Game::gstate.step << (game != nullptr ? " table" : " no table")
                                    << (game != nullptr && game->getChildByTag(Game::kTagBidFrame) ? " panel" : "");
  // A reference, so the conditions below read the live bid and not its value at this point.
  int& bid = Game::gstate.players[PLAYER_BOTTOM].bid;
  // Q stands for 12 and the digit 3 for 3, so the second key has to bring the bid back down from
  // 12, which shows that the stepping works downwards too.
  press(SDLK_q);
  ASSERT_TRUE(runUntil([&bid] { return bid == 12; }, 120)) << "the bid stands at " << bid;
  press(SDLK_3);
  ASSERT_TRUE(runUntil([&bid] { return bid == 3; }, 120)) << "the bid stands at " << bid;
  // The bid set, the focus waits on the confirm button, whose press is the next Enter.
  ASSERT_TRUE(runUntil([] { return !game->hasPendingCommand(); }, 10));
  desktop::KeyboardFocus* focus = host_->keyboardFocus();
  ASSERT_NE(focus->getTarget(), nullptr);
  EXPECT_EQ(focus->getTarget()->getTag(), CMD_SELECT);
  press(SDLK_RETURN);
  // At least 4 and not exactly 4, as the game may move past that step before the condition is next
  // checked.
  EXPECT_TRUE(runUntil([] { return Game::gstate.step >= 4; }, 120)) << "the confirm was not pressed";
  EXPECT_EQ(Game::gstate.players[PLAYER_BOTTOM].bid, 3);
}

TEST_F(WindowKeys, TheFocusFollowsATurnOfTheWindowToTheRebuiltNode) {
  desktop::runLoadingSteps(*app_);
  engine::Director::getInstance()->replaceScene(desktop::createTableScene());
  ASSERT_TRUE(runUntil([] {
    return game != nullptr && Game::gstate.step == 1 && game->getChildByTag(Game::kTagBidFrame) != nullptr &&
           !game->hasPendingCommand();
  }));
  desktop::KeyboardFocus* focus = host_->keyboardFocus();
  // Tab is pressed until the focus reaches the bid's up arrow, ten times at most. Each press gets
  // a frame of its own, since the focus moves only when the host has handled the key.
  for (int tabs = 0; tabs < 10 && (focus->getTarget() == nullptr || focus->getTarget()->getTag() != CMD_BID_UP);
       ++tabs) {
    press(SDLK_TAB);
    ASSERT_TRUE(host_->runFrame());
  }
  ASSERT_NE(focus->getTarget(), nullptr);
  ASSERT_EQ(focus->getTarget()->getTag(), CMD_BID_UP);
  // The reference keeps the old item alive after the table drops it. Were it freed, the rebuilt
  // arrow could land at the same address and the pointer comparison below would take it for the
  // old one.
  const engine::RefPtr<engine::MenuItem> before(focus->getTarget());
  // Portrait: the table is built anew, the panel and its arrows with it.
  host_->window()->setFrameSize(360, 640);
  ASSERT_TRUE(runUntil(
      [&] {
        // A different pointer alone is not enough: the new target must also be running, that is,
        // part of the scene on show.
        return focus->getTarget() != nullptr && focus->getTarget() != before.get() && focus->getTarget()->isRunning();
      },
      120))
      << "the focus stayed on the node the resize removed";
  EXPECT_EQ(focus->getTarget()->getTag(), CMD_BID_UP);
  EXPECT_TRUE(focus->getRing()->isVisible());
}

TEST_F(WindowKeys, F11AndAltEnterToggleFullScreen) {
  engine::SdlWindowBackend* window = host_->window();
  press(SDLK_F11);
  ASSERT_TRUE(runUntil([window] { return window->isFullScreen(); }, 30));
  press(SDLK_F11);
  ASSERT_TRUE(runUntil([window] { return !window->isFullScreen(); }, 30));
  // Left and right Alt are separate modifier bits in SDL, so one is used to enter full screen and
  // the other to leave it.
  press(SDLK_RETURN, KMOD_LALT);
  ASSERT_TRUE(runUntil([window] { return window->isFullScreen(); }, 30));
  // No key meant for the focus was pressed in this test, so a target here could only come from the
  // Enter.
  EXPECT_EQ(host_->keyboardFocus()->getTarget(), nullptr) << "Alt+Enter's Enter reached the focus";
  press(SDLK_RETURN, KMOD_RALT);
  EXPECT_TRUE(runUntil([window] { return !window->isFullScreen(); }, 30));
}

}  // namespace
