/*
 * Starts a program with its standard streams redirected and follows it until it is reaped.
 * waitFor() holds the one waitpid call and keeps the result in status_; running(), kill() and the
 * destructor all go through it, so a reaped pid is not waited for or signalled again. runTool()
 * builds on this: spawn, wait, let the destructor end a late child, then read the captured files.
 */
#include "window/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TempFiles.h"

extern char** environ;

namespace windowtest {

namespace {

// An entry without '=' counts as a name as a whole, since substr takes npos as the rest.
std::string variableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's environment with the additions in place of any variables of the same names.
std::vector<std::string> mergedEnvironment(const Environment& additions) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string name = variableName(*entry);
    bool replaced = false;
    for (const std::string& addition : additions) replaced = replaced || variableName(addition) == name;
    if (!replaced) merged.emplace_back(*entry);
  }
  merged.insert(merged.end(), additions.begin(), additions.end());
  return merged;
}

// The pointers borrow the strings' buffers, so the vector must stay alive and unchanged while they
// are used; the null marks the end of the array for posix_spawnp.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int exitStatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const Arguments& arguments, const Environment& environment, const std::string& outputFile,
                           const std::string& errorFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.empty() ? "/dev/null" : outputFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.empty() ? "/dev/null" : errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argumentCopy = arguments;
  std::vector<std::string> environmentCopy = mergedEnvironment(environment);
  std::vector<char*> argv = pointersTo(argumentCopy);
  std::vector<char*> envp = pointersTo(environmentCopy);
  pid_t pid = -1;
  // On failure pid_ keeps its -1, which makes running(), waitFor() and kill() return at once.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::running() { return pid_ > 0 && !waitFor(std::chrono::milliseconds(0)).has_value(); }

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds limit) {
  if (status_ || pid_ <= 0) return status_;
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int waitStatus = 0;
    // With WNOHANG this gives 0 while the child runs. The deadline is tested only afterwards, so a
    // limit of 0 still polls once.
    const pid_t done = waitpid(pid_, &waitStatus, WNOHANG);
    if (done == pid_) {
      status_ = exitStatusOf(waitStatus);
      return status_;
    }
    if (done < 0 || std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ChildProcess::kill() {
  // Signalling pid -1 would reach every process the user may signal, so a child that did not start
  // must stop here.
  if (pid_ <= 0 || status_) return;
  ::kill(pid_, SIGTERM);
  if (waitFor(std::chrono::seconds(5))) return;
  ::kill(pid_, SIGKILL);
  waitFor(std::chrono::seconds(5));
}

ToolResult runTool(const Arguments& arguments, const Environment& environment, std::chrono::milliseconds limit) {
  testsupport::TempDir scratch("spades-tool");
  ToolResult result;
  const std::string outputFile = scratch.file("out");
  const std::string errorFile = scratch.file("err");
  {
    // The inner block ends the child before its files are read. The status is taken first, so a
    // tool over its limit gives -1, not the 143 of a SIGTERM death.
    ChildProcess tool(arguments, environment, outputFile, errorFile);
    const std::optional<int> status = tool.waitFor(limit);
    result.status = status ? *status : -1;
  }
  result.output = testsupport::readFile(outputFile);
  result.errors = testsupport::readFile(errorFile);
  return result;
}

}  // namespace windowtest
