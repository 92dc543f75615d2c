#pragma once
// The built program as a subprocess: arguments, an environment with some names changed or removed, standard
// output and error kept in files, signals, and a wait with a deadline (the run is killed when it passes).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "DumpReading.h"

extern char** environ;

namespace desktoptest {

class ProgramRun {
 public:
  // Exit code of a run that was killed at the deadline or died of a signal.
  static constexpr int kNoExit = -1;

  // Each entry of env is "NAME=value" (set) or "NAME" (removed). Output goes to files with that prefix.
  ProgramRun(const std::vector<std::string>& args, const std::string& outputPrefix,
             const std::vector<std::string>& env = {})
      : outPath_(outputPrefix + ".out"), errPath_(outputPrefix + ".err") {
    std::vector<std::string> argvText = {SPADES_PROGRAM};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<std::string> envText;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (!isNamedIn(text, env)) envText.push_back(text);
    }
    for (const std::string& entry : env) {
      if (entry.find('=') != std::string::npos) envText.push_back(entry);
    }
    std::vector<char*> argv = pointers(argvText);
    std::vector<char*> envp = pointers(envText);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, SPADES_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ProgramRun() {
    if (pid_ > 0 && !finished_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool started() const { return pid_ > 0; }
  bool isRunning() {
    if (pid_ <= 0 || finished_) return false;
    return !reap(WNOHANG);
  }
  void signal(int number) {
    if (pid_ > 0 && !finished_) kill(pid_, number);
  }
  // The exit code, or kNoExit when it died of a signal or was still running at the deadline.
  int wait(double seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0 && !finished_ && std::chrono::steady_clock::now() < deadline) {
      if (reap(WNOHANG)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (pid_ > 0 && !finished_) {
      kill(pid_, SIGKILL);
      reap(0);
      return kNoExit;
    }
    return exitCode_;
  }
  std::string out() const { return readText(outPath_); }
  std::string err() const { return readText(errPath_); }

 private:
  static bool isNamedIn(const std::string& entry, const std::vector<std::string>& env) {
    const std::string name = entry.substr(0, entry.find('='));
    for (const std::string& change : env) {
      if (change.substr(0, change.find('=')) == name) return true;
    }
    return false;
  }
  static std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
  }
  bool reap(int options) {
    int status = 0;
    if (waitpid(pid_, &status, options) != pid_) return false;
    finished_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : kNoExit;
    return true;
  }

  std::string outPath_;
  std::string errPath_;
  pid_t pid_ = -1;
  bool finished_ = false;
  int exitCode_ = kNoExit;
};

}  // namespace desktoptest
