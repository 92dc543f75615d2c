#pragma once
// The monkey user: between frames it does what a careless person might do to the running app, at random
// moments: touches anywhere and on the buttons, arrows and cards of the running scene, touches that begin on
// one node and end on another, two fingers at once, the back key, rotations and size changes between phone and
// tablet frames, language switches, background and foreground. Its generator is its own, seeded from the run's
// seed, so a run replays exactly. After every event and every frame it checks the app's invariants.
//
// It never quits the app: a touch that would press the main menu's exit or the privacy screen's decline is
// cancelled there, and the back key is held back on the privacy screen, where it declines.
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>

#include "desktop/AppInvariants.h"
#include "engine/EngineFwd.h"
#include "engine/InputDispatcher.h"
#include "engine/Types.h"

namespace desktop {

class HeadlessDesktopHost;

// The frames the monkey turns between, phones and tablets in landscape (portrait swaps the sides).
struct MonkeyFrame {
  int width;
  int height;
};
inline constexpr MonkeyFrame kMonkeyFrames[] = {{1920, 1080}, {2340, 1080}, {1280, 720}, {2048, 1536},
                                                {1024, 768},  {2732, 2048}, {1280, 800}};
// The frame a run of the seed starts in, chosen by a generator of its own so the start is part of the replay.
MonkeyFrame monkeyStartFrame(uint32_t seed);

class Monkey {
 public:
  // Frames between two events at most, when the monkey pauses to let the game go on.
  static constexpr int kLongWaitFrames = 240;
  static constexpr int kMaxBackgroundFrames = 300;
  static constexpr size_t kEventsRemembered = 8;
  // How often a back press at the table becomes another touch, and a new game's confirmation is left out of
  // the targets while a game is saved.
  static constexpr int kStayInGamePercent = 90;

  Monkey(HeadlessDesktopHost& host, uint32_t seed);

  // Before each frame: the events due now, each followed by a check; false once a check failed.
  bool beforeFrame();
  // After each frame: the check of what the frame did; false once it failed.
  bool afterFrame();
  // Hands the app over: the fingers lift and an app in the background comes back.
  void stop();

  // "frame <n>, event <e> (<what>): <rule broken>" and the events before it, once a check failed; else empty.
  const std::string& getFailure() const { return failure_; }
  uint64_t getEventCount() const { return events_; }
  // The events by kind, the screens and dialogs seen, rounds confirmed and games finished.
  std::string summary() const;
  // A digest of every event with its frame and of the game at the end: equal digests for equal runs.
  uint64_t digest() const;

 private:
  enum class Kind {
    TapTarget,
    TapAnywhere,
    DragTargets,
    DragAnywhere,
    TwoFingers,
    BackKey,
    Rotate,
    Resize,
    Language,
    Background,
    Wait
  };
  struct TouchStep {
    uint64_t frame;
    engine::TouchPhase phase;
    int id;
    engine::Vec2 pixels;
  };

  uint32_t below(uint32_t bound);
  bool chance(int percent) { return below(100) < static_cast<uint32_t>(percent); }
  Kind chooseKind();
  void act(Kind kind);
  // Adds the steps of one finger from a to b over some frames, beginning at the frame given.
  void planStroke(int id, engine::Vec2 from, engine::Vec2 to, uint64_t start, int moves);
  bool dispatch(const TouchStep& step);
  void cancelFingers();
  void resize(int width, int height, const std::string& what);
  void switchLanguage();
  // Frame pixels: on a random live target (a point inside it), or anywhere in the frame.
  bool pickTarget(engine::Vec2& pixels, std::string& what);
  engine::Vec2 anywhere();
  bool isQuitPoint(engine::Vec2 pixels, bool began) const;
  bool check(bool afterFrame, const std::string& what);
  void note(const std::string& what);
  void lookAround();

  HeadlessDesktopHost& host_;
  uint32_t seed_;
  std::mt19937 rng_;
  AppInvariants invariants_;
  std::deque<TouchStep> steps_;
  std::set<int> fingersDown_;
  uint64_t nextEventFrame_ = 0;
  uint64_t foregroundAt_ = 0;
  bool inBackground_ = false;
  uint64_t events_ = 0;
  uint64_t digest_ = 14695981039346656037ull;
  std::deque<std::string> recent_;
  std::string failure_;
  std::map<std::string, uint64_t> kinds_;
  std::set<std::string> screens_;
  int lastRound_ = -1;
  int lastEndWe_ = 0;
  int lastEndThem_ = 0;
  uint64_t roundsConfirmed_ = 0;
  uint64_t gamesFinished_ = 0;
  uint64_t quitsHeldBack_ = 0;
};

}  // namespace desktop
