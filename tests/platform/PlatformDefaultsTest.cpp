// Without a Java VM (a desktop or test build) every outgoing call answers its neutral default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "platform/PlatformCalls.h"

namespace {

// Checks what the platform calls give back when no Java VM is set: queries return fixed defaults,
// and analytics events still reach an observer installed in the process. The VM pointer is
// asserted first, because the expected values hold only without one.
TEST(PlatformCallsWithoutVm, QueriesAnswerTheirDefaults) {
  ASSERT_EQ(engine::Application::getJavaVM(), nullptr);
  EXPECT_EQ(systemGetVersion(), "");
  EXPECT_EQ(systemGetVersionCode(), 0);
  EXPECT_EQ(systemGetVisibleFrameHeight(), -1);
  EXPECT_EQ(getSdPath(), "");
  EXPECT_EQ(systemTagManagerGetLong("interstitialRound"), 0);
  EXPECT_EQ(systemGetBannerAdHeightPercent(), 0.0f);
  EXPECT_FALSE(systemCanShowInterstitial());
  EXPECT_FALSE(systemConsentNeed());
  EXPECT_FALSE(systemConsentFormCanShow());
  EXPECT_EQ(systemGetNetworkState(), -1);
}

TEST(PlatformCallsWithoutVm, OldSaveIsNullWithZeroLength) {
  // Starts non-zero, so the 0 checked below proves that the call wrote the length.
  int length = 11;
  EXPECT_EQ(systemGetOldSave(length, "/tmp/"), nullptr);
  EXPECT_EQ(length, 0);
}

TEST(PlatformCallsWithoutVm, AnalyticsReachOnlyTheObserver) {
  std::vector<std::string> seen;
  setLogEventObserver([&seen](const std::string& name, const std::string& text1, const std::string& text2, int number) {
    seen.push_back(name + "|" + text1 + "|" + text2 + "|" + std::to_string(number));
  });
  // The integer arrives as the second text, "-7", while the number stays 0.
  systemLogEvent("MultiplayerWin", "rating", -7);
  systemLogEvent("ErrorSave", "scores.bin", "rename");
  systemLogEvent("DialogShow");
  // The lambda holds seen by reference, so it is removed while seen still lives.
  setLogEventObserver(nullptr);
  systemLogEvent("Unseen");
  EXPECT_EQ(seen, (std::vector<std::string>{"MultiplayerWin|rating|-7|0", "ErrorSave|scores.bin|rename|0",
                                            "DialogShow|||0"}));
}

}  // namespace
