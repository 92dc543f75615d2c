#include "desktop/FrameLoop.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include "desktop/Host.h"
#include "desktop/RobotUser.h"
#include "desktop/TreeDumpFile.h"
#include "engine/Director.h"

namespace desktop {

namespace {

double threadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

FrameLoop::FrameLoop(Host& host, std::optional<uint64_t> frameLimit) : host_(host), frameLimit_(frameLimit) {}

FrameLoop::Stop FrameLoop::run() {
  engine::Director* director = engine::Director::getInstance();
  for (;;) {
    if (stopRequested_ && stopRequested_()) return Stop::StopRequested;
    if (frameLimit_ && director->getFrameCount() >= *frameLimit_) return Stop::FrameLimit;
    if (robot_ != nullptr) {
      const RobotUser::Status status = robot_->beforeFrame();
      if (status == RobotUser::Status::Failed) return Stop::RobotFailed;
      if (status == RobotUser::Status::Done) return Stop::RobotDone;
    }
    const double before = measuring_ ? threadCpuMicros() : 0;
    const bool goesOn = host_.runFrame();
    if (measuring_) frameCpuMicros_.push_back(threadCpuMicros() - before);
    // A failed write is remembered by the dump and reported when the run ends.
    if (dump_ != nullptr) dump_->afterFrame();
    if (!goesOn) return Stop::EngineEnded;
  }
}

std::string FrameLoop::frameStats() const {
  std::vector<double> sorted = frameCpuMicros_;
  std::sort(sorted.begin(), sorted.end());
  // The nearest-rank percentile: the smallest value with at least that share of the frames at or below it.
  auto rank = [&sorted](double share) {
    if (sorted.empty()) return 0.0;
    const auto index = static_cast<size_t>(std::max(0.0, share * static_cast<double>(sorted.size()) - 1e-9));
    return sorted[std::min(index, sorted.size() - 1)] / 1000;
  };
  char text[160];
  std::snprintf(text, sizeof text,
                "%zu frames; CPU per frame: median %.3f ms, 95th percentile %.3f ms, maximum %.3f ms", sorted.size(),
                rank(0.5), rank(0.95), sorted.empty() ? 0.0 : sorted.back() / 1000);
  return text;
}

}  // namespace desktop
