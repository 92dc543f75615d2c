// Sound effects, played only while the profile's sound switch is on.
#include <cstdio>

#include "app/GameApp.h"
#include "engine/Audio.h"
#include "storage/Profile.h"

std::string GameApp::soundPath(const std::string& name) {
  char buffer[kSoundPathBuffer];
  const int written = std::snprintf(buffer, sizeof buffer, "sounds/%s.ogg", name.c_str());
  // A name that would be cut short names another file: play nothing rather than the wrong sound.
  if (written < 0 || static_cast<size_t>(written) >= sizeof buffer) return {};
  return buffer;
}

void GameApp::preloadEffect(const std::string& name) {
  if (!Profile::sounds) return;
  const std::string path = soundPath(name);
  if (path.empty()) return;
  engine::Audio::getInstance()->preloadEffect(path);
}

unsigned GameApp::playSoundId(const std::string& name, float gain) {
  if (!Profile::sounds) return 0;
  const std::string path = soundPath(name);
  if (path.empty()) return 0;
  return engine::Audio::getInstance()->playEffect(path, false, 1.0f, 0.0f, gain);
}

unsigned GameApp::playSound(const std::string& name, float) { return playSoundId(name, 1.0f); }
