// A person's game in the real window: through the privacy screen and the main menu with clicks, a bid with the
// panel's arrows, whole tricks played by clicking cards, the window turned portrait and back while cards fly,
// minimised and restored, closed with the title bar's close, and the saved game continued on the next start.
#include <gtest/gtest.h>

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

constexpr int kLandscapeWidth = 1280, kLandscapeHeight = 720;
// Portrait and still inside the 1200-pixel screen with the window manager's frame.
constexpr int kPortraitWidth = 600, kPortraitHeight = 1000;

struct FramesSeen {
  unsigned long minimised = 0;
  unsigned long beforeRestore = 0;
};

class PersonAtTheWindow {
 public:
  PersonAtTheWindow(const XSession& x, GameWindow& game) : x_(x), game_(game) {}

  // Clicks the first pressable node with the tag and checks the window shows a new, non-blank picture.
  void press(int tag, const std::string& name) {
    const std::optional<TreeSnapshot> now = game_.waitForPressable(tag);
    ASSERT_TRUE(now) << "nothing pressable tagged " << tag << " for " << name;
    clickAndSeeChange(*now, *now->pressable(tag).front(), name);
  }

  void clickAndSeeChange(const TreeSnapshot& now, const SeenNode& node, const std::string& name) {
    const std::optional<engine::Image> before = game_.picture(name + "-before");
    ASSERT_TRUE(before) << name;
    EXPECT_FALSE(isBlank(*before)) << name;
    ASSERT_TRUE(game_.click(now, node)) << name;
    const std::optional<engine::Image> after = game_.pictureChangedFrom(*before, name);
    ASSERT_TRUE(after) << name;
    EXPECT_FALSE(isBlank(*after)) << name;
    EXPECT_GT(changedShare(*before, *after), 0.005) << "the click on " << name << " changed nothing on screen";
  }

  // Plays one card when the bottom seat's turn comes, pressing the table's OK between rounds' steps as a
  // person does; returns the hand's size before the card left it.
  size_t playCard(const std::string& name) {
    std::optional<TreeSnapshot> ready;
    const auto until = std::chrono::steady_clock::now() + 90s;
    while (std::chrono::steady_clock::now() < until) {
      ready = game_.snapshot();
      if (ready && isBottomSeatsTurn(*ready) && !playableCards(*ready).empty()) break;
      if (ready && !ready->shows(Game::kTagBidFrame) && !ready->pressable(CMD_SELECT).empty()) {
        game_.click(*ready, *ready->pressable(CMD_SELECT).front());
        std::this_thread::sleep_for(300ms);
      }
      ready.reset();
      std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(ready) << "the bottom seat's turn never came for " << name;
    if (!ready) return 0;
    const size_t held = bottomHand(*ready).size();
    clickAndSeeChange(*ready, *playableCards(*ready).front(), name);
    const bool left =
        game_.waitFor([held](const TreeSnapshot& now) { return bottomHand(now).size() == held - 1; }, 10).has_value();
    EXPECT_TRUE(left) << "the card clicked for " << name << " stayed in the hand";
    return held;
  }

  // Waits for the frame the window's new size gives, then checks its picture.
  void seeFrame(int width, int height, const engine::Image& before, const std::string& name) {
    const bool resized =
        game_
            .waitFor(
                [width, height](const TreeSnapshot& now) {
                  return static_cast<int>(now.frameWidth) == width && static_cast<int>(now.frameHeight) == height;
                },
                15)
            .has_value();
    EXPECT_TRUE(resized) << "the frame never became " << width << "x" << height;
    const std::optional<engine::Image> after = game_.pictureChangedFrom(before, name);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->width, width);
    EXPECT_EQ(after->height, height);
    EXPECT_FALSE(isBlank(*after)) << name;
  }

  // Minimises the window for most of a second and restores it; the tree's frame numbers just after the
  // minimise and just before the restore tell whether the game went on meanwhile.
  FramesSeen minimiseAndRestore(const std::string& name) {
    FramesSeen seen;
    EXPECT_TRUE(x_.minimise(game_.window())) << name;
    EXPECT_FALSE(x_.isViewable(game_.window())) << name;
    std::this_thread::sleep_for(200ms);
    seen.minimised = frameNow();
    std::this_thread::sleep_for(600ms);
    seen.beforeRestore = frameNow();
    EXPECT_TRUE(game_.process().running()) << "minimising ended the program: " << game_.errors();
    EXPECT_TRUE(x_.restore(game_.window())) << name;
    const std::optional<engine::Image> restored = game_.pictureShowing(name);
    EXPECT_TRUE(restored && !isBlank(*restored)) << "the restored window shows nothing";
    return seen;
  }

  unsigned long frameNow() const {
    const std::optional<TreeSnapshot> now = game_.snapshot();
    return now ? now->frame : 0;
  }

 private:
  const XSession& x_;
  GameWindow& game_;
};

std::string bidShown(const TreeSnapshot& now) {
  for (const SeenNode& node : now.nodes) {
    if (node.tag == Game::kTagBidValue && node.visible) return node.text;
  }
  return {};
}

