// The keyboard at the real window, with real key events: a whole game from the privacy screen to the game-over
// dialog played by keys alone, the focus checked after every key; pictures of the ring on a button, an arrow
// and a card; F11 and back, a resize and restarts that bring the window back as it was, and remembered
// settings that are damaged or from a display that is gone giving the default window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "game/Game.h"
#include "support/TempFiles.h"
#include "ui/CommandType.h"
#include "ui/TextId.h"
#include "window/GameWindow.h"
#include "window/TableView.h"

namespace windowtest {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1920, kScreenHeight = 1200;
// The fastest clock the program has, so a whole game takes about a minute.
const Arguments kQuickGame{"--seed", "20240611", "--size", "800x450", "--speed", "16"};

bool showsGameOver(const TreeSnapshot& now) {
  const std::string marker = "appstr:" + std::to_string(TEXT_GAME_OVER);
  for (const SeenNode& node : now.nodes) {
    if (node.visible && node.name.size() >= marker.size() &&
        node.name.compare(node.name.size() - marker.size(), marker.size(), marker) == 0) {
      return true;
    }
  }
  return false;
}

// The number on the bottom seat's bid line ("Bid 3").
std::string bottomSeatsBid(const TreeSnapshot& now) {
  const SeenNode* bottom = nullptr;
  for (const SeenNode& node : now.nodes) {
    if (node.tag == Game::kTagSeatBid && node.visible && (bottom == nullptr || node.y < bottom->y)) bottom = &node;
  }
  if (bottom == nullptr) return {};
  const size_t space = bottom->text.rfind(' ');
  return space == std::string::npos ? bottom->text : bottom->text.substr(space + 1);
}

// The ring's node's place among the snapshot's nodes; -1 without a ring.
int focusIndex(const TreeSnapshot& now) {
  const SeenNode* focused = now.focused();
  return focused != nullptr ? static_cast<int>(focused - now.nodes.data()) : -1;
}

bool anyPressable(const TreeSnapshot& now) {
  for (const SeenNode& node : now.nodes) {
    if (node.visible && node.isMenuItem && node.enabled && node.tag != Game::kTagHiddenButton) return true;
  }
  return false;
}

// The share of points along the ring's left and bottom edges, where its gold line runs, that show the gold.
double goldOnRingEdges(const TreeSnapshot& now, const engine::Image& picture) {
  const SeenNode* ring = nullptr;
  for (const SeenNode& node : now.nodes) {
    if (node.isFocusRing && node.visible) ring = &node;
  }
  if (ring == nullptr || picture.width == 0) return 0;
  int gold = 0, looked = 0;
  auto look = [&](float x, float y) {
    SeenNode point;
    point.x = x;
    point.y = y;
    const PixelPoint at = now.centreInWindow(point, picture.width, picture.height);
    if (at.x < 0 || at.y < 0 || at.x >= picture.width || at.y >= picture.height) return;
    const size_t i = (static_cast<size_t>(at.y) * static_cast<size_t>(picture.width) + static_cast<size_t>(at.x)) * 4;
    const int r = picture.rgba[i], g = picture.rgba[i + 1], b = picture.rgba[i + 2];
    ++looked;
    // look.md's glow, #F2C14E.
    if (std::abs(r - 0xF2) + std::abs(g - 0xC1) + std::abs(b - 0x4E) < 90) ++gold;
  };
  // The gold line runs half the rim's width (8 units) inside the ring's box.
  for (int step = 1; step < 20; ++step) {
    look(ring->x + 4, ring->y + ring->height * static_cast<float>(step) / 20);
    look(ring->x + ring->width * static_cast<float>(step) / 20, ring->y + 4);
  }
  return looked > 0 ? static_cast<double>(gold) / looked : 0;
}

class KeyboardPlayer {
 public:
  KeyboardPlayer(const XSession& x, GameWindow& game) : x_(x), game_(game) {}

