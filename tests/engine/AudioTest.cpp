/*
 * Drives the audio singleton through its public calls and checks what reaches a recording backend:
 * ids, resolved paths, volume, pitch, pan and the order of requests. The fixture writes two small
 * sound files, points the file lookup at them and installs its own backend object. A name given to
 * playEffect is thus resolved to a full path before it shows up in a record. Several tests expect
 * ids to start at 1, so they depend on the shutdown after each test to reset the counter.
 */
#include "engine/Audio.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/backend/null/NullAudioBackend.h"
#include "support/TempFiles.h"

using engine::AudioCall;
using engine::NullAudioBackend;

namespace {

// Two sound files under a temporary root and a recording backend installed.
class Audio : public testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    ASSERT_FALSE(root_.empty());
    std::filesystem::create_directories(root_ + "/sounds");
    // Four bytes are enough: the tests need names that resolve to an existing file and never look
    // at sound data.
    std::ofstream(root_ + "/sounds/click.ogg") << "OggS";
    std::ofstream(root_ + "/sounds/sound_a.ogg") << "OggS";
    engine::Files::getInstance()->setResourceRoot(root_);
    engine::Files::getInstance()->setNotifyMissingFiles(false);
    audio()->setBackend(&backend_);
  }
  // Runs before the fixture's members are destroyed, so the engine shuts down while backend_,
  // which it knows by address, still exists.
  void TearDown() override { engine::Director::getInstance()->shutdown(); }

  static engine::Audio* audio() { return engine::Audio::getInstance(); }
  std::string path(const std::string& name) const { return root_ + "/" + name; }

  testsupport::TempDir dir_{"audio-test"};
  std::string root_;
  NullAudioBackend backend_;
};

TEST_F(Audio, IdsArePositiveAndDistinct) {
  EXPECT_EQ(audio()->playEffect("sounds/click.ogg"), 1u);
  EXPECT_EQ(audio()->playEffect("sounds/sound_a.ogg"), 2u);
  EXPECT_EQ(audio()->playEffect("sounds/click.ogg"), 3u);
  const auto plays = backend_.getPlays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].id, 1u);
  EXPECT_EQ(plays[1].id, 2u);
  EXPECT_EQ(plays[1].path, path("sounds/sound_a.ogg"));
  EXPECT_EQ(plays[2].id, 3u);
}

TEST_F(Audio, MissingFilePlaysNothingAndTakesNoId) {
  EXPECT_EQ(audio()->playEffect("sounds/none.ogg"), 0u);
  // Preloading a missing file must be as silent as playing one: the call list checked next covers
  // both.
  audio()->preloadEffect("sounds/none.ogg");
  EXPECT_TRUE(backend_.getCalls().empty());
  // The failed play used up no number, so the first real one still gets 1.
  EXPECT_EQ(audio()->playEffect("sounds/click.ogg"), 1u);
}

struct VolumeCase {
  const char* name;
  float effectsVolume;
  float gain;
  // The volume is clamped to 0..1 first, then multiplied by the gain, and the product is clamped
  // again. So 0.9 * 2.0 = 1.8 becomes 1, and a volume of 3 with gain 0.5 gives 1 * 0.5 = 0.5;
  // without the first clamp it would be 1.5, cut to 1.
  float expected;
};

const VolumeCase kVolumeCases[] = {
    {"FullVolume", 1.0f, 1.0f, 1.0f},
    {"GainScales", 1.0f, 0.8f, 0.8f},
    {"VolumeScales", 0.5f, 1.0f, 0.5f},
    {"Product", 0.5f, 0.8f, 0.4f},
    {"GainAboveOneClamped", 0.9f, 2.0f, 1.0f},
    {"NegativeGainClamped", 1.0f, -1.0f, 0.0f},
    {"VolumeAboveOneClampedFirst", 3.0f, 0.5f, 0.5f},
    {"Muted", 0.0f, 1.0f, 0.0f},
};

