#pragma once
// The frames of a run, until it stops: the frame limit, a stop request (Ctrl-C, SIGTERM), the robot's plan
// ending or failing, or the engine ending. The robot acts between frames; the tree dump follows each frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class Host;
class RobotUser;
class TreeDumpFile;

// "<n> frames; CPU per frame: median <a> ms, 95th percentile <b> ms, maximum <c> ms" for frame times in
// microseconds; the percentiles are nearest-rank (the smallest time with that share of the frames at or below).
std::string describeFrameTimes(std::vector<double> micros);

class FrameLoop {
 public:
  enum class Stop { FrameLimit, StopRequested, RobotDone, RobotFailed, EngineEnded };

  // Without a limit the frames go on until something else stops them.
  FrameLoop(Host& host, std::optional<uint64_t> frameLimit);

  // Each is optional and not owned.
  void setRobot(RobotUser* robot) { robot_ = robot; }
  void setTreeDump(TreeDumpFile* dump) { dump_ = dump; }
  // Runs before each frame, after the robot: the platform part delivers what it queued for the engine thread.
  void setBetweenFrames(std::function<void()> work) { betweenFrames_ = std::move(work); }
  // Asked before each frame; true stops the run there.
  void setStopRequest(std::function<bool()> requested) { stopRequested_ = std::move(requested); }

  // The limit counts the director's frames, so frames run before the loop count too.
  Stop run();

  // Keeps the CPU time of every frame the loop runs, for frameStats.
  void setMeasuring(bool measuring) { measuring_ = measuring; }
  // The figures of the frames measured so far, as describeFrameTimes gives them.
  std::string frameStats() const { return describeFrameTimes(frameCpuMicros_); }
  // The same for the frames that drew (an idle frame draws nothing and costs next to nothing).
  std::string drawnFrameStats() const { return describeFrameTimes(drawnFrameCpuMicros_); }

 private:
  Host& host_;
  std::optional<uint64_t> frameLimit_;
  RobotUser* robot_ = nullptr;
  TreeDumpFile* dump_ = nullptr;
  std::function<bool()> stopRequested_;
  std::function<void()> betweenFrames_;
  bool measuring_ = false;
  // Microseconds of the thread's CPU time, one per frame run.
  std::vector<double> frameCpuMicros_;
  std::vector<double> drawnFrameCpuMicros_;
};

}  // namespace desktop
