// Chunked line reading with a length limit.
#include "ServeLineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

ServeLineReader::Status ServeLineReader::next(std::string& line) {
  line.clear();
  bool tooLong = false;
  bool any = false;
  for (;;) {
    if (begin_ == end_) {
      if (ended_) return any ? (tooLong ? Status::TooLong : Status::Line) : Status::End;
      // read() returns what the pipe holds, so an interactive client is answered line by line.
      const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ended_ = true;
        continue;
      }
      begin_ = 0;
      end_ = static_cast<size_t>(n);
    }
    any = true;
    const char* from = buffer_.data() + begin_;
    const char* stop = buffer_.data() + end_;
    const char* newline = std::find(from, stop, '\n');
    const size_t size = static_cast<size_t>(newline - from);
    if (!tooLong && line.size() + size > limit_) {
      tooLong = true;
      line.clear();
    }
    if (!tooLong) line.append(from, size);
    begin_ += size;
    if (newline != stop) {
      ++begin_;
      return tooLong ? Status::TooLong : Status::Line;
    }
  }
}
