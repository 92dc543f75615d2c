/*
 * Gives tests real files to work on: makeTempDir makes a uniquely named directory, TempDir owns
 * one and deletes it on destruction, and two helpers read and write whole files as raw bytes.
 */
#include "support/TempFiles.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace testsupport {

std::string makeTempDir(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return {};
  return std::string(buffer.data()) + "/";
}

TempDir::TempDir(const std::string& prefix) : path_(makeTempDir(prefix)) {
  // Drops the trailing slash, because file() adds its own.
  if (!path_.empty()) path_.pop_back();
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  // A destructor must not throw: whatever cannot be removed stays in /tmp.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace testsupport
