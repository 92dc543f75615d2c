#pragma once
// Play by keyboard: a focus over the nodes of the running screen a person could press (buttons, the bid
// panel's arrows, the playable cards, dialog buttons), moved in screen order by Tab and the arrows and
// pressed by Enter or Space with a touch at the node, through the host's touch path as a finger would. At the
// bid panel the digits and the rank letters set the bid with presses of its arrows. The ring follows nodes
// that move, and when its node goes it moves to the nearest like it; a pointer's touch hides it until the
// next key.
#include <optional>
#include <vector>

#include "engine/RefCounted.h"
#include "engine/Types.h"
#include "engine/backend/WindowBackend.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

namespace desktop {

class FocusRing;
class Host;

// A node the keyboard can reach: its world box and the world point where a touch reaches it.
struct Focusable {
  engine::MenuItem* item = nullptr;
  engine::Rect box;
  engine::Vec2 pressPoint;
  // Its row in screen order, 0 the top one.
  int row = 0;
};

// The nodes under root a touch could press, in screen order: rows from the top, each from the left. A node
// whose centre another one covers is pressed at the middle of its longest uncovered stretch; a node covered
// all along, or outside the visible area, is left out.
std::vector<Focusable> focusablesOf(engine::Node* root, engine::Size visible);

// The bid a key sets at the bid panel: '0'-'9', then 't', 'j', 'q', 'k' for 10 to 13 (the ranks); else none.
std::optional<int> bidForKey(char symbol);

class KeyboardFocus {
 public:
  // Not the pointer's finger (0), so a key's press never ends a drag of the mouse.
  static constexpr int kTouchId = 1;

  explicit KeyboardFocus(Host& host);
  ~KeyboardFocus();
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;

  // Tab, Shift+Tab, the arrows, Enter, Space and the bid keys; false for a key it leaves to others.
  bool handleKey(const engine::KeyStroke& stroke);
  // A touch of the pointer: the ring hides until the next key.
  void pointerUsed();
  // After each frame: the ring follows its node, finds another when it went, and the bid keys' presses go on.
  void afterFrame();

  bool isShown() const { return shown_; }
  // The focused node; null when the screen has none.
  engine::MenuItem* getTarget() const { return target_.get(); }
  FocusRing* getRing() const { return ring_.get(); }

 private:
  enum class Move { Next, Previous, RowUp, RowDown };

  // The running scene's focusables, with the target kept or replaced; the target's index, or -1.
  int refresh(std::vector<Focusable>& all);
  void move(Move move);
  void focusOn(const Focusable& focusable);
  void placeRing(const Focusable* focusable);
  void pressAt(engine::Vec2 world, bool began);
  void stepBid();

  Host& host_;
  engine::RefPtr<engine::MenuItem> target_;
  engine::RefPtr<FocusRing> ring_;
  bool shown_ = false;
  // The target stands in for one that went; lastPlace_ and lastTag_ still describe the one the person chose.
  bool adopted_ = false;
  // Where the target last was, in shares of the visible area, and its tag: what its replacement is chosen by.
  engine::Vec2 lastPlace_;
  int lastTag_ = -1;
  // The key whose press is down, and where it touched.
  engine::KeyCode pressingKey_ = engine::KeyCode::Unknown;
  engine::Vec2 pressingPoint_;
  // The bid the keys asked for, reached one arrow press at a time; the presses made so far.
  std::optional<int> wantedBid_;
  int bidPresses_ = 0;
  // Enter came while the bid was still being stepped: the confirm is pressed once it is reached.
  bool confirmAfterBid_ = false;
};

}  // namespace desktop
