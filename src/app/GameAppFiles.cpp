// The document directory and the binary document writer.
#include <cstdio>

#include "app/GameApp.h"
#include "engine/Files.h"

std::string docFullPathCache;

std::string GameApp::getDocFullPath(const std::string& name) {
  if (docFullPathCache.empty()) docFullPathCache = engine::Files::getInstance()->getWritablePath();
  return docFullPathCache + name;
}

bool GameApp::writeBynary(const std::string& name, const void* bytes, unsigned length) {
  // Into the writable directory only once it is known to be ours (made again if it was deleted).
  const std::string path = getDocFullPath(name);
  if (!engine::Files::getInstance()->prepareToWrite(path)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = length == 0 || std::fwrite(bytes, 1, length, file) == length;
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
