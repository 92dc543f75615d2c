#pragma once
// Lines of a file descriptor read in fixed chunks, so that a line of any length costs bounded memory: a line
// longer than the limit is reported as too long and its bytes are dropped as they arrive.
#include <array>
#include <cstddef>
#include <string>

class ServeLineReader {
 public:
  enum class Status { Line, TooLong, End };

  ServeLineReader(int fd, size_t limit) : fd_(fd), limit_(limit) {}

  // The next line without its newline (a last line without one counts too); TooLong leaves line empty;
  // End once the input is exhausted or unreadable.
  Status next(std::string& line);

 private:
  int fd_;
  size_t limit_;
  std::array<char, 16 * 1024> buffer_{};
  size_t begin_ = 0;  // unread bytes are buffer_[begin_, end_)
  size_t end_ = 0;
  bool ended_ = false;
};