  // The snapshot once the ring shows; checked on the way: the focus is on a node a touch could press, never a
  // greyed card, and it does not stay away while something can be pressed.
  std::optional<TreeSnapshot> settled() {
    const auto until = std::chrono::steady_clock::now() + 6s;
    std::optional<TreeSnapshot> last;
    while (std::chrono::steady_clock::now() < until) {
      last = game_.snapshot();
      if (last && last->focused() != nullptr) {
        const SeenNode& focused = *last->focused();
        // A greyed card is a disabled item.
        EXPECT_TRUE(focused.visible && focused.isMenuItem && focused.enabled)
            << "after key " << keys_ << " the focus is on a node that takes no press (tag " << focused.tag << ")";
        return last;
      }
      std::this_thread::sleep_for(20ms);
    }
    if (last && anyPressable(*last) && !showsGameOver(*last)) {
      ADD_FAILURE() << "after key " << keys_ << " the focus stayed away for 6 s while nodes could be pressed";
    }
    return last;
  }

  void key(const std::string& name) {
    ASSERT_TRUE(x_.key(name)) << name;
    ++keys_;
    // The program hears the key within a frame; the dump follows the frame.
    std::this_thread::sleep_for(40ms);
  }

  // A key that moves the focus, then the wait until the dump shows it moved (a slow build's dump lags behind
  // the keys, and a second key sent meanwhile would go past the node looked for). False when it stayed.
  bool move(const std::string& name) {
    const std::optional<TreeSnapshot> before = game_.snapshot();
    const int from = before ? focusIndex(*before) : -1;
    key(name);
    return game_
        .waitFor([from](const TreeSnapshot& now) { return now.focused() != nullptr && focusIndex(now) != from; }, 3)
        .has_value();
  }

  // Moves by Tab until the focus is on a node with the tag; false when it never got there.
  bool focusOn(int tag) {
    for (int tries = 0; tries < 40; ++tries) {
      const std::optional<TreeSnapshot> now = settled();
      if (!now) return false;
      if (now->focused() != nullptr && now->focused()->tag == tag) return true;
      move("Tab");
    }
    return false;
  }

  // The window's picture with the ring on the focused node, which has the tag, kept as window-<name>.png.
  void photograph(const std::string& name, int tag) {
    std::this_thread::sleep_for(150ms);  // the ring drawn, not just dumped
    const std::optional<TreeSnapshot> before = settled();
    const std::optional<engine::Image> picture = game_.picture(name);
    const std::optional<TreeSnapshot> after = settled();
    ASSERT_TRUE(before && after && picture) << name;
    for (const TreeSnapshot* now : {&*before, &*after}) {
      ASSERT_NE(now->focused(), nullptr) << name;
      EXPECT_EQ(now->focused()->tag, tag) << "the focus moved by itself while " << name << " was taken";
    }
    EXPECT_GT(goldOnRingEdges(*after, *picture), 0.7) << "the ring does not show in " << name;
    ++pictures_;
  }

  int keys() const { return keys_; }
  int pictures() const { return pictures_; }

