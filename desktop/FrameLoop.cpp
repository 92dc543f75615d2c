#include "desktop/FrameLoop.h"

#include "desktop/Host.h"
#include "desktop/RobotUser.h"
#include "desktop/TreeDumpFile.h"
#include "engine/Director.h"

namespace desktop {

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
    const bool goesOn = host_.runFrame();
    // A failed write is remembered by the dump and reported when the run ends.
    if (dump_ != nullptr) dump_->afterFrame();
    if (!goesOn) return Stop::EngineEnded;
  }
}

}  // namespace desktop