class AudioVolume : public Audio, public testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolume, BackendGetsGainTimesEffectsVolume) {
  audio()->setEffectsVolume(GetParam().effectsVolume);
  audio()->playEffect("sounds/sound_a.ogg", false, 1, 0, GetParam().gain);
  const auto plays = backend_.getPlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioVolume, testing::ValuesIn(kVolumeCases), testsupport::ParamName());

TEST_F(Audio, PlayRecordsLoopPitchAndClampedPan) {
  audio()->playEffect("sounds/click.ogg", true, 1.5f, -0.25f);
  // A pan of 4 lies outside the range and arrives as 1, while the -0.25 above passes unchanged.
  audio()->playEffect("sounds/click.ogg", false, 1, 4.0f);
  const auto plays = backend_.getPlays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
  EXPECT_FLOAT_EQ(plays[0].pan, -0.25f);
  EXPECT_FALSE(plays[1].loop);
  EXPECT_FLOAT_EQ(plays[1].pan, 1.0f);
}

TEST_F(Audio, RequestsRecordedInOrder) {
  audio()->preloadEffect("sounds/click.ogg");
  audio()->playEffect("sounds/click.ogg");
  audio()->stopAllEffects();
  audio()->pauseMusic();
  EXPECT_TRUE(audio()->isMusicPaused());
  audio()->resumeMusic();
  EXPECT_FALSE(audio()->isMusicPaused());
  const auto& calls = backend_.getCalls();
  // The two isMusicPaused queries leave no record, so only the five requests count.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, AudioCall::Kind::Preload);
  EXPECT_EQ(calls[0].path, path("sounds/click.ogg"));
  EXPECT_EQ(calls[1].kind, AudioCall::Kind::Play);
  EXPECT_EQ(calls[2].kind, AudioCall::Kind::StopAll);
  EXPECT_EQ(calls[3].kind, AudioCall::Kind::PauseMusic);
  EXPECT_EQ(calls[4].kind, AudioCall::Kind::ResumeMusic);
  backend_.clearCalls();
  EXPECT_TRUE(backend_.getCalls().empty());
}

TEST_F(Audio, NamesResolveThroughSearchPaths) {
  std::filesystem::create_directories(root_ + "/extra/sounds");
  std::ofstream(root_ + "/extra/sounds/click.ogg") << "OggS";
  // The search path is relative to the resource root and is tried before the root itself, which
  // also holds a sounds/click.ogg.
  engine::Files::getInstance()->setSearchPaths({"extra"});
  audio()->playEffect("sounds/click.ogg");
  ASSERT_EQ(backend_.getPlays().size(), 1u);
  EXPECT_EQ(backend_.getPlays()[0].path, path("extra/sounds/click.ogg"));
}

TEST_F(Audio, IdsContinueAcrossBackends) {
  EXPECT_EQ(audio()->playEffect("sounds/click.ogg"), 1u);
  // Null does not leave the audio object without a backend: another one takes over, and the play
  // sent to it still uses up id 2.
  audio()->setBackend(nullptr);
  EXPECT_NE(audio()->getBackend(), &backend_);
  ASSERT_NE(audio()->getBackend(), nullptr);
  EXPECT_EQ(audio()->playEffect("sounds/click.ogg"), 2u);
  audio()->setBackend(&backend_);
  EXPECT_EQ(audio()->playEffect("sounds/click.ogg"), 3u);
  // Only plays 1 and 3 reached this backend.
  EXPECT_EQ(backend_.getPlays().size(), 2u);
}

TEST_F(Audio, VolumesClampedAndResetByDestroy) {
  audio()->setMusicVolume(1.7f);
  EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 1.0f);
  audio()->setEffectsVolume(-0.3f);
  EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
  // Uses up id 1, so that getting 1 again at the end proves that the counter was reset along with
  // the volumes.
  audio()->playEffect("sounds/click.ogg");
  engine::Audio::destroyInstance();
  EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 1.0f);
  EXPECT_FALSE(audio()->isMusicPaused());
  EXPECT_EQ(audio()->playEffect("sounds/click.ogg"), 1u);
}

}  // namespace