 private:
  const XSession& x_;
  GameWindow& game_;
  int keys_ = 0;
  int pictures_ = 0;
};

TEST(KeyboardWindow, AWholeGameByKeysAlone) {
  XSession x;
  ASSERT_TRUE(x.isReady()) << x.failure();
  testsupport::TempDir data("spades-keyboard-game");
  GameWindow game(x, data.path(), kQuickGame);
  ASSERT_TRUE(game.isOpen()) << game.errors();
  ASSERT_TRUE(x.focus(game.window()));
  KeyboardPlayer player(x, game);

  // The privacy screen: the first key shows the ring on a button.
  ASSERT_TRUE(game.waitForPressable(CMD_PRIVACY_ACCEPT));
  player.move("Tab");
  ASSERT_TRUE(player.focusOn(CMD_PRIVACY_ACCEPT));
  player.photograph("focus-button", CMD_PRIVACY_ACCEPT);
  ASSERT_TRUE(player.focusOn(CMD_PRIVACY_ACCEPT));
  player.key("Return");
  if (!game.waitForPressable(CMD_NEW_GAME)) {
    game.picture("focus-stuck-privacy");
    FAIL() << "the accept pressed by key did not open the main menu";
  }
  ASSERT_TRUE(player.focusOn(CMD_NEW_GAME));
  player.key("Return");

  bool arrowShown = false, cardShown = false;
  int rounds = 0, cards = 0;
  const auto until = std::chrono::steady_clock::now() + 240s;
  for (;;) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "no game over after " << player.keys() << " keys";
    const std::optional<TreeSnapshot> now = player.settled();
    ASSERT_FALSE(testing::Test::HasFailure());
    if (!now) continue;
    if (showsGameOver(*now)) break;
    if (now->shows(Game::kTagBidFrame) && !now->pressable(CMD_BID_UP).empty()) {
      if (!arrowShown) {
        ASSERT_TRUE(player.focusOn(CMD_BID_UP));
        player.photograph("focus-arrow", CMD_BID_UP);
        arrowShown = true;
      }
      // The bid key sets the bid with the arrows and the focus on the confirm button; in the first round Enter
      // waits for that, in the others it comes at once, as a quick hand types it.
      player.key("3");
      if (rounds == 0) {
        ASSERT_TRUE(game.waitFor(
            [](const TreeSnapshot& s) { return s.focused() != nullptr && s.focused()->tag == CMD_SELECT; }, 10))
            << "the bid key did not bring the focus to the confirm button";
      }
      player.key("Return");
      const bool confirmed =
          game.waitFor([](const TreeSnapshot& s) { return !s.shows(Game::kTagBidFrame); }, 10).has_value();
      if (!confirmed) {
        const std::optional<TreeSnapshot> stuck = game.snapshot();
        game.picture("focus-stuck-bid");
        FAIL() << "round " << rounds + 1 << ": the confirm left the bid panel; the focus is on tag "
               << (stuck && stuck->focused() ? stuck->focused()->tag : -1);
      }
      ++rounds;
      const std::optional<TreeSnapshot> bid = game.snapshot();
      ASSERT_TRUE(bid);
      EXPECT_EQ(bottomSeatsBid(*bid), "3") << "round " << rounds;
      continue;
    }
    if (isBottomSeatsTurn(*now) && !playableCards(*now).empty()) {
      const SeenNode* focused = now->focused();
      if (focused == nullptr || focused->tag != CMD_CARD) {
        player.move(cards % 2 == 0 ? "Tab" : "Left");
        continue;
      }
      if (!cardShown) {
        player.photograph("focus-card", CMD_CARD);
        cardShown = true;
      }
      const size_t held = bottomHand(*now).size();
      player.key(cards % 3 == 0 ? "space" : "Return");
      ASSERT_TRUE(game.waitFor([held](const TreeSnapshot& s) { return bottomHand(s).size() < held; }, 10))
          << "the focused card was not played";
      ++cards;
      continue;
    }
    if (!now->shows(Game::kTagBidFrame) && !now->pressable(CMD_SELECT).empty() && now->shows(Game::kTagResults)) {
      ASSERT_TRUE(player.focusOn(CMD_SELECT));
      player.key("Return");
      game.waitFor([](const TreeSnapshot& s) { return !s.shows(Game::kTagResults); }, 10);
      continue;
    }
    std::this_thread::sleep_for(30ms);
  }
  EXPECT_GT(rounds, 1);
  // The last card of a hand plays itself.
  EXPECT_EQ(cards, rounds * 12) << "a round's cards were not all played by key";
  EXPECT_EQ(player.pictures(), 3);
  std::printf("a whole game by keys: %d rounds, %d cards, %d keys\n", rounds, cards, player.keys());
  ASSERT_TRUE(x.close(game.window()));
  EXPECT_EQ(game.process().waitFor(20s), std::optional<int>(0)) << game.errors();
}

struct Placed {
  WindowGeometry geometry;
  bool fullScreen = false;
};

// The window's place once the window manager is done with it: a new window may be framed and placed a moment
// after it shows, and the program then puts it back; whatever it reads, after two seconds.
Placed settledPlace(const XSession& x, const GameWindow& game, const WindowGeometry& wanted);

Placed placedNow(const XSession& x, const GameWindow& game) {
  Placed placed;
  const std::optional<WindowGeometry> where = x.geometry(game.window());
  if (where) placed.geometry = *where;
  placed.fullScreen = where && where->width == kScreenWidth && where->height == kScreenHeight;
  return placed;
}

Placed settledPlace(const XSession& x, const GameWindow& game, const WindowGeometry& wanted) {
  Placed now = placedNow(x, game);
  for (int look = 0; look < 40 && (now.geometry.x != wanted.x || now.geometry.y != wanted.y); ++look) {
    std::this_thread::sleep_for(50ms);
    now = placedNow(x, game);
  }
  return now;
}

