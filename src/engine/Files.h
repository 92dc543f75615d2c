#pragma once
// Finding and reading the program's files, property lists included.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"

namespace engine {

// Relative names are looked up under each search path, then under the resource root, which is
// always last; nothing is cached, so files created later are found.
class Files {
 public:
  static Files* getInstance();
  // Back to a new process' state: no root, no search paths, no writable path, notices on.
  static void destroyInstance();

  void setResourceRoot(const std::string& dir);
  const std::string& getResourceRoot() const { return resourceRoot_; }
  // Relative search paths are taken under the resource root; absolute ones as they are.
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  // The first regular file found for the name, "" when there is none (with a notice).
  std::string fullPathFor(const std::string& name) const;
  // Like fullPathFor without the notice: a query, not a failed look-up.
  bool fileExists(const std::string& name) const;
  // Empty when missing or unreadable.
  std::vector<uint8_t> readBytes(const std::string& name) const;
  std::string readText(const std::string& name) const;
  // Values nested deeper than this (the top dictionary's own values are at depth 1) read as null,
  // so a hostile list cannot exhaust the stack; nothing the program writes comes near it.
  static constexpr int kMaxPlistDepth = 256;
  // Empty when missing, malformed (binary lists included) or not a dictionary at the top.
  ValueMap readPlistMap(const std::string& name) const;
  // The same reading from XML text already in memory.
  static ValueMap plistMapFromText(std::string_view xml);

  // Where the program may write; kept ending in "/" (empty until set).
  void setWritablePath(const std::string& dir);
  const std::string& getWritablePath() const { return writablePath_; }

  // One line on standard error per failed look-up; on by default.
  void setNotifyMissingFiles(bool notify) { notifyMissingFiles_ = notify; }
  bool isNotifyMissingFiles() const { return notifyMissingFiles_; }

 private:
  Files() = default;
  std::string findFile(const std::string& name) const;

  std::string resourceRoot_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
  bool notifyMissingFiles_ = true;
};

}  // namespace engine
