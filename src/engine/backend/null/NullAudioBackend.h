#pragma once
// Plays nothing and records every request, so tests can check what would have sounded.
#include <string>
#include <vector>

#include "engine/backend/AudioBackend.h"

namespace engine {

struct AudioCall {
  enum class Kind { Preload, Play, StopAll, PauseMusic, ResumeMusic };
  Kind kind = Kind::Play;
  unsigned id = 0;   // Play only
  std::string path;  // Preload and Play
  float volume = 0;
  float pan = 0;
  bool loop = false;
  float pitch = 1;
};

class NullAudioBackend : public AudioBackend {
 public:
  void preload(const std::string& path) override;
  void play(unsigned id, const std::string& path, bool loop, float pitch, float pan, float volume) override;
  void stopAll() override;
  void pauseMusic() override;
  void resumeMusic() override;

  // Every request in order since creation or the last clear.
  const std::vector<AudioCall>& getCalls() const { return calls_; }
  // Only the Play requests, in order.
  std::vector<AudioCall> getPlays() const;
  void clearCalls() { calls_.clear(); }

 private:
  std::vector<AudioCall> calls_;
};

}  // namespace engine
