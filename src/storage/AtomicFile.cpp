// POSIX write, fsync and rename: rename within one directory is atomic, and the fsync before it makes sure the
// new name never points at data that a power loss could still drop. The directory itself is not flushed: after a
// power loss the name may still show the previous document, which is whole, and that costs a second disk flush
// on every save.
// A document of the writable directory is only written once that directory is known to be ours: made again
// when it was deleted, refused when something else took its place.
#include "storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/Files.h"

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

std::string AtomicFile::temporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool AtomicFile::replace(const std::string& path, std::string_view bytes) {
  if (!engine::Files::getInstance()->prepareToWrite(path)) return false;
  const std::string temporary = temporaryPathFor(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
