#pragma once
// Private directories for the fuzz targets, in memory when the system offers one, so each input costs a file
// write and not a disk flush: one for the stores (the writable path) and one for the assets (the resource root).
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/Files.h"

// A new empty directory, ending in "/".
inline std::string fuzzScratchDirectory() {
  char memory[] = "/dev/shm/spades-fuzz-XXXXXX";
  char disk[] = "/tmp/spades-fuzz-XXXXXX";
  const char* dir = mkdtemp(memory);
  if (dir == nullptr) dir = mkdtemp(disk);
  if (dir == nullptr) abort();
  return std::string(dir) + "/";
}

inline void fuzzUseStoreDirectory() {
  engine::Files::getInstance()->setWritablePath(fuzzScratchDirectory());
  engine::Files::getInstance()->setNotifyMissingFiles(false);
}

// Relative names then resolve only inside the scratch directory.
inline void fuzzUseResourceDirectory() {
  engine::Files::getInstance()->setResourceRoot(fuzzScratchDirectory());
  engine::Files::getInstance()->setSearchPaths({});
  engine::Files::getInstance()->setNotifyMissingFiles(false);
}

inline void fuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}

inline void fuzzWriteStoreFile(const std::string& name, const uint8_t* data, size_t size) {
  fuzzWriteFile(engine::Files::getInstance()->getWritablePath() + name, data, size);
}

inline void fuzzWriteResourceFile(const std::string& name, const uint8_t* data, size_t size) {
  fuzzWriteFile(engine::Files::getInstance()->getResourceRoot() + name, data, size);
}
