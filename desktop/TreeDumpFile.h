#pragma once
// --dump-tree: the running scene's tree with the frame and design sizes, kept in a file that is replaced whole
// (temporary file, then rename), so another process may read it at any moment while the program runs.
// The document: {"frame": frames run, "frameSize" and "designSize": {"width", "height"}, "scene": the engine's dump}.
#include <cstdint>
#include <string>

namespace desktop {

class TreeDumpFile {
 public:
  explicit TreeDumpFile(std::string path);

  // After a frame: rewrites the file when the tree or the sizes differ from what it holds. False when a
  // needed write failed.
  bool afterFrame();
  // When the run stops: writes the file whatever it holds.
  bool writeNow();

  // Files written so far.
  uint64_t getWriteCount() const { return writes_; }
  // Some write has failed.
  bool hasFailed() const { return failed_; }

 private:
  bool write(std::string content);

  std::string path_;
  std::string written_;
  bool hasWritten_ = false;
  bool failed_ = false;
  uint64_t writes_ = 0;
};

}  // namespace desktop
