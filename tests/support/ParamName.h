#pragma once
// Names each instance of a table-driven suite after its row's `name`, so a failure names the case.
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// A functor rather than a lambda at each INSTANTIATE_TEST_SUITE_P: GoogleTest's macro wraps the
// generator in a function whose parameter is already called `info`, which a lambda's would shadow.
struct ParamName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace testsupport
