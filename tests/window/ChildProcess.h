#pragma once
// Programs the window tests start: the X server, the window manager, the game and the X tools, each with its
// own environment additions and its output kept in files or captured.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace windowtest {

using Arguments = std::vector<std::string>;
// "NAME=value" entries added to (or replacing those of) the test's own environment.
using Environment = std::vector<std::string>;

class ChildProcess {
 public:
  // Starts the program (found on PATH when it has no slash); standard output and error go to the files when
  // they are not empty, else to /dev/null. running() is false when it could not be started.
  ChildProcess(const Arguments& arguments, const Environment& environment, const std::string& outputFile = {},
               const std::string& errorFile = {});
  // A child still running is killed and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // The exit status once it ended within the time (a signal's death as 128 + signal), else nothing.
  std::optional<int> waitFor(std::chrono::milliseconds limit);
  void kill();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct ToolResult {
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs a tool to its end (killed after the limit, status -1) and returns its exit status and both outputs.
ToolResult runTool(const Arguments& arguments, const Environment& environment,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace windowtest
