// When a run's frames stop, and that the robot acts and the dump follows between them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "desktop/FrameLoop.h"
#include "desktop/RobotUser.h"
#include "desktop/TreeDumpFile.h"
#include "engine/Node.h"
#include "support/ParamName.h"
#include "support/desktop/StageFixture.h"

using desktop::FrameLoop;
using desktop::RobotUser;

namespace {

// One row of the table: what is attached to the loop, and how and at which frame the loop must
// then stop.
struct StopCase {
  const char* name;
  // Compared with the director's total count, not with the frames the loop itself runs: a limit of
  // 5 leaves four frames after the fixture's one, and a limit of 1 leaves none. Unset means no
  // limit.
  std::optional<uint64_t> limit;
  // Null: no robot.
  std::function<void(RobotUser&)> plan;
  // A stop is requested once this many frames have run; 0: never.
  uint64_t stopAfter;
  FrameLoop::Stop expected;
  // The director's count when the loop returns; the fixture has run one frame already.
  uint64_t frames;
};

const StopCase kStopCases[] = {
    {"FrameLimit", 5, nullptr, 0, FrameLoop::Stop::FrameLimit, 5},
    {"LimitAlreadyReached", 1, nullptr, 0, FrameLoop::Stop::FrameLimit, 1},
    {"RobotDone", 100, [](RobotUser& robot) { robot.waitFrames(3); }, 0, FrameLoop::Stop::RobotDone, 4},
    {"RobotFailed", 100,
     [](RobotUser& robot) {
       // The condition never holds, so the wait runs out after its 2 frames: begun at frame 1, it
       // fails at frame 3.
       robot.waitFor(
           "the impossible", [] { return false; }, 2);
     },
     0, FrameLoop::Stop::RobotFailed, 3},
    {"LimitBeforeTheRobotIsDone", 3, [](RobotUser& robot) { robot.waitFrames(10); }, 0, FrameLoop::Stop::FrameLimit, 3},
    {"StopRequestWithoutALimit", std::nullopt, nullptr, 6, FrameLoop::Stop::StopRequested, 6},
    {"StopRequestBeforeTheLimit", 10, [](RobotUser& robot) { robot.waitFrames(10); }, 2, FrameLoop::Stop::StopRequested,
     2},
    {"EngineEnded", std::nullopt,
     [](RobotUser& robot) {
       robot.waitFrames(2);
       // The wait before it ends at frame 3, and the expected count of 4 includes one more frame
       // after end(). The long wait that follows keeps the robot from being done first.
       robot.run("end", [] { engine::Director::getInstance()->end(); });
       robot.waitFrames(10);
     },
     0, FrameLoop::Stop::EngineEnded, 4},
};

// StageFixture is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class FrameLoopStops : public desktoptest::StageFixture, public testing::WithParamInterface<StopCase> {};

TEST_P(FrameLoopStops, WhenItShould) {
  const StopCase& c = GetParam();
  RobotUser robot(host_);
  FrameLoop loop(host_, c.limit);
  // The robot is attached only for a row with a plan, so the other rows show the loop stopping
  // with no robot at all.
  if (c.plan) {
    c.plan(robot);
    loop.setRobot(&robot);
  }
  // Not set for 0, because a frame count is always at least 0 and the request would hold from the
  // start.
  if (c.stopAfter > 0) loop.setStopRequest([&c] { return RobotUser::currentFrame() >= c.stopAfter; });
  EXPECT_EQ(loop.run(), c.expected) << robot.getFailure();
  EXPECT_EQ(director()->getFrameCount(), c.frames);
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, FrameLoopStops, testing::ValuesIn(kStopCases), testsupport::ParamName());

using FrameLoopDump = desktoptest::StageFixture;

// A dump is written only for a frame that changed the tree, so the number of writes counts the
// changes and not the frames.
TEST_F(FrameLoopDump, FollowsEveryFrameThatChangedTheTree) {
  const desktoptest::TempFolder folder("desktop-loop");
  ASSERT_FALSE(folder.path().empty());
  desktop::TreeDumpFile dump(folder / "tree.json");
  // A node that moves for the first three frames of the loop, then stays.
  engine::Node* mover = engine::Node::create();
  scene_->addChild(mover);
  mover->schedule(
      [mover](float) {
        // The position goes 0, 1, 2, 3 and then stays, although the callback keeps being called.
        if (mover->getPositionX() < 3) mover->setPositionX(mover->getPositionX() + 1);
      },
      "move");
  // From the fixture's frame 1 to the limit of 11 the loop runs ten frames: three move the node,
  // and the other seven must write nothing.
  FrameLoop loop(host_, 11);
  loop.setTreeDump(&dump);
  EXPECT_EQ(loop.run(), FrameLoop::Stop::FrameLimit);
  EXPECT_EQ(dump.getWriteCount(), 3u) << "one write per frame that moved the node, none after";
  EXPECT_FALSE(dump.hasFailed());
}

}  // namespace

