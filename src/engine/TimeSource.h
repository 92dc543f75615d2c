#pragma once
// The clocks and sleep the engine and the core read, replaceable so tests run at full speed.
#include <cstdint>

namespace engine {

// Seconds by which a time may fall short of a deadline and still count as reaching it: frame times are floats, so
// a timer, an action, a scroll or a host run of many frames would otherwise end a frame late.
inline constexpr double kTimeTolerance = 1e-6;

// Wall clock (milliseconds since the epoch), monotonic clock (nanoseconds) and sleep.
class TimeSource {
 public:
  virtual ~TimeSource();
  virtual int64_t wallMillis() = 0;
  virtual int64_t monotonicNanos() = 0;
  virtual void sleepMillis(int64_t millis) = 0;
};

// The installed source, else the real clocks.
TimeSource& timeSource();
// Installs a source the caller owns; null restores the real clocks, as does destroying the source.
void setTimeSource(TimeSource* source);

// Time that moves only when told: advance() and sleepMillis() move both clocks and return at once.
// The monotonic clock starts at 0.
class VirtualClock : public TimeSource {
 public:
  explicit VirtualClock(int64_t wall = 1704067200000);  // 2024-01-01 00:00 UTC

  // Seconds are summed in double and read back rounded to whole nanoseconds, so many small steps
  // (60 × 1/60 s) land on exact totals.
  void advance(double seconds);
  double getElapsedSeconds() const { return elapsedSeconds_; }

  int64_t wallMillis() override;
  int64_t monotonicNanos() override;
  void sleepMillis(int64_t millis) override;

 private:
  int64_t startWallMillis_;
  double elapsedSeconds_ = 0;
};

}  // namespace engine
