// The window host with the real application on SDL's dummy video driver: window events pushed into SDL's queue
// go through the host's own paths to the application's hooks, and closing leaves the game saved.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "desktop/Program.h"
#include "desktop/StartScreens.h"
#include "desktop/WindowDesktopHost.h"
#include "engine/TimeSource.h"
#include "engine/View.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "game/Game.h"
#include "storage/Scores.h"
#include "support/core/AppFixture.h"

namespace {

using desktop::WindowDesktopHost;

// Each test gets its own host and app, so no window is shared between tests.
class WindowHost : public apptest::EngineFixture {
 protected:
  // SDL reads the driver names when its video and audio start, so both are set before the host
  // exists. The final 1 overwrites a value already in the environment, which keeps a real display
  // or sound card out of the run.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineFixture::SetUp();
    host_ = std::make_unique<WindowDesktopHost>(640, 360, WindowDesktopHost::Sizing::DrawablePixels,
                                                testsupport::assetsDir() + "/Images/icon.png");
    app_ = std::make_unique<GameApp>();
    // Without this the step from 640x360 to 800x360, landscape both times, would not have to lay
    // anything out.
    app_->setLayoutOnEverySizeChange(true);
    ASSERT_TRUE(host_->launch(*app_));
  }
  // Teardown runs in the reverse order of SetUp: the app goes while the host that launched it
  // still exists, and the base fixture goes last.
  void TearDown() override {
    app_.reset();
    host_.reset();
    EngineFixture::TearDown();
  }

  // A new game's table, dealt and waiting for the bottom seat's bid.
  void openTable() {
    desktop::runLoadingSteps(*app_);
    engine::Director::getInstance()->replaceScene(desktop::createTableScene());
    // The loop ends on the first frame with a table, a game in existence and step 1 or later;
    // after 600 frames it gives up and the assertions below report it. A fatal assertion here
    // returns only from this helper, so the calling test still goes on.
    for (int frame = 0; frame < 600 && (game == nullptr || !Game::gstate.exist || Game::gstate.step < 1); ++frame) {
      ASSERT_TRUE(host_->runFrame());
    }
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Game::gstate.exist);
  }

  // The event carries the ID of the host's own window, found through its renderer. SDL copies the
  // event into its queue, so the local may go out of scope; the host sees it on the next runFrame.
  void pushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(SDL_RenderGetWindow(host_->window()->renderer().getRenderer()));
    event.window.event = what;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<WindowDesktopHost> host_;
};

TEST_F(WindowHost, TheFrameIsTheDrawableAndTheClocksAreReal) {
  EXPECT_EQ(engine::Director::getInstance()->getView()->getFrameSize(), engine::Size(640, 360));
  EXPECT_TRUE(isLandscape);
  const int64_t before = engine::timeSource().monotonicNanos();
  for (int frame = 0; frame < 6; ++frame) ASSERT_TRUE(host_->runFrame());
  // Six paced frames take about a tenth of a second of the real clock.
  EXPECT_GE(engine::timeSource().monotonicNanos() - before, 80'000'000);
}

TEST_F(WindowHost, ANewDrawableSizeIsLaidOutEvenWhenItKeepsTheOrientation) {
  openTable();
  host_->window()->setFrameSize(800, 360);
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(host_->runFrame());
  EXPECT_EQ(engine::Director::getInstance()->getView()->getFrameSize(), engine::Size(800, 360));
  // The frame's height of 360 pixels maps to 768 layout units, so 800 pixels of width become 800 *
  // 768 / 360, about 1706.67.
  EXPECT_NEAR(app_->visibleWidth, 800.0f * 768 / 360, 0.01);

  host_->window()->setFrameSize(360, 640);
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(host_->runFrame());
  EXPECT_EQ(engine::Director::getInstance()->getView()->getFrameSize(), engine::Size(360, 640));
  EXPECT_FALSE(isLandscape);
}

TEST_F(WindowHost, MinimisingStopsTheFramesAndRestoringStartsThem) {
  openTable();
  // As on any start after the first, which found its scores document: only then does the background stop frames.
  Scores::loaded = true;
  engine::Director* director = engine::Director::getInstance();
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(host_->runFrame());
  EXPECT_FALSE(director->isFrameLoopRunning());
  // The count is taken after the frame that handled the minimising, so that frame cannot blur the
  // comparison. runFrame still returns true below: the host keeps turning although the director's
  // count stands still.
  const uint64_t frames = director->getFrameCount();
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(host_->runFrame());
  EXPECT_EQ(director->getFrameCount(), frames) << "nothing runs in the background";
  EXPECT_TRUE(std::filesystem::is_regular_file(dataDir_ + "scores.bin")) << "the game is on disk in the background";

  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  ASSERT_TRUE(host_->runFrame());
  ASSERT_TRUE(host_->runFrame());
  EXPECT_TRUE(director->isFrameLoopRunning());
  EXPECT_GT(director->getFrameCount(), frames);
}

TEST_F(WindowHost, ClosingLeavesTheAppWithTheGameInProgressSaved) {
  openTable();
  // A copy, because the global state is wiped and loaded again further down.
  const GameState playing = Game::gstate;
  // With any earlier save gone, the document found at the end must have been written by the
  // closing.
  std::filesystem::remove(dataDir_ + "scores.bin");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(host_->runFrame());
  EXPECT_TRUE(host_->wasClosed());
  EXPECT_FALSE(host_->runFrame()) << "a closed window runs no more frames";

  desktop::closeApplication(app_);
  ASSERT_TRUE(std::filesystem::is_regular_file(dataDir_ + "scores.bin"));
  // Blanking the state first means the values compared below can only come from the loaded
  // document.
  Game::gstate = GameState{};
  Scores::load();
  EXPECT_TRUE(Game::gstate.exist);
  EXPECT_EQ(Game::gstate.round, playing.round);
  EXPECT_EQ(Game::gstate.step, playing.step);
  for (int seat = 0; seat < kSeats; ++seat) {
    // Fatal on purpose: the inner loop indexes both hands by the size of one of them.
    ASSERT_EQ(Game::gstate.players[seat].hand.size(), playing.players[seat].hand.size()) << "seat " << seat;
    for (size_t card = 0; card < playing.players[seat].hand.size(); ++card) {
      EXPECT_EQ(Game::gstate.players[seat].hand[card].suit, playing.players[seat].hand[card].suit);
      EXPECT_EQ(Game::gstate.players[seat].hand[card].value, playing.players[seat].hand[card].value);
    }
  }
}

}  // namespace
