#pragma once
// Sound effects by name; ids and volumes are decided here, the backend only plays.
#include <memory>
#include <string>

#include "engine/EngineFwd.h"

namespace engine {

class Audio {
 public:
  static Audio* getInstance();
  // Back to a new process' state: built-in null backend, volumes 1, ids from 1.
  static void destroyInstance();
  ~Audio();

  // A backend the caller keeps alive; null returns to the built-in null backend.
  void setBackend(AudioBackend* backend);
  AudioBackend* getBackend() const { return backend_; }

  // Names resolve through Files; a missing file is ignored.
  void preloadEffect(const std::string& name);
  // A new id (1, 2, 3, ...) playing at gain × effects volume (clamped 0..1), pan clamped -1..1;
  // 0 and nothing played for a missing file.
  unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
  void stopAllEffects();
  // Nothing plays music; the channel keeps its pause state and volume for the core.
  void pauseMusic();
  void resumeMusic();
  bool isMusicPaused() const { return musicPaused_; }

  // Clamped to 0..1.
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return effectsVolume_; }
  void setMusicVolume(float volume);
  float getMusicVolume() const { return musicVolume_; }

 private:
  Audio();

  std::unique_ptr<NullAudioBackend> builtInBackend_;
  AudioBackend* backend_ = nullptr;
  unsigned nextId_ = 1;
  float effectsVolume_ = 1;
  float musicVolume_ = 1;
  bool musicPaused_ = false;
};

}  // namespace engine
