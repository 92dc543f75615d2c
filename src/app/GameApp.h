#pragma once
// The application object: launch and the paced loading steps, background and foreground, screen metrics and
// rotation, sound effects, the document directory, the localised texts and the app event queue's front door.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/PendingOrientation.h"
#include "engine/Application.h"
#include "engine/Types.h"
#include "ui/SceneType.h"

class Game;
class GameApp;

// The one application object, null before launch has stored it and after its destruction.
extern GameApp* app;
// The live table, or null.
extern Game* game;
// The frame is wider than it is high.
extern bool isLandscape;
// Decided once at launch: shorter side / longer side > 0.7.
extern bool isTablet;
// The screen above the bottom banner (origin 0, 0) and the content rectangle inside it.
extern engine::Rect srect;
extern engine::Rect crect;
// Side margin of crect in landscape.
extern float LANDHOLE;
// Resolution settings: only the standard-definition atlases exist, so launch fixes them at false, "", 1, 1.0.
extern bool HDRES;
extern std::string RESSUFFIX;
extern int RESSCALE;
extern float DRESSCALE;
// The writable directory, fetched on first use.
extern std::string docFullPathCache;

class GameApp : public engine::Application {
 public:
  static constexpr float kDesignLong = 1024;
  static constexpr float kDesignShort = 768;
  // The previous generation's settings record is read whole; a shorter one imports nothing.
  static constexpr size_t kOldSaveLength = 11;
  // "sounds/%s.ogg" is composed in a buffer of this size, so names may have 40 characters at most.
  static constexpr size_t kSoundPathBuffer = 52;
  // The loading step that opens the first screen; the steps before it fill the splash's bar.
  static constexpr int kFirstScreenStep = 17;
  static constexpr int64_t kStepPaceMillis = 200;
  static constexpr int64_t kStepSleepCapMillis = 500;

  GameApp();
  // Writes a pending scores save and requests a profile save.
  ~GameApp() override;

  // Engine hooks (GameAppLaunch.cpp)
  void initContextAttributes() override;
  // The launch sequence; always true.
  bool onLaunch() override;
  void onEnterBackground() override;
  void onEnterForeground() override;
  engine::LanguageType getCurrentLanguage() override;
  // Queues doRotate for the engine thread when the orientation changes (or always, see below); may run on another
  // thread.
  void onScreenSizeChanged(int width, int height) override;
  // On a phone only a rotation changes the size, so a change keeping the orientation is ignored. A desktop window
  // grows and shrinks without turning and must be laid out anew: its host sets this before the launch.
  void setLayoutOnEverySizeChange(bool every) { layoutOnEverySizeChange = every; }

  // Loading steps (GameAppLaunch.cpp)
  // One loading step, paced to 200 ms per step from step 0; 1 while steps remain, 0 once the first screen is open.
  int startStep(int step);
  // The privacy screen until the terms are accepted or while the platform's consent form is due, else the main menu.
  static SceneType chooseFirstScreen();
  // The screen the last step chose; SCENE_NONE until then.
  SceneType getFirstScreen() const { return firstScreen; }

  // Previous generation (GameAppImport.cpp)
  // Asks the platform for the old settings record and imports it (with the old scores file); launch calls it
  // only when there was no "profile.json" at all.
  static void importOldGeneration();
  // The same with the platform's answers given: the scores file is copied only when the record was imported.
  static void importOldGeneration(const uint8_t* record, size_t length, const std::string& sdPath);
  // Applies an old settings record; false (installTime = now, nothing else) when it is null or shorter than 11 bytes.
  static bool importOldSettings(const uint8_t* record, size_t length);
  // Copies "scores.bin" of the old generation's directory into the writable one through the scores store's
  // writer and reloads the store; false when this generation's scores hold best results or a saved game
  // (nothing is copied over them), the path is empty, the file missing or empty, or the write failed.
  static bool importOldScores(const std::string& sdPath);

  // Screen metrics (ScreenMetrics.cpp)
  void updateAllSizes();
  // Applies a new frame size and re-lays every live layer, newest first.
  void doRotate(int width, int height);
  // Frame size, design resolution, visible size and banner for the current view.
  void applyFrameMetrics();
  static bool isTabletFrame(float width, float height);
  // 5 + fraction × visible height; 0 while the platform reports no banner.
  static float bannerHeightFor(float fraction, float visibleHeight);

  // Sound effects under the profile's sound switch (GameAppSound.cpp)
  static void preloadEffect(const std::string& name);
  // The audio engine's effect id, 0 when the switch is off or nothing played.
  static unsigned playSoundId(const std::string& name, float gain);
  // The float is not used: effects always play at gain 1.
  static unsigned playSound(const std::string& name, float unused = 1.0f);
  // "sounds/<name>.ogg", empty when the name does not fit the path buffer.
  static std::string soundPath(const std::string& name);

  // Document directory (GameAppFiles.cpp)
  static std::string getDocFullPath(const std::string& name);
  // Writes the bytes to the named document in one piece; false when the file cannot be opened or written.
  static bool writeBynary(const std::string& name, const void* bytes, unsigned length);

  // Localised texts (GameAppStrings.cpp)
  // Reloads texts from "strings_<Profile::lang>.plist".
  static void loadStrings();
  // "???" for an id outside the table.
  static std::string str(int id);
  // The string of the id filled at its first "%s" or "%d" per value, so a damaged table can at worst show the
  // placeholder, never read past the values.
  static std::string filled(int id, std::initializer_list<std::string> values);
  // A table element as stored: "\n" (backslash, n) becomes a line break and every "#" is dropped.
  static std::string unescapeString(const std::string& raw);

  // App event queue (GameAppEvents.cpp): the queue itself lives in src/platform.
  static void pushEvent(int32_t type, int32_t value1, int32_t value2);
  static void procEvents();

  // Platform callbacks (GameAppEvents.cpp)
  void adsShowed(float value);
  void networkConnected(bool connected);
  void concentAccept();
  void concentError();

  // Seeding (GameAppSeed.cpp): a fixed seed (the hosts' --seed) replaces the clock at every seeding.
  static void setSeed(uint32_t seed);
  static void clearSeed();
  static bool hasSeed();
  // The fixed seed, else the low 32 bits of the millisecond clock.
  static uint32_t randomSeed();
  // Seeds the one random generator with randomSeed().
  static void seedRandom();

  float bannerHeight = 0;
  // The texts of the current language by id; class-wide so lookups work before the application exists.
  static std::vector<std::string> texts;
  float visibleWidth = 0;
  float visibleHeight = 0;
  float areaWidth = 0;
  float areaHeight = 0;
  float areaLeft = 0;
  float areaRight = 0;
  float bottomInset = 0;
  float areaTop = 0;
  float areaMidX = 0;
  float areaMidY = 0;

 private:
  SceneType firstScreen = SCENE_NONE;
  // The size change still waiting for the engine thread, taken by the screen-size hook (any thread) and
  // cleared by the engine thread once applied.
  PendingOrientation pendingOrientation;
  bool layoutOnEverySizeChange = false;

  // Replaces the splash with the first screen chooseFirstScreen names.
  void openFirstScreen();
  // The scene shown while the loading steps run: calls startStep once per frame until it returns 0.
  void runLoadingScene();
};
