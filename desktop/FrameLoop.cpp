/*
 * Runs the engine frame by frame and answers why it stopped. All stop reasons but the engine's own
 * end are checked before a frame, so none cuts one short. Frame times are kept in the order they
 * ran; the percentiles sort a copy.
 */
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
  // Time the thread spends asleep or waiting does not count.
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
    // Tested before the robot, so a limit already reached, zero included, ends the run without
    // another robot step.
    if (frameLimit_ && director->getFrameCount() >= *frameLimit_) return Stop::FrameLimit;
    if (robot_ != nullptr) {
      const RobotUser::Status status = robot_->beforeFrame();
      if (status == RobotUser::Status::Failed) return Stop::RobotFailed;
      if (status == RobotUser::Status::Done) return Stop::RobotDone;
    }
    if (betweenFrames_) betweenFrames_();
    const double before = measuring_ ? threadCpuMicros() : 0;
    const uint64_t drawsBefore = director->getDrawCount();
    const bool goesOn = host_.runFrame();
    if (measuring_) {
      const double spent = threadCpuMicros() - before;
      frameCpuMicros_.push_back(spent);
      if (director->getDrawCount() != drawsBefore) drawnFrameCpuMicros_.push_back(spent);
    }
    // A failed write is remembered by the dump and reported when the run ends.
    if (dump_ != nullptr) dump_->afterFrame();
    // Acted on only here, so the engine's last frame is still measured and dumped.
    if (!goesOn) return Stop::EngineEnded;
  }
}

std::string describeFrameTimes(std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  auto rank = [&micros](int percent) {
    if (micros.empty()) return 0.0;
    // Adding 99 rounds up: of 10 frames, 95 percent gives 1049 / 100 = 10, the slowest, and 50
    // percent gives 599 / 100 = 5.
    const size_t count = (micros.size() * static_cast<size_t>(percent) + 99) / 100;
    return micros[std::max<size_t>(count, 1) - 1] / 1000;
  };
  char text[160];
  std::snprintf(text, sizeof text,
                "%zu frames; CPU per frame: median %.3f ms, 95th percentile %.3f ms, maximum %.3f ms", micros.size(),
                rank(50), rank(95), rank(100));
  return text;
}

}  // namespace desktop
