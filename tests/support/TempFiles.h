#pragma once
// Real files for tests: fresh directories under /tmp and whole-file reads and writes.
#include <string>

namespace testsupport {

// A new directory "/tmp/<prefix>-XXXXXX" with a trailing slash; empty when it cannot be made.
std::string makeTempDir(const std::string& prefix);

// A fresh directory that goes, with everything in it, when its owner does.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Without a trailing slash; empty when the directory could not be made.
  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Replaces the file with exactly these bytes.
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace testsupport
