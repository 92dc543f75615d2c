/*
 * Drives the app's sound calls and reads the outcome from the null backend's call log instead of
 * listening for it. Each fixture test begins with a launched app, sounds switched on and an empty
 * log, so what the log holds afterwards comes from the test body. The path helper is tested by
 * itself, without launching an app.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/null/NullAudioBackend.h"
#include "support/core/AppFixture.h"

namespace {

class SoundEffects : public apptest::LaunchedApp {
 protected:
  void SetUp() override {
    LaunchedApp::SetUp();
    launch({1920, 1080});
    Profile::sounds = true;
    // The launch may log calls of its own, and they would upset the exact counts below.
    audio().clearCalls();
  }
  engine::NullAudioBackend& audio() { return host_->audio(); }
};

TEST_F(SoundEffects, PlaysOnceAtTheGivenGain) {
  const unsigned id = GameApp::playSoundId("sound_a", 0.8f);
  EXPECT_GT(id, 0u);
  const auto plays = audio().getPlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].id, id);
  EXPECT_NE(plays[0].path.find("sounds/sound_a.ogg"), std::string::npos);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
  EXPECT_FLOAT_EQ(plays[0].pan, 0.0f);
}

TEST_F(SoundEffects, PlaySoundIgnoresItsFloatAndUsesFullGain) {
  const unsigned first = GameApp::playSound("click", 0.1f);
  const unsigned second = GameApp::playSound("click", 0.5f);
  EXPECT_GT(first, 0u);
  // The id belongs to one play, not to the effect: the same name played twice gives two ids.
  EXPECT_NE(first, second);
  const auto plays = audio().getPlays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(plays[1].volume, 1.0f);
}

TEST_F(SoundEffects, SwitchOffNeitherPreloadsNorPlays) {
  Profile::sounds = false;
  GameApp::preloadEffect("click");
  // Id 0 means that nothing was played.
  EXPECT_EQ(GameApp::playSoundId("click", 1.0f), 0u);
  EXPECT_EQ(GameApp::playSound("sound_a"), 0u);
  // The whole log is read here, since getPlays() would not show a preload.
  EXPECT_TRUE(audio().getCalls().empty());
}

TEST_F(SoundEffects, PreloadsUnderTheSwitch) {
  GameApp::preloadEffect("click");
  ASSERT_EQ(audio().getCalls().size(), 1u);
  EXPECT_EQ(audio().getCalls()[0].kind, engine::AudioCall::Kind::Preload);
  EXPECT_NE(audio().getCalls()[0].path.find("sounds/click.ogg"), std::string::npos);
}

TEST_F(SoundEffects, MissingEffectPlaysNothing) {
  EXPECT_EQ(GameApp::playSoundId("no_such_sound", 1.0f), 0u);
  EXPECT_TRUE(audio().getPlays().empty());
}

TEST(SoundPath, FortyCharactersFitTheBufferFortyOneDoNot) {
  // A name of 40 characters gives a path of 7 + 40 + 4 = 51; one more character gives an empty
  // path, not a shortened one.
  const std::string forty(40, 'x');
  EXPECT_EQ(GameApp::soundPath(forty), "sounds/" + forty + ".ogg");
  EXPECT_EQ(GameApp::soundPath(forty + "y"), "");
  EXPECT_EQ(GameApp::soundPath("click"), "sounds/click.ogg");
}

TEST_F(SoundEffects, NameTooLongForTheBufferPlaysNothing) {
  EXPECT_EQ(GameApp::playSoundId(std::string(41, 'c'), 1.0f), 0u);
  GameApp::preloadEffect(std::string(41, 'c'));
  EXPECT_TRUE(audio().getCalls().empty());
}

}  // namespace
