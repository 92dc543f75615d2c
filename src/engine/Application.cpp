/*
 * Registers the one live application object, forwards host settings to the director and the view,
 * and works out the device language. The language code comes from the host's override, then the
 * process environment, then a default, and the language enum is derived from that same code. The
 * override has a mutex and the Java VM pointer is atomic, because other threads may use them.
 */
#include "engine/Application.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <mutex>

#include "engine/Director.h"
#include "engine/View.h"

namespace engine {

namespace {

Application* instance = nullptr;
std::atomic<void*> javaVM{nullptr};

// Guarded: a device may ask for the language from its own thread while the host sets the override.
std::mutex languageMutex;
std::string languageOverride;

// Compares plain ASCII ranges, so the result does not depend on the C locale as std::isalpha
// would.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "fr_FR.UTF-8" -> "fr": the leading letters, lower-cased.
std::string languagePart(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!isAsciiLetter(c)) break;
    code += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return code;
}

}  // namespace

Application* Application::getInstance() { return instance; }

Application::Application() {
  assert(instance == nullptr && "Application::Application(): another application is alive");
  instance = this;
}

Application::~Application() {
  // Where the assert is compiled out, a later application may have taken the slot, and it must
  // stay registered.
  if (instance == this) instance = nullptr;
}

void Application::setFrameInterval(double seconds) { Director::getInstance()->setFrameInterval(seconds); }

void Application::initContextAttributes() { View::setContextAttributes(ContextAttributes{}); }

LanguageType Application::getCurrentLanguage() {
  const std::string code = getCurrentLanguageCode();
  if (code == "en") return LanguageType::English;
  if (code == "fr") return LanguageType::French;
  if (code == "de") return LanguageType::German;
  if (code == "es") return LanguageType::Spanish;
  return LanguageType::Other;
}

// Example: with no override, LC_ALL empty and LANG set to "de_DE.UTF-8", the first two variables
// yield no letters or are unset and the result is "de".
std::string Application::getCurrentLanguageCode() {
  {
    std::lock_guard<std::mutex> lock(languageMutex);
    const std::string code = languagePart(languageOverride);
    if (!code.empty()) return code;
  }
  // POSIX precedence for messages; an empty or letterless variable counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr) continue;
    const std::string code = languagePart(value);
    if (!code.empty()) return code;
  }
  return "en";
}

void Application::onScreenSizeChanged(int, int) {}

void Application::setDeviceLanguageCode(const std::string& code) {
  std::lock_guard<std::mutex> lock(languageMutex);
  languageOverride = code;
}

void Application::setJavaVM(void* vm) { javaVM.store(vm); }

void* Application::getJavaVM() { return javaVM.load(); }

}  // namespace engine
