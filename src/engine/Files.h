#pragma once
// Finding and reading the program's files, property lists included.
#include <sys/types.h>

#include <cstdint>
#include <mutex>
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

  // Where the program may write; kept ending in "/" (empty until set). What stands there now is taken as ours: a
  // directory with its owner and mode, or a link to one.
  void setWritablePath(const std::string& dir);
  const std::string& getWritablePath() const { return writablePath_; }

  // What a write into the writable directory finds there.
  enum class WritableDir {
    Ready,       // ours, as set (also when no path is set)
    MadeAgain,   // ours had gone and was made again, with its missing parents, its owner's mode and nothing in it
    Absent,      // missing, and it never was a directory of ours: left to the write to fail as it will
    NotOurs,     // something else stands at its name (a link planted, a file, another user's directory)
    CannotMake,  // ours had gone and could not be made again (a read-only parent, a file for a parent)
  };
  // Checks the writable directory before a write, and makes a directory of ours again when it has gone, so
  // that a directory deleted under the running program is back with the next save. Writing is safe after
  // Ready and MadeAgain, and should not be tried after NotOurs or CannotMake.
  WritableDir prepareWritablePath();
  static bool canWriteInto(WritableDir dir) { return dir == WritableDir::Ready || dir == WritableDir::MadeAgain; }
  // How often prepareWritablePath has made a directory again since this object was made: whoever keeps
  // documents there writes them all again when it has grown.
  uint64_t getWritablePathRemakes() const;
  // True when a directory of ours stood at the writable path and nothing stands there now.
  bool hasLostWritablePath() const;
  // True when the path names an entry directly inside the writable directory.
  bool isInWritablePath(const std::string& path) const;
  // Before writing a file at path: false when it lies in the writable directory and prepareWritablePath found
  // that not ours or not to be made again. A path elsewhere, or a directory that never was ours, is left to the
  // write itself.
  bool prepareToWrite(const std::string& path);

  // One line on standard error per failed look-up; on by default.
  void setNotifyMissingFiles(bool notify) { notifyMissingFiles_ = notify; }
  bool isNotifyMissingFiles() const { return notifyMissingFiles_; }

 private:
  Files() = default;
  std::string findFile(const std::string& name) const;

  std::string resourceRoot_;
  std::vector<std::string> searchPaths_;
  WritableDir checkWritablePath() const;
  WritableDir makeWritablePathAgain();

  std::string writablePath_;
  // What stood at the writable path when it was set; see setWritablePath.
  struct WritableOrigin {
    bool known = false;      // a directory (or a link to one) stood there
    std::string linkTarget;  // the link's text when it was a link, else empty
    uid_t owner = 0;
    mode_t mode = 0;
  };
  WritableOrigin writableOrigin_;
  uint64_t writablePathRemakes_ = 0;
  mutable std::mutex writableMutex_;
  bool notifyMissingFiles_ = true;
};

}  // namespace engine
