// The mixer backend on SDL's dummy audio driver, and the fall-back when no device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/null/NullAudioBackend.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "support/TestPaths.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object, as a string literal
  // does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv(), which may invalidate the pointer getenv() returned.
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (hadOld_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the end of its own scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
  // Tells a variable that was set but empty from one that was not set, which has to be removed
  // again.
  bool hadOld_ = false;
};

std::string sound(const char* name) { return testsupport::assetsDir() + "/sounds/" + name; }

TEST(SdlAudio, PlaysEffectsAndStopsThemAll) {
  // Set before create() so the driver choice is in place, and declared first so the backend is
  // destroyed before the old value returns.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::unique_ptr<engine::AudioBackend> backend = engine::SdlAudioBackend::create();
  auto* mixer = dynamic_cast<engine::SdlAudioBackend*>(backend.get());
  ASSERT_NE(mixer, nullptr) << "the dummy driver should open";
  mixer->preload(sound("click.ogg"));
  EXPECT_EQ(mixer->getLoadedCount(), 1u);
  mixer->play(1, sound("click.ogg"), false, 1, -0.5f, 0.8f);
  mixer->play(2, sound("sound_a.ogg"), true, 1, 1, 1);
  // click.ogg was loaded by preload(), so playing it adds nothing and only sound_a.ogg brings the
  // count to 2.
  EXPECT_EQ(mixer->getLoadedCount(), 2u);
  EXPECT_EQ(mixer->getPlayingCount(), 2);
  mixer->stopAll();
  EXPECT_EQ(mixer->getPlayingCount(), 0);
}

TEST(SdlAudio, UnreadableFilePlaysNothing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::unique_ptr<engine::AudioBackend> backend = engine::SdlAudioBackend::create();
  auto* mixer = dynamic_cast<engine::SdlAudioBackend*>(backend.get());
  ASSERT_NE(mixer, nullptr);
  mixer->play(1, sound("missing.ogg"), false, 1, 0, 1);
  mixer->play(2, testsupport::assetsDir() + "/strings_en.plist", false, 1, 0, 1);
  EXPECT_EQ(mixer->getPlayingCount(), 0);
}

TEST(SdlAudio, WithoutADeviceFallsBackToTheNullBackend) {
  // No driver has this name, so opening fails, yet create() must still return a usable backend.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  std::unique_ptr<engine::AudioBackend> backend = engine::SdlAudioBackend::create();
  auto* null = dynamic_cast<engine::NullAudioBackend*>(backend.get());
  ASSERT_NE(null, nullptr);
  null->play(7, sound("click.ogg"), false, 1, 0.25f, 0.5f);
  ASSERT_EQ(null->getPlays().size(), 1u);
  EXPECT_EQ(null->getPlays()[0].id, 7u);
}

}  // namespace
