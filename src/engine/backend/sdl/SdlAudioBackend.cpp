#include "engine/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/backend/null/NullAudioBackend.h"

namespace engine {

namespace {
constexpr int kChannels = 16;
}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::create() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "SdlAudioBackend: no audio (%s); sounds are not played\n", SDL_GetError());
    return std::make_unique<NullAudioBackend>();
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "SdlAudioBackend: no audio device (%s); sounds are not played\n", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudioBackend>();
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<AudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
  auto found = chunks_.find(path);
  if (found != chunks_.end()) return found->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (chunk == nullptr) std::fprintf(stderr, "SdlAudioBackend: cannot read %s: %s\n", path.c_str(), Mix_GetError());
  chunks_.emplace(path, chunk);
  return chunk;
}

void SdlAudioBackend::preload(const std::string& path) { chunkFor(path); }

void SdlAudioBackend::play(unsigned, const std::string& path, bool loop, float, float pan, float volume) {
  Mix_Chunk* chunk = chunkFor(path);
  if (chunk == nullptr) return;
  // Volume and pan go on a free channel before it starts, so no sample sounds at the old ones. All
  // channels busy: the effect is dropped rather than cutting one that plays.
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0) return;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Full volume in the centre; the far side fades out towards full pan.
  const float p = std::clamp(pan, -1.0f, 1.0f);
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
  Mix_SetPanning(channel, left, right);
  Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioBackend::stopAll() { Mix_HaltChannel(-1); }

// Nothing plays music; the mixer's music state follows so a later player would start paused.
void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }

void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

int SdlAudioBackend::getPlayingCount() const { return Mix_Playing(-1); }

}  // namespace engine
