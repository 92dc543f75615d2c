// The app event queue and its drain into the layer registry.
#include "platform/AppEventQueue.h"

#include <deque>

#include "ui/Layer1.h"

namespace {

std::deque<AppEvent>& appEvents() {
  static std::deque<AppEvent> events;
  return events;
}

}  // namespace

void AppEventQueue::push(int32_t type, int32_t value1, int32_t value2) {
  appEvents().push_back(AppEvent{type, value1, value2});
}

void AppEventQueue::drain() {
  drain([](int32_t value1, int32_t value2) { Layer1::procLayers(static_cast<ProcLayerType>(value1), value2); });
}

void AppEventQueue::drain(const Deliver& deliver) {
  std::deque<AppEvent>& events = appEvents();
  while (!events.empty()) {
    // Off the queue before delivery: a layer that drains again from inside the broadcast must not hear
    // the same event twice.
    const AppEvent event = events.front();
    events.pop_front();
    if (event.type == EVENT_PROC_LAYERS && deliver) deliver(event.value1, event.value2);
  }
}

size_t AppEventQueue::size() { return appEvents().size(); }

void AppEventQueue::clear() { appEvents().clear(); }
