#pragma once
// What the engine asks of a sound device; paths arrive already resolved.
#include <string>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void preload(const std::string& path) = 0;
  // Plays an effect once (or looping) at volume 0..1 and pan -1..1; pitch other than 1 may be ignored.
  virtual void play(unsigned id, const std::string& path, bool loop, float pitch, float pan, float volume) = 0;
  virtual void stopAll() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
};

}  // namespace engine
