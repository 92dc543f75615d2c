// The hand-over of a size change from the screen-size hook to the engine thread, as a transcript of steps:
// "request L" or "request P" (the hook, landscape or portrait), "applied N" (the engine thread has applied the
// change with ticket N), "settle L" or "settle P" (a rotation applied without a ticket, or the launch), "resize L" or
// "resize P" (the hook of a window that is laid out on every size change).
#include "app/PendingOrientation.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Each step's line: what the hook got (a ticket, or "ignored"), then whether a change waits and the orientation
// the screens are heading to.
std::string run(const std::string& script) {
  PendingOrientation pending;
  std::istringstream steps(script);
  std::string transcript;
  std::string operation;
  std::string argument;
  while (steps >> operation >> argument) {
    std::string line = operation + " " + argument + ":";
    if (operation == "request" || operation == "resize") {
      const uint32_t ticket = pending.request(argument == "L", operation == "resize");
      line += ticket == 0 ? " ignored" : " ticket " + std::to_string(ticket);
    } else if (operation == "applied") {
      pending.applied(static_cast<uint32_t>(std::stoul(argument)));
    } else if (operation == "settle") {
      pending.settle(argument == "L");
    } else {
      ADD_FAILURE() << "unknown step " << operation;
    }
    line += pending.isWaiting() ? " waiting" : " idle";
    line += pending.isHeadingLandscape() ? " L\n" : " P\n";
    transcript += line;
  }
  return transcript;
}

struct HandOverCase {
  const char* name;
  const char* script;
  const char* transcript;
};

const HandOverCase kHandOverCases[] = {
    {"SameOrientationIsIgnored", "settle P request P", "settle P: idle P\nrequest P: ignored idle P\n"},
    {"NewOrientationIsQueuedAndApplied", "settle P request L applied 1 request L",
     "settle P: idle P\nrequest L: ticket 1 waiting L\napplied 1: idle L\nrequest L: ignored idle L\n"},
    // Two changes before the frame: the second replaces the first, even when it keeps the orientation.
    {"ASecondChangeWhileWaitingReplacesTheFirst", "settle P request L request L applied 2",
     "settle P: idle P\nrequest L: ticket 1 waiting L\nrequest L: ticket 2 waiting L\napplied 2: idle L\n"},
    {"TurningBackWhileWaitingIsQueued", "settle P request L request P applied 2",
     "settle P: idle P\nrequest L: ticket 1 waiting L\nrequest P: ticket 2 waiting P\napplied 2: idle P\n"},
    // The engine thread is applying ticket 1 (the screens are not turned yet) when the device turns back: the
    // turn back is queued, and finishing ticket 1 leaves it waiting.
    {"TurningBackWhileAChangeIsAppliedIsNotLost", "settle P request L request P applied 1 applied 2",
     "settle P: idle P\nrequest L: ticket 1 waiting L\nrequest P: ticket 2 waiting P\napplied 1: waiting P\n"
     "applied 2: idle P\n"},
    {"ARotationAppliedMeanwhileDoesNotOverrideTheWaitingChange", "settle L request P settle L applied 1",
     "settle L: idle L\nrequest P: ticket 1 waiting P\nsettle L: waiting P\napplied 1: idle P\n"},
    {"ARotationAppliedDirectlyIsTheNewStart", "settle L settle P request L",
     "settle L: idle L\nsettle P: idle P\nrequest L: ticket 1 waiting L\n"},
    {"AWindowKeepingItsOrientationIsQueued", "settle P resize P applied 1 resize L applied 2",
     "settle P: idle P\nresize P: ticket 1 waiting P\napplied 1: idle P\nresize L: ticket 2 waiting L\n"
     "applied 2: idle L\n"},
    {"AStaleTicketChangesNothing", "settle P request L applied 7",
     "settle P: idle P\nrequest L: ticket 1 waiting L\napplied 7: waiting L\n"},
};

class PendingOrientationHandOver : public testing::TestWithParam<HandOverCase> {};

TEST_P(PendingOrientationHandOver, MatchesTranscript) { EXPECT_EQ(run(GetParam().script), GetParam().transcript); }

INSTANTIATE_TEST_SUITE_P(ScreenMetrics, PendingOrientationHandOver, testing::ValuesIn(kHandOverCases),
                         testsupport::ParamName());

}  // namespace
