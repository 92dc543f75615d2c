/*
 * Turns the program's arguments into a CommandLine, which holds either filled-in Options or an
 * exit code in exitNow when help was asked for or the arguments were wrong. Small parsers and name
 * tables do the work twice: CLI11 runs them as checks while it parses, and afterwards the accepted
 * text goes through them again to become numbers and enum values. Other functions choose the data
 * directory, find the assets folder and list the profile's languages. That list steps through the
 * shared Profile and puts it back, so building the parser touches global state for a moment.
 */
#include "desktop/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "storage/Profile.h"

namespace desktop {

namespace {

struct StartName {
  const char* name;
  StartScreen screen;
};

struct PlatformName {
  const char* name;
  PlatformKind kind;
};

// Each table serves both the check of allowed words and the conversion to the enum, so a new row
// here is enough for the option to accept it.
const PlatformName kPlatformNames[] = {{"none", PlatformKind::None}, {"java", PlatformKind::Java}};

const StartName kStartNames[] = {{"menu", StartScreen::Menu}, {"table", StartScreen::Table}};

// The file every assets folder holds: the English string table is the one the texts fall back to.
constexpr const char* kAssetsMarker = "strings_en.plist";

bool parseSize(const std::string& text, int& width, int& height) {
  // The trailing %c catches leftovers: "1280x720" converts two fields and passes, "1280x720p"
  // converts three and is refused.
  char extra = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2) return false;
  // %d also reads a sign, so negative sides are turned away here. By then both outputs are already
  // written, so they mean something only when the result is true.
  return width > 0 && height > 0 && width <= Options::kMaxFrameSide && height <= Options::kMaxFrameSide;
}

std::vector<std::string> startNames() {
  std::vector<std::string> names;
  for (const StartName& start : kStartNames) names.emplace_back(start.name);
  return names;
}

StartScreen startScreenNamed(const std::string& name) {
  for (const StartName& start : kStartNames) {
    if (name == start.name) return start.screen;
  }
  // Reached only for a word outside the table, which the IsMember check in parseCommandLine
  // refuses beforehand.
  return StartScreen::Menu;
}

std::vector<std::string> platformNames() {
  std::vector<std::string> names;
  for (const PlatformName& platform : kPlatformNames) names.emplace_back(platform.name);
  return names;
}

PlatformKind platformNamed(const std::string& name) {
  for (const PlatformName& platform : kPlatformNames) {
    if (name == platform.name) return platform.kind;
  }
  return PlatformKind::None;
}

}  // namespace

// Splits at the last colon, so "[::1]:1883" gives the host "::1" without brackets and the port
// 1883. The outputs are written only on success; a failed call leaves them as they were.
bool parseHostPort(const std::string& text, std::string& host, int& port) {
  const size_t colon = text.rfind(':');
  // Refuses a missing colon, an empty host as in ":1883" and an empty port as in "host:"; the
  // number conversion below relies on at least one digit being there.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  std::string name = text.substr(0, colon);
  if (name.front() == '[') {
    if (name.size() < 3 || name.back() != ']') return false;
    name = name.substr(1, name.size() - 2);
  } else if (name.find(':') != std::string::npos) {
    return false;  // an IPv6 address needs its brackets, or the port would be ambiguous
  }
  const std::string digits = text.substr(colon + 1);
  // With one to five plain digits the value is at most 99999, so std::stoi cannot throw; signs and
  // spaces are refused as well.
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const int number = std::stoi(digits);
  if (number < 1 || number > 65535) return false;
  host = name;
  port = number;
  return true;
}

std::vector<std::string> profileLanguageCodes() {
  // The profile keeps its cycle to itself: walk it once from the first language and put the profile back.
  const std::string keptLang = Profile::lang;
  const int32_t keptType = Profile::langType;
  std::vector<std::string> codes;
  Profile::lang.clear();  // an unknown code steps to the first language
  for (;;) {
    Profile::nextLang();
    // The first code to come round again ends the walk and is not added twice. This relies on
    // nextLang going in a cycle.
    if (std::find(codes.begin(), codes.end(), Profile::lang) != codes.end()) break;
    codes.push_back(Profile::lang);
  }
  Profile::lang = keptLang;
  Profile::langType = keptType;
  return codes;
}

