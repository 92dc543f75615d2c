#pragma once
// The program's command line: what a run does, how long it lasts and what it leaves behind.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Where a run begins: the normal launch (splash, then privacy or menu), or a new single game's table at once.
enum class StartScreen { Menu, Table };

// The platform part: none (every platform call answers its default), or the desktop class in an embedded VM.
enum class PlatformKind { None, Java };

struct Options {
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;
  // Larger frames are refused: an offscreen picture of them would not fit in memory.
  static constexpr int kMaxFrameSide = 16384;

  bool headless = false;
  bool selfPlay = false;
  // With --self-play: the robot plays in the window instead of headless.
  bool window = false;
  std::optional<uint32_t> seed;
  std::optional<int> difficulty;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  // --size was given; without it the window has its own default size.
  bool sizeGiven = false;
  // Empty: the default data directory, chosen by dataDirectoryFor.
  std::string dataDir;
  // Empty: the program's own assets folder, chosen by findAssetsDirectory.
  std::string assetsDir;
  std::optional<std::string> lang;
  // Unset: until the engine ends, the robot is done, or a signal arrives.
  std::optional<uint64_t> frames;
  std::string dumpTree;
  std::string screenshot;
  StartScreen start = StartScreen::Menu;
  bool stats = false;
  // With a window: the game's clock runs this many times as fast as the real one (quick window tests).
  double speed = 1;
  PlatformKind platform = PlatformKind::None;
  // With --self-play: the robot chooses online play in the main menu and searches for an opponent.
  bool online = false;
  // The game service's broker, for the Java platform's online part.
  std::string mqttHost = "127.0.0.1";
  int mqttPort = 1883;
  // Empty: connect anonymously.
  std::string mqttCredentials;
  // Empty: the platform part keeps no log.
  std::string platformLog;
  // The monkey user plays (headless) instead of a person; with monkeySamples, copies of the data directory
  // taken along the way go there.
  bool monkey = false;
  std::string monkeySamples;
};

// What parsing decided: run with the options, or stop at once with the exit code (0 after --help, 2 after a
// bad option or value; the usage text is printed either way).
struct CommandLine {
  Options options;
  std::optional<int> exitNow;
};

inline constexpr int kExitUsage = 2;

CommandLine parseCommandLine(int argc, const char* const* argv);

// The language codes --lang accepts: those the profile cycles through.
std::vector<std::string> profileLanguageCodes();

// $XDG_DATA_HOME/spades when it is an absolute path, else $HOME/.local/share/spades; empty when neither is known.
std::string dataDirectoryFor(const char* xdgDataHome, const char* home);

// Where the program looks for its assets when --assets names none, relative to its own folder: the installed
// tree's share folder (bin/../share/spades), then an "assets" folder beside a copied program's folder.
inline constexpr const char* kInstalledAssetsFromBin = "../share/spades";
inline constexpr const char* kCopiedAssetsFromBin = "../assets";

// Where the build put the program, and the assets of the source tree it was built from: used only by a program
// that still runs from that folder, so an installed or copied one never reaches into the source tree.
struct BuildTree {
  std::string programDir;
  std::string assetsDir;
};

// The first candidate that holds the string tables: the installed tree's, the copied tree's, then for a program
// in the build folder the source tree's. Empty when none does.
std::string findAssetsDirectory(const std::string& executableDir, const BuildTree& build);
bool isAssetsDirectory(const std::string& dir);

// "HOST:PORT" with a port of 1 to 65535 (an IPv6 address in brackets: "[::1]:1883"); false for anything else.
bool parseHostPort(const std::string& text, std::string& host, int& port);

}  // namespace desktop
