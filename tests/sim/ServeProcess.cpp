// Starting the server with posix_spawn and talking to it through two pipes.
#include "ServeProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// The program has to declare this itself; posix_spawn gets it so that the server runs in the test
// process's environment.
extern char** environ;

// The early returns leave pid_ and both descriptors at -1, so started() is false and the
// destructor has nothing to close.
ServeProcess::ServeProcess() {
  // A server that dies mid-test must fail the test, not kill it with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The child must not hold the write end of its own input: while any copy is open, closing
  // toServer_ brings no end of input and finish() could wait for ever.
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char path[] = SPADES_SIM_PATH;
  char flag[] = "--serve";
  char* argv[] = {path, flag, nullptr};
  if (posix_spawn(&pid_, path, &actions, nullptr, argv, environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // With this copy open here, read() would never report the end of the server's output.
  close(out[1]);
  toServer_ = in[1];
  fromServer_ = out[0];
}

ServeProcess::~ServeProcess() {
  long ignored = 0;
  if (pid_ > 0) finish(ignored);
  if (fromServer_ >= 0) close(fromServer_);
}

bool ServeProcess::send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(toServer_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write() may take only part of the bytes, so the loop goes on from the first one not yet
    // taken.
    done += static_cast<size_t>(n);
  }
  return true;
}

// Answers from pending_ before reading more: when "A\nB\n" arrives in one read, this call returns
// "A" and the next returns "B" without touching the pipe.
std::string ServeProcess::readLine() {
  for (;;) {
    const size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    char buffer[4096];
    const ssize_t n = read(fromServer_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string rest;
      rest.swap(pending_);
      return rest;
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

std::string ServeProcess::ask(const std::string& line) { return send(line + "\n") ? readLine() : std::string(); }

int ServeProcess::finish(long& maxResidentKiB) {
  if (toServer_ >= 0) close(toServer_);
  toServer_ = -1;
  maxResidentKiB = 0;
  if (pid_ <= 0) return -1;
  int status = 0;
  rusage usage{};
  pid_t got;
  while ((got = wait4(pid_, &status, 0, &usage)) < 0 && errno == EINTR) {
  }
  // Forgetting the reaped process makes a second finish(), or the destructor's, return without
  // waiting on a number the system may have given away.
  pid_ = -1;
  if (got < 0) return -1;
  maxResidentKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
