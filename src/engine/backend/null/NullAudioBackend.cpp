/*
 * Appends one AudioCall to calls_ for each request, in the order they come. Fields a request does
 * not carry keep the defaults of AudioCall, so a reader has to check kind first: a StopAll record
 * still shows pitch 1 and id 0.
 */
#include "engine/backend/null/NullAudioBackend.h"

#include <utility>

namespace engine {

void NullAudioBackend::preload(const std::string& path) {
  AudioCall call;
  call.kind = AudioCall::Kind::Preload;
  call.path = path;
  calls_.push_back(std::move(call));
}

void NullAudioBackend::play(unsigned id, const std::string& path, bool loop, float pitch, float pan, float volume) {
  AudioCall call;
  call.kind = AudioCall::Kind::Play;
  call.id = id;
  call.path = path;
  call.volume = volume;
  call.pan = pan;
  call.loop = loop;
  call.pitch = pitch;
  calls_.push_back(std::move(call));
}

void NullAudioBackend::stopAll() {
  AudioCall call;
  call.kind = AudioCall::Kind::StopAll;
  calls_.push_back(std::move(call));
}

void NullAudioBackend::pauseMusic() {
  AudioCall call;
  call.kind = AudioCall::Kind::PauseMusic;
  calls_.push_back(std::move(call));
}

void NullAudioBackend::resumeMusic() {
  AudioCall call;
  call.kind = AudioCall::Kind::ResumeMusic;
  calls_.push_back(std::move(call));
}

// Returns copies, which stay valid after clearCalls(), unlike the reference from getCalls().
std::vector<AudioCall> NullAudioBackend::getPlays() const {
  std::vector<AudioCall> plays;
  for (const AudioCall& call : calls_) {
    if (call.kind == AudioCall::Kind::Play) plays.push_back(call);
  }
  return plays;
}

}  // namespace engine
