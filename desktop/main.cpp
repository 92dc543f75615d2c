// spades: the game for people in a window and, headless, for tests, pictures and the robot user.
#include <filesystem>
#include <string>

#include "desktop/Options.h"
#include "desktop/Program.h"

namespace {

std::string executableDir(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  const desktop::CommandLine commandLine = desktop::parseCommandLine(argc, argv);
  if (commandLine.exitNow) return *commandLine.exitNow;
  return desktop::runProgram(commandLine.options, executableDir(argc > 0 ? argv[0] : ""));
}
