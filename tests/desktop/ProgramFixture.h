#pragma once
// A test that runs the built program: each run's output kept in files of the test's own folder, and the
// test's data folder passed unless the run names its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempFolder.h"

namespace desktoptest {

struct ProgramResult {
  int exitCode = ProgramRun::kNoExit;
  std::string out;
  std::string err;
};

class ProgramFixture : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.empty()); }

  // A whole run; "--data-dir" of this test is added unless the arguments name one or the environment decides.
  ProgramResult run(std::vector<std::string> args, const std::vector<std::string>& env = {}, bool withDataDir = true) {
    if (withDataDir && std::find(args.begin(), args.end(), "--data-dir") == args.end()) {
      args.push_back("--data-dir");
      args.push_back(dataDir_);
    }
    ProgramRun program(args, outputPrefix(), env);
    EXPECT_TRUE(program.started());
    ProgramResult result;
    result.exitCode = program.wait();
    result.out = program.out();
    result.err = program.err();
    return result;
  }
  std::string outputPrefix() { return folder_ + "/run" + std::to_string(++runs_); }
  std::string inData(const std::string& name) const { return dataDir_ + "/" + name; }

  const TempFolder temp_{"desktop-program"};
  const std::string folder_ = temp_.path();
  std::string dataDir_ = folder_ + "/data";
  int runs_ = 0;
};

}  // namespace desktoptest