// Waits for the frame the window manager gives the window, read off the tree's frame size.
bool frameBecomes(const GameWindow& game, int width, int height) {
  return game
      .waitFor(
          [width, height](const TreeSnapshot& now) {
            return static_cast<int>(now.frameWidth) == width && static_cast<int>(now.frameHeight) == height;
          },
          15)
      .has_value();
}

void closeAndWait(const XSession& x, GameWindow& game) {
  ASSERT_TRUE(x.close(game.window()));
  EXPECT_EQ(game.process().waitFor(20s), std::optional<int>(0)) << game.errors();
}

TEST(KeyboardWindow, FullScreenResizeAndRestartsBringTheWindowBackAsItWas) {
  XSession x(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(x.isReady()) << x.failure();
  testsupport::TempDir data("spades-window-settings");
  WindowGeometry fallback;
  WindowGeometry moved;
  {
    GameWindow game(x, data.path());
    ASSERT_TRUE(game.isOpen()) << game.errors();
    ASSERT_TRUE(frameBecomes(game, 1280, 720));
    fallback = placedNow(x, game).geometry;
    ASSERT_TRUE(x.move(game.window(), 150, 120));
    ASSERT_TRUE(x.resize(game.window(), 1000, 640));
    ASSERT_TRUE(frameBecomes(game, 1000, 640));
    moved = placedNow(x, game).geometry;
    ASSERT_TRUE(x.focus(game.window()));
    ASSERT_TRUE(x.key("F11"));
    ASSERT_TRUE(frameBecomes(game, kScreenWidth, kScreenHeight)) << "F11 did not go full screen";
    ASSERT_TRUE(x.key("F11"));
    ASSERT_TRUE(frameBecomes(game, 1000, 640)) << "F11 did not come back";
    const Placed back = settledPlace(x, game, moved);
    EXPECT_EQ(back.geometry.x, moved.x);
    EXPECT_EQ(back.geometry.y, moved.y);
    closeAndWait(x, game);
  }
  {
    GameWindow game(x, data.path());
    ASSERT_TRUE(game.isOpen()) << game.errors();
    ASSERT_TRUE(frameBecomes(game, 1000, 640)) << "the restart forgot the size";
    const Placed again = settledPlace(x, game, moved);
    EXPECT_EQ(again.geometry.x, moved.x) << "the restart moved the window; it had kept "
                                         << testsupport::readFile(data.file("window.json"));
    EXPECT_EQ(again.geometry.y, moved.y) << "the restart moved the window";
    // Full screen when closed: full screen when started.
    ASSERT_TRUE(x.focus(game.window()));
    ASSERT_TRUE(x.key("alt+Return"));
    ASSERT_TRUE(frameBecomes(game, kScreenWidth, kScreenHeight)) << "Alt+Enter did not go full screen";
    closeAndWait(x, game);
  }
  {
    GameWindow game(x, data.path());
    ASSERT_TRUE(game.isOpen()) << game.errors();
    ASSERT_TRUE(frameBecomes(game, kScreenWidth, kScreenHeight)) << "the restart left full screen";
    ASSERT_TRUE(x.focus(game.window()));
    ASSERT_TRUE(x.key("F11"));
    ASSERT_TRUE(frameBecomes(game, 1000, 640)) << "leaving full screen after a restart lost the window";
    const Placed windowed = settledPlace(x, game, moved);
    EXPECT_EQ(windowed.geometry.x, moved.x);
    EXPECT_EQ(windowed.geometry.y, moved.y);
    closeAndWait(x, game);
  }
  // Damaged, and left on a display to the right that is no longer there: the default window both times.
  const std::string settings = data.file("window.json");
  for (const char* document : {"{\"x\": 150, \"y\": 12", R"({"x": 2500, "y": 100, "width": 1000, "height": 640,
                                                           "fullScreen": false})"}) {
    testsupport::writeFile(settings, document);
    GameWindow game(x, data.path());
    ASSERT_TRUE(game.isOpen()) << game.errors();
    ASSERT_TRUE(frameBecomes(game, 1280, 720)) << document;
    const Placed placed = settledPlace(x, game, fallback);
    EXPECT_EQ(placed.geometry.x, fallback.x) << document;
    EXPECT_EQ(placed.geometry.y, fallback.y) << document;
    closeAndWait(x, game);
  }
}

}  // namespace
}  // namespace windowtest