// An absolute XDG_DATA_HOME wins, then a non-empty HOME: "/home/u" gives
// "/home/u/.local/share/spades". With neither, the result is empty and the caller has no default
// folder.
std::string dataDirectoryFor(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid and must be ignored, as the base directory rules say.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return (std::filesystem::path(xdgDataHome) / "spades").string();
  if (home != nullptr && home[0] != '\0') return (std::filesystem::path(home) / ".local/share/spades").string();
  return {};
}

bool isAssetsDirectory(const std::string& dir) {
  std::error_code error;
  // The error_code overload turns an unreadable or missing path into false instead of an
  // exception.
  return !dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / kAssetsMarker, error);
}

// Tries the installed layout, then the copied one, then the build tree; the first folder holding
// the marker file wins, and an empty result means none did.
std::string findAssetsDirectory(const std::string& executableDir, const BuildTree& build) {
  if (executableDir.empty()) return {};
  const std::filesystem::path bin(executableDir);
  for (const char* relative : {kInstalledAssetsFromBin, kCopiedAssetsFromBin}) {
    const std::string candidate = (bin / relative).lexically_normal().string();
    if (isAssetsDirectory(candidate)) return candidate;
  }
  std::error_code error;
  // equivalent() compares the folders on disk, so a symlink or another spelling still matches. The
  // build's assets count only for a program running from that build, and an error counts as no
  // match.
  const bool inBuildTree = !build.programDir.empty() && std::filesystem::equivalent(bin, build.programDir, error);
  return inBuildTree && isAssetsDirectory(build.assetsDir) ? build.assetsDir : std::string();
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  Options& options = result.options;
  CLI::App app{"Spades: four seats, two partnerships, game to 500.", "spades"};

  // These locals hold the defaults and receive the parsed text; they reach the options only after
  // a successful parse.
  uint32_t seed = 0;
  int difficulty = 0;
  std::string size = std::to_string(Options::kDefaultWidth) + "x" + std::to_string(Options::kDefaultHeight);
  std::string lang;
  uint64_t frames = 0;
  std::string start = "menu";
  std::string platform = "none";
  std::string mqtt = "127.0.0.1:1883";

  auto* headlessFlag =
      app.add_flag("--headless", options.headless, "no window: null drawing, a virtual clock, frames at full speed");
  auto* selfPlayFlag =
      app.add_flag("--self-play", options.selfPlay, "a robot user plays through touches (headless unless --window)");
  app.add_flag("--window", options.window, "with --self-play: watch the robot play in the window")
      ->excludes(headlessFlag);
  auto* seedOption = app.add_option("--seed", seed, "seed every deal with N instead of the clock");
  auto* difficultyOption =
      app.add_option("--difficulty", difficulty, "the computer players' level for this run (3: expert)")
          ->check(CLI::Range(0, 3));
  auto* sizeOption = app.add_option("--size", size, "frame size in pixels, WxH (the window's default: 1280x720 units)")
                         ->capture_default_str()
                         ->check(CLI::Validator(
                             [](std::string& text) {
                               int width = 0, height = 0;
                               // CLI11 takes an empty string from a validator as accepted and
                               // other text as the error message. The numbers read here are thrown
                               // away and parsed again after the parse.
                               return parseSize(text, width, height)
                                          ? std::string()
                                          : "wants WxH, each side 1.." + std::to_string(Options::kMaxFrameSide);
                             },
                             "WxH"));
  app.add_option("--data-dir", options.dataDir, "where profile.json and scores.bin live (default: the XDG data home)");
  app.add_option("--assets", options.assetsDir,
                 "the assets folder (default: ../share/spades beside the program's folder)")
      ->check(CLI::Validator(
          [](std::string& dir) {
            return isAssetsDirectory(dir) ? std::string() : "holds no " + std::string(kAssetsMarker);
          },
          "DIR"));
  auto* langOption = app.add_option("--lang", lang, "the profile's language for this run")
                         ->check(CLI::IsMember(profileLanguageCodes()));
  auto* framesOption = app.add_option("--frames", frames, "stop after N frames, writing the stores as on closing")
                           ->check(CLI::PositiveNumber);
  app.add_option("--dump-tree", options.dumpTree, "keep the running scene's tree in FILE (JSON)");
  app.add_option("--screenshot", options.screenshot, "after the run, write the last frame to FILE (PNG)");
  app.add_option("--speed", options.speed, "with a window: the game's clock runs N times as fast (1 to 16)")
      ->check(CLI::Range(1.0, 16.0))
      ->excludes(headlessFlag);
  app.add_flag("--stats", options.stats, "print the number of frames and their CPU time at the end");
  app.add_option("--start", start, "where the run begins")->capture_default_str()->check(CLI::IsMember(startNames()));
  app.add_option("--platform", platform, "the platform part: none, or the desktop class in an embedded Java VM")
      ->capture_default_str()
      ->check(CLI::IsMember(platformNames()));
  app.add_option("--mqtt", mqtt, "the game service's broker, HOST:PORT")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& text) {
            std::string host;
            int port = 0;
            return parseHostPort(text, host, port) ? std::string() : "wants HOST:PORT, the port 1..65535";
          },
          "HOST:PORT"));
  app.add_option("--mqtt-credentials", options.mqttCredentials,
                 "a file with the broker user name on its first line and the password on its second")
      ->check(CLI::ExistingFile);
  app.add_flag("--online", options.online, "with --self-play: the robot plays online against another device")
      ->needs(selfPlayFlag);
  app.add_option("--platform-log", options.platformLog, "the platform part logs every call and native in FILE");
  // Seed and frame count are both required, so a run can be repeated and has an end.
  auto* monkeyFlag = app.add_flag("--monkey", options.monkey,
                                  "headless, a monkey user does random things and the app's invariants are checked")
                         ->needs(seedOption)
                         ->needs(framesOption)
                         ->excludes(selfPlayFlag);
  app.add_option("--monkey-samples", options.monkeySamples,
                 "with --monkey: copies of the data directory at random frames go to DIR/frame-<n>")
      ->needs(monkeyFlag);

  // CLI11 reports through exceptions; every parse failure becomes the usage text and exit code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    result.exitNow = 0;
    return result;
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "spades: %s\n%s", error.what(), app.help().c_str());
    result.exitNow = kExitUsage;
    return result;
  }

  // count() tells an option typed by the user from its default, so "--seed 0" sets a seed while
  // leaving it out keeps options.seed empty.
  if (seedOption->count() > 0) options.seed = seed;
  if (difficultyOption->count() > 0) options.difficulty = difficulty;
  if (langOption->count() > 0) options.lang = lang;
  if (framesOption->count() > 0) options.frames = frames;
  // The result can be ignored because the text is either the default or has passed the same parser
  // as a validator.
  parseSize(size, options.width, options.height);
  options.sizeGiven = sizeOption->count() > 0;
  options.start = startScreenNamed(start);
  options.platform = platformNamed(platform);
  parseHostPort(mqtt, options.mqttHost, options.mqttPort);
  // The app's file layer joins its paths under these folders, so a relative one would be taken twice over.
  for (std::string* dir : {&options.assetsDir, &options.dataDir}) {
    // An empty path stays empty, so an option left out can still be told from a folder given.
    if (dir->empty()) continue;
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(*dir, error);
    if (!error) *dir = whole.lexically_normal().string();
  }
  // --self-play alone runs headless and --window keeps it visible, while --monkey is headless even
  // together with --window.
  if ((options.selfPlay && !options.window) || options.monkey) options.headless = true;
  return result;
}

}  // namespace desktop
