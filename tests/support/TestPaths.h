#pragma once
// Where the tests find the committed assets and their own fixtures.
#include <string>

namespace testsupport {

inline std::string assetsDir() { return SPADES_ASSETS_DIR; }
inline std::string fontsDir() { return std::string(SPADES_ASSETS_DIR) + "/fonts"; }
inline std::string testDataDir() { return SPADES_TEST_DATA_DIR; }

}  // namespace testsupport
