#pragma once
// Replaces a file's whole content so that a reader (or the next launch after a crash) sees either the old
// document or the new one, never a mix or a truncated file.
#include <string>
#include <string_view>

class AtomicFile {
 public:
  // Writes bytes to a temporary file beside path, flushes it to the disk and renames it over path.
  // False when any step fails; the old file is then left as it was and the temporary file is removed. A path
  // inside the writable directory is written only after Files::prepareWritablePath allows it.
  static bool replace(const std::string& path, std::string_view bytes);
  // The temporary file that replace writes before the rename.
  static std::string temporaryPathFor(const std::string& path);
};
