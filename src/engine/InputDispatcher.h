#pragma once
// Touches and keys delivered to listeners, front-most node first, with claims and swallowing.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/EngineFwd.h"
#include "engine/RefCounted.h"
#include "engine/Types.h"

namespace engine {

// Back reaches the engine's keyboard listeners; the rest are the desktop's navigation keys, which its host
// handles itself (Character carries a printable key's lower-case ASCII symbol in KeyStroke).
enum class KeyCode { Unknown, Back, Tab, Left, Right, Up, Down, Enter, Space, F11, Character };
// Held: the finger has stayed down, without moving, for InputDispatcher::kHoldSeconds (a long press); a host
// may also send it at once for a press that means the same (the desktop's right click). A touch is held at
// most once, and still ends or is cancelled afterwards.
enum class TouchPhase { Began, Moved, Ended, Cancelled, Held };

// One finger, in world points.
class Touch {
 public:
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }

  // Host side.
  Touch(int id, Vec2 start) : id_(id), location_(start), previous_(start), start_(start) {}
  void moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
};

class Event {
 public:
  enum class Type { Touch, Keyboard };
  explicit Event(Type type) : type_(type) {}
  Type getType() const { return type_; }
  // The node of the listener being called, null for fixed-priority listeners.
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Type type_;
  Node* currentTarget_ = nullptr;
};

class Listener : public RefCounted {
 public:
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // The node it is tied to, null for fixed priority or when not registered.
  Node* getNode() const { return node_; }
  bool isRegistered() const { return registered_; }

 protected:
  Listener();
  ~Listener() override;

 private:
  friend class InputDispatcher;

  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  uint64_t order_ = 0;  // addition order, for ties
  bool enabled_ = true;
  bool registered_ = false;
};

class TouchListener : public Listener {
 public:
  static TouchListener* create();
  // Off by default: a claimed began still reaches the listeners behind.
  void setSwallowing(bool swallowing) { swallowing_ = swallowing; }
  bool isSwallowing() const { return swallowing_; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  std::function<void(Touch*, Event*)> onTouchHeld;

 protected:
  TouchListener();

 private:
  bool swallowing_ = false;
};

class KeyboardListener : public Listener {
 public:
  static KeyboardListener* create();

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

 protected:
  KeyboardListener();
};

class InputDispatcher {
 public:
  // A long press: this long down, never further than kHoldSlop world points from where it began.
  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kHoldSlop = 12;

  InputDispatcher();
  ~InputDispatcher();
  InputDispatcher(const InputDispatcher&) = delete;
  InputDispatcher& operator=(const InputDispatcher&) = delete;

  // Retains the listener; it takes part only while the node runs. Not for a listener already added.
  void addListener(Listener* listener, Node* node);
  // Negative priorities come before every node listener, positive ones after; 0 is reserved for nodes.
  void addListener(Listener* listener, int fixedPriority);
  // Safe during a dispatch: the listener gets nothing more.
  void removeListener(Listener* listener);
  void removeListenersFor(Node* node);
  size_t getListenerCount() const { return listeners_.size(); }

  // Host side: world points, delivered at once.
  void dispatchTouch(TouchPhase phase, int id, Vec2 world);
  void dispatchKey(KeyCode key, bool pressed);
  // Once a frame (the director calls it, paused or not): the touches down long enough become held.
  void advance(float dt);
  // Forgets every listener and touch (shutdown).
  void reset();

 private:
  struct Claim {
    RefPtr<TouchListener> listener;
    uint64_t nodeEntry = 0;  // the node's enter count when it claimed; a later entry means it left meanwhile
  };
  struct TouchState {
    Touch touch;
    std::vector<Claim> claimers;
    float downSeconds = 0;
    bool holdSettled = false;  // held already, or moved too far to be
  };

  void add(Listener* listener);
  // Listeners in delivery order, retained, taken once per event so additions join from the next one.
  std::vector<RefPtr<Listener>> ordered() const;
  void deliverToClaimers(TouchPhase phase, int id);
  static bool isLive(const Listener* listener);

  std::vector<Listener*> listeners_;  // retained, in addition order
  std::map<int, TouchState> touches_;
  uint64_t nextOrder_ = 1;
};

}  // namespace engine
