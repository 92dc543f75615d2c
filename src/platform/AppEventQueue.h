#pragma once
// The app event queue: platform callbacks leave events here and the layers' per-frame step drains them,
// so screens hear of platform events at a known point of the frame. Engine thread only.
#include <cstddef>
#include <cstdint>
#include <functional>

enum EventType : int32_t {
  // A layer message: the first value is a ProcLayerType, the second its argument.
  EVENT_PROC_LAYERS = 0,
};

struct AppEvent {
  int32_t type;
  int32_t value1;
  int32_t value2;
};

class AppEventQueue {
 public:
  // Receives the two values of every layer-message event.
  using Deliver = std::function<void(int32_t value1, int32_t value2)>;

  static void push(int32_t type, int32_t value1, int32_t value2);
  // First in, first out, through Layer1::procLayers; events queued meanwhile are handled in the same drain.
  // Kinds other than EVENT_PROC_LAYERS leave the queue unheard.
  static void drain();
  // The same drain with another receiver.
  static void drain(const Deliver& deliver);
  static size_t size();
  static void clear();
};
