#pragma once
// A private writable directory for the store fuzzers, in memory when the system offers one, so each input
// costs a file write and not a disk flush.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/Files.h"

inline void fuzzUseStoreDirectory() {
  char memory[] = "/dev/shm/spades-fuzz-XXXXXX";
  char disk[] = "/tmp/spades-fuzz-XXXXXX";
  const char* dir = mkdtemp(memory);
  if (dir == nullptr) dir = mkdtemp(disk);
  if (dir == nullptr) abort();
  engine::Files::getInstance()->setWritablePath(dir);
  engine::Files::getInstance()->setNotifyMissingFiles(false);
}

inline void fuzzWriteStoreFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = engine::Files::getInstance()->getWritablePath() + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}