TEST(WindowGame, PersonPlaysTricksResizesClosesAndContinues) {
  XSession x;
  ASSERT_TRUE(x.isReady()) << x.failure();
  testsupport::TempDir data("spades-window-game");
  const Arguments size{"--seed", "20240611", "--size",
                       std::to_string(kLandscapeWidth) + "x" + std::to_string(kLandscapeHeight)};
  size_t heldAtClose = 0;
  {
    GameWindow game(x, data.path(), size);
    ASSERT_TRUE(game.isOpen()) << game.errors();
    PersonAtTheWindow person(x, game);
    ASSERT_NO_FATAL_FAILURE(person.press(CMD_PRIVACY_ACCEPT, "privacy"));
    ASSERT_NO_FATAL_FAILURE(person.press(CMD_NEW_GAME, "menu"));

    // The bid: one up, one down, one up again, each shown in the panel, then confirmed.
    std::optional<TreeSnapshot> panel = game.waitFor(
        [](const TreeSnapshot& now) { return now.shows(Game::kTagBidFrame) && !now.pressable(CMD_BID_UP).empty(); },
        60);
    ASSERT_TRUE(panel) << "no bid panel";
    const std::string first = bidShown(*panel);
    const struct {
      int arrow;
      const char* name;
    } arrows[] = {{CMD_BID_UP, "bid-up"}, {CMD_BID_DOWN, "bid-down"}, {CMD_BID_UP, "bid-up-again"}};
    std::string shown = first;
    for (const auto& arrow : arrows) {
      ASSERT_NO_FATAL_FAILURE(person.press(arrow.arrow, arrow.name));
      const std::optional<TreeSnapshot> now =
          game.waitFor([&shown](const TreeSnapshot& s) { return bidShown(s) != shown; }, 5);
      ASSERT_TRUE(now) << arrow.name << " left the bid at " << shown;
      shown = bidShown(*now);
    }
    EXPECT_NE(shown, first);
    ASSERT_NO_FATAL_FAILURE(person.press(CMD_SELECT, "bid-confirm"));
    EXPECT_TRUE(game.waitFor([](const TreeSnapshot& now) { return !now.shows(Game::kTagBidFrame); }, 10))
        << "the bid panel stayed after the confirm";

    // Two whole tricks: the third card can only be played once the second trick is gathered.
    const size_t dealt = person.playCard("trick-1");
    EXPECT_EQ(dealt, 13u);
    person.playCard("trick-2");

    // Turned while the second trick's cards fly, then back.
    const std::optional<engine::Image> landscape = game.picture("landscape");
    ASSERT_TRUE(landscape);
    ASSERT_TRUE(x.resize(game.window(), kPortraitWidth, kPortraitHeight));
    person.seeFrame(kPortraitWidth, kPortraitHeight, *landscape, "portrait");
    const std::optional<engine::Image> portrait = game.picture("portrait");
    ASSERT_TRUE(portrait);
    ASSERT_TRUE(x.resize(game.window(), kLandscapeWidth, kLandscapeHeight));
    person.seeFrame(kLandscapeWidth, kLandscapeHeight, *portrait, "landscape-again");

    heldAtClose = person.playCard("trick-3") - 1;
    EXPECT_EQ(heldAtClose, 10u);

    // A first start read no scores document, and then the background leaves the engine running: here only the
    // window's return is checked; the continued game below, which did read one, must stand still.
    person.minimiseAndRestore("restored");

    // Let the third trick settle so the hand the save holds is the one on screen.
    game.waitFor([](const TreeSnapshot& now) { return isBottomSeatsTurn(now) && !playableCards(now).empty(); }, 60);
    heldAtClose = bottomHand(*game.snapshot()).size();
    ASSERT_TRUE(x.close(game.window()));
    EXPECT_EQ(game.process().waitFor(20s), std::optional<int>(0)) << game.errors();
  }

  GameWindow again(x, data.path(), size);
  ASSERT_TRUE(again.isOpen()) << again.errors();
  PersonAtTheWindow person(x, again);
  ASSERT_NO_FATAL_FAILURE(person.press(CMD_CONTINUE, "continue"));
  const std::optional<TreeSnapshot> table =
      again.waitFor([](const TreeSnapshot& now) { return !bottomHand(now).empty(); }, 30);
  ASSERT_TRUE(table);
  EXPECT_EQ(bottomHand(*table).size(), heldAtClose) << "the continued game holds another hand";
  person.playCard("continued");

  // Minimised while the other seats' cards of this trick are still to come: nothing runs in the background.
  const FramesSeen seen = person.minimiseAndRestore("continued-restored");
  EXPECT_NE(seen.minimised, 0u);
  EXPECT_EQ(seen.beforeRestore, seen.minimised) << "the game ran on while minimised";
  // On a loaded machine the trick may already have come round to the bottom seat before the minimise; then
  // there is nothing left to go on, and the frames may rightly stand still.
  EXPECT_TRUE(again.waitFor(
      [&seen](const TreeSnapshot& now) {
        return now.frame > seen.beforeRestore || (isBottomSeatsTurn(now) && !playableCards(now).empty());
      },
      30))
      << "the trick did not go on after the restore";
  ASSERT_TRUE(x.close(again.window()));
  EXPECT_EQ(again.process().waitFor(20s), std::optional<int>(0)) << again.errors();
}

}  // namespace
}  // namespace windowtest
