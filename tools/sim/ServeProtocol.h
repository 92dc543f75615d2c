#pragma once
// The engine protocol of spades-sim --serve: one JSON request per line in, one JSON answer per line out.
// The request and answer fields are described in the README ("Asking the computer players").
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class ServeProtocol {
 public:
  // Longest request line read; the rest of a longer line is skipped and answered with one error.
  static constexpr size_t kMaxLineBytes = 64 * 1024;

  // The answer to one request line (without its newline): the decision, or {"error": "<field>: <what>"}.
  // Empty for a line of only white space, which is no request and gets no answer.
  static std::string answer(std::string_view line);
  // The error answer for a line longer than kMaxLineBytes.
  static std::string lineTooLong();

  // Reads requests from the file descriptor until its end, answering each on out and flushing after each
  // answer. Memory stays bounded by kMaxLineBytes whatever the input. 0 at the end of the input.
  static int run(int inputFd, std::FILE* out);
};
