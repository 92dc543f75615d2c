#pragma once
// Sound effects through SDL2_mixer: one channel per effect with its volume and pan.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/backend/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the audio device; without one (CI), the null backend, which records instead of playing.
  static std::unique_ptr<AudioBackend> create();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void preload(const std::string& path) override;
  // Pitch is ignored: the mixer has no resampling per channel.
  void play(unsigned id, const std::string& path, bool loop, float pitch, float pan, float volume) override;
  void stopAll() override;
  void pauseMusic() override;
  void resumeMusic() override;

  // Decoded effects held, and effects sounding now (tests).
  size_t getLoadedCount() const { return chunks_.size(); }
  int getPlayingCount() const;

 private:
  SdlAudioBackend() = default;
  // Decoded once per path; null for a file the mixer cannot read (remembered, not retried).
  Mix_Chunk* chunkFor(const std::string& path);

  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace engine
