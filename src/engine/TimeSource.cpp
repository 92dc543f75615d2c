#include "engine/TimeSource.h"

#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

namespace {

class RealTimeSource : public TimeSource {
 public:
  int64_t wallMillis() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  int64_t monotonicNanos() override {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void sleepMillis(int64_t millis) override {
    if (millis > 0) std::this_thread::sleep_for(std::chrono::milliseconds(millis));
  }
};

RealTimeSource& realTimeSource() {
  static RealTimeSource source;
  return source;
}

// Atomic because hosts may read the clocks from another thread (a device's size-change callback).
std::atomic<TimeSource*> installedSource{nullptr};

}  // namespace

TimeSource::~TimeSource() {
  // A source destroyed while installed must not leave the engine reading a dead object.
  TimeSource* self = this;
  installedSource.compare_exchange_strong(self, nullptr);
}

TimeSource& timeSource() {
  TimeSource* source = installedSource.load();
  return source != nullptr ? *source : realTimeSource();
}

void setTimeSource(TimeSource* source) { installedSource.store(source); }

VirtualClock::VirtualClock(int64_t wall) : startWallMillis_(wall) {}

void VirtualClock::advance(double seconds) {
  assert(seconds >= 0 && "VirtualClock::advance(): time cannot run backwards");
  if (seconds > 0) elapsedSeconds_ += seconds;
}

int64_t VirtualClock::monotonicNanos() { return std::llround(elapsedSeconds_ * 1e9); }

int64_t VirtualClock::wallMillis() {
  // Whole milliseconds that have passed: floor of the rounded nanoseconds.
  return startWallMillis_ + monotonicNanos() / 1000000;
}

void VirtualClock::sleepMillis(int64_t millis) {
  if (millis > 0) advance(static_cast<double>(millis) / 1000.0);
}

}  // namespace engine