// The times are given in microseconds and in no particular order, while the text shows
// milliseconds with three decimals: 1500 becomes 1.500.
struct FrameTimesCase {
  const char* name;
  std::vector<double> micros;
  const char* text;
};

// Nearest rank: of 20 frames the 10th is the median and the 19th the 95th percentile.
const FrameTimesCase kFrameTimes[] = {
    {"None", {}, "0 frames; CPU per frame: median 0.000 ms, 95th percentile 0.000 ms, maximum 0.000 ms"},
    {"One", {1500}, "1 frames; CPU per frame: median 1.500 ms, 95th percentile 1.500 ms, maximum 1.500 ms"},
    {"TwentyUnsorted",
     {20000, 1000, 19000, 2000, 18000, 3000, 17000, 4000, 16000, 5000,
      15000, 6000, 14000, 7000, 13000, 8000, 12000, 9000, 11000, 10000},
     "20 frames; CPU per frame: median 10.000 ms, 95th percentile 19.000 ms, maximum 20.000 ms"},
    {"OddCountMedianIsTheMiddle",
     {3000, 1000, 2000},
     "3 frames; CPU per frame: median 2.000 ms, 95th percentile 3.000 ms, maximum 3.000 ms"},
};

class FrameTimes : public testing::TestWithParam<FrameTimesCase> {};

// The rank is the share of the count, rounded up: of 3 frames the median is rank 2 (1.5 rounded
// up) and the 95th percentile rank 3 (2.85 rounded up), which is also the maximum. No frames at
// all must give zeros.
TEST_P(FrameTimes, AreDescribedByTheirNearestRanks) {
  EXPECT_EQ(desktop::describeFrameTimes(GetParam().micros), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, FrameTimes, testing::ValuesIn(kFrameTimes), testsupport::ParamName());

using FrameLoopBetweenFrames = desktoptest::StageFixture;

// Both callbacks add to one list with the frame count at that moment, so the list shows their
// order within a frame as well as how often each ran.
TEST_F(FrameLoopBetweenFrames, RunsOnceBeforeEveryFrameAndAfterTheRobot) {
  RobotUser robot(host_);
  std::vector<std::string> order;
  robot.waitFrames(1);
  robot.run("robot", [&order] { order.push_back("robot " + std::to_string(RobotUser::currentFrame())); });
  // Keeps the robot busy after its action; otherwise the loop could stop with RobotDone before it
  // reaches the limit.
  robot.waitFrames(2);
  FrameLoop loop(host_, 4);
  loop.setRobot(&robot);
  loop.setBetweenFrames([&order] { order.push_back("between " + std::to_string(RobotUser::currentFrame())); });
  EXPECT_EQ(loop.run(), FrameLoop::Stop::FrameLimit);
  // The fixture ran frame 1; the loop runs frames 2 to 4, each after one delivery.
  EXPECT_EQ(order, (std::vector<std::string>{"between 1", "robot 2", "between 2", "between 3"}));
}
