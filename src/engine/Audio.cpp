#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/Files.h"
#include "engine/backend/null/NullAudioBackend.h"

namespace engine {

namespace {

Audio* instance = nullptr;

// NaN from a caller's arithmetic becomes silence and centre pan rather than an undefined clamp.
float clampTo(float value, float low, float high) {
  if (std::isnan(value)) return std::clamp(0.0f, low, high);
  return std::clamp(value, low, high);
}

}  // namespace

Audio* Audio::getInstance() {
  if (instance == nullptr) instance = new Audio();
  return instance;
}

void Audio::destroyInstance() {
  delete instance;
  instance = nullptr;
}

Audio::Audio() : builtInBackend_(std::make_unique<NullAudioBackend>()), backend_(builtInBackend_.get()) {}

Audio::~Audio() = default;

void Audio::setBackend(AudioBackend* backend) { backend_ = backend != nullptr ? backend : builtInBackend_.get(); }

void Audio::preloadEffect(const std::string& name) {
  const std::string path = Files::getInstance()->fullPathFor(name);
  if (!path.empty()) backend_->preload(path);
}

unsigned Audio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
  const std::string path = Files::getInstance()->fullPathFor(name);
  if (path.empty()) return 0;
  // The id comes from here, not the backend, so a run numbers its sounds the same headless and aloud.
  const unsigned id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // 0 means "not played"
  backend_->play(id, path, loop, pitch, clampTo(pan, -1, 1), clampTo(gain * effectsVolume_, 0, 1));
  return id;
}

void Audio::stopAllEffects() { backend_->stopAll(); }

void Audio::pauseMusic() {
  musicPaused_ = true;
  backend_->pauseMusic();
}

void Audio::resumeMusic() {
  musicPaused_ = false;
  backend_->resumeMusic();
}

void Audio::setEffectsVolume(float volume) { effectsVolume_ = clampTo(volume, 0, 1); }

void Audio::setMusicVolume(float volume) { musicVolume_ = clampTo(volume, 0, 1); }

}  // namespace engine
