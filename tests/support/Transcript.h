#pragma once
// Lines logged by test nodes and handlers, compared as one text so ordering faults show as a diff.
#include <string>
#include <vector>

namespace testsupport {

class Transcript {
 public:
  void add(const std::string& line) { lines_.push_back(line); }
  std::string text() const {
    std::string out;
    for (const auto& line : lines_) out += line + "\n";
    return out;
  }
  void clear() { lines_.clear(); }
  bool empty() const { return lines_.empty(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace testsupport
