#pragma once
// The program object a host drives: launch and background hooks, device language, the Java VM pointer.
#include <string>

namespace engine {

enum class LanguageType { English = 0, French = 2, German = 4, Spanish = 5, Other = 99 };

// One instance at a time; it registers itself on construction and unregisters on destruction.
class Application {
 public:
  // The live instance, or null.
  static Application* getInstance();
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Frames start only when onLaunch returns true.
  virtual bool onLaunch() = 0;
  virtual void onEnterBackground() = 0;
  virtual void onEnterForeground() = 0;

  // The director's frame interval.
  virtual void setFrameInterval(double seconds);
  // Called by hosts before any view exists; the default installs the default context attributes.
  virtual void initContextAttributes();
  // From the device language code: "en", "fr", "de", "es" and Other for all else.
  virtual LanguageType getCurrentLanguage();
  // The override, else the letters before "_" or "." of LC_ALL, LC_MESSAGES or LANG, else "en".
  virtual std::string getCurrentLanguageCode();
  // New frame size in pixels; possibly from another thread on a device. The default does nothing.
  virtual void onScreenSizeChanged(int width, int height);

  // Hosts and tests: "" returns to the environment.
  static void setDeviceLanguageCode(const std::string& code);
  // Opaque so the engine needs no JNI header; null when there is no Java VM.
  static void setJavaVM(void* vm);
  static void* getJavaVM();
};

}  // namespace engine
