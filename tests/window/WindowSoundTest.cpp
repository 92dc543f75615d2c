// The sound a card makes, heard through SDL's disk audio driver: the stream written while a card is played
// carries samples when sounds are on and none when the options switched them off. Music stays off in both,
// so the card is the only thing that can sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "game/Game.h"
#include "support/TempFiles.h"
#include "ui/CommandType.h"
#include "window/GameWindow.h"
#include "window/TableView.h"

namespace windowtest {
namespace {

using namespace std::chrono_literals;

// Signed 16-bit samples (the mixer's default format): silence is zero, a sound's samples go well past dither.
size_t loudSamples(const std::string& bytes) {
  size_t loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t sample = 0;
    std::memcpy(&sample, bytes.data() + i, sizeof sample);
    if (std::abs(static_cast<int>(sample)) > 256) ++loud;
  }
  return loud;
}

// A profile as the program writes it, with the sounds as asked and the music off.
void writeProfile(const std::string& dataDir, bool sounds) {
  testsupport::writeFile(dataDir + "/profile.json",
                         std::string("{\n\"version\":1,\n\"termsAccepted\":1,\n\"sounds\":") + (sounds ? "1" : "0") +
                             ",\n\"music\":0,\n\"lang\":\"en\",\n\"JSON_END\":\"JSON_END\"\n}\n");
}

struct Heard {
  size_t bytes = 0;
  size_t loud = 0;
};

// Starts a game, plays the bottom seat's first card and returns what the stream held from just before the
// click to a second after it.
Heard streamAroundFirstCard(bool sounds) {
  Heard heard;
  XSession x;
  EXPECT_TRUE(x.isReady()) << x.failure();
  testsupport::TempDir data("spades-window-sound");
  writeProfile(data.path(), sounds);
  const std::string stream = data.file("audio.raw");
  GameWindow game(x, data.path(), {"--seed", "7", "--size", "960x540"},
                  {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + stream});
  EXPECT_TRUE(game.isOpen()) << game.errors();
  if (!game.isOpen()) return heard;
  // The profile has the terms accepted: the main menu comes first.
  const std::optional<TreeSnapshot> menu = game.waitForPressable(CMD_NEW_GAME);
  EXPECT_TRUE(menu) << "no main menu";
  if (!menu) return heard;
  game.click(*menu, *menu->pressable(CMD_NEW_GAME).front());

  // Bid whatever the panel offers first, one up so that no Nil question follows, and confirm.
  std::optional<TreeSnapshot> panel = game.waitForPressable(CMD_BID_UP, 60);
  EXPECT_TRUE(panel) << "no bid panel";
  if (!panel) return heard;
  game.click(*panel, *panel->pressable(CMD_BID_UP).front());
  std::this_thread::sleep_for(300ms);
  panel = game.waitForPressable(CMD_SELECT);
  if (panel) game.click(*panel, *panel->pressable(CMD_SELECT).front());

  std::optional<TreeSnapshot> ready;
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < until && !ready) {
    std::optional<TreeSnapshot> now = game.snapshot();
    if (now && isBottomSeatsTurn(*now) && !playableCards(*now).empty()) {
      ready = now;
    } else if (now && !now->shows(Game::kTagBidFrame) && !now->pressable(CMD_SELECT).empty()) {
      game.click(*now, *now->pressable(CMD_SELECT).front());
      std::this_thread::sleep_for(300ms);
    } else {
      std::this_thread::sleep_for(50ms);
    }
  }
  EXPECT_TRUE(ready) << "the bottom seat's turn never came";
  if (!ready) return heard;
  // Other seats' cards sounded before; only what is written from here on counts.
  std::this_thread::sleep_for(500ms);
  const auto start = static_cast<size_t>(std::filesystem::file_size(stream));
  game.click(*ready, *playableCards(*ready).front());
  std::this_thread::sleep_for(1s);
  const std::string written = testsupport::readFile(stream);
  EXPECT_GE(written.size(), start);
  const std::string during = written.substr(std::min(start, written.size()));
  heard.bytes = during.size();
  heard.loud = loudSamples(during);
  x.close(game.window());
  game.process().waitFor(20s);
  return heard;
}

TEST(WindowSound, CardPlayIsHeardOnlyWithSoundsOn) {
  const Heard on = streamAroundFirstCard(true);
  // At 44.1 kHz stereo a second is about 176 kB; a stream that stopped would hide a silence fault.
  EXPECT_GT(on.bytes, 50000u);
  EXPECT_GT(on.loud, 1000u) << "the card made no sound";
  const Heard off = streamAroundFirstCard(false);
  EXPECT_GT(off.bytes, 50000u);
  EXPECT_EQ(off.loud, 0u) << "a card sounded with the sounds switched off";
}

}  // namespace
}  // namespace windowtest
