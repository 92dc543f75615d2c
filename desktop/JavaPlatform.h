#pragma once
// The platform part of --platform java: a Java VM started inside the process through the JDK's invocation
// interface, holding the desktop platform class, so every outgoing call and native of the bridge is the real
// one. The Java side queues the natives its own threads raise; deliverQueued runs them on the engine thread.
#include <memory>
#include <string>
#include <vector>

namespace desktop {

struct JavaPlatformSettings {
  // The shared library of the VM (the JDK's lib/server/libjvm.so).
  std::string jvmLibrary;
  // The jar of the desktop platform class; its manifest names the libraries it needs.
  std::string platformJar;
  // More class path entries, after the jar (tests add their own classes).
  std::vector<std::string> extraClassPath;
  // Where the platform part keeps its own files (the service identity).
  std::string dataDir;
  std::string mqttHost = "127.0.0.1";
  int mqttPort = 1883;
  // A file with the broker user name on its first line and the password on its second; empty: anonymous.
  std::string mqttCredentialsFile;
  // When set, the platform part writes every call and native it handles to this file.
  std::string logFile;
};

class JavaPlatform {
 public:
  // Starts the VM, registers the natives on the platform class and starts the class. Null, with the reason in
  // error, when any step fails; a VM made before the failure is destroyed again, and as a process can make
  // only one, no later start succeeds.
  static std::unique_ptr<JavaPlatform> start(const JavaPlatformSettings& settings, std::string& error);
  // Stops the platform class and the VM: no VM can be started again in this process.
  ~JavaPlatform();
  JavaPlatform(const JavaPlatform&) = delete;
  JavaPlatform& operator=(const JavaPlatform&) = delete;

  // Runs the natives queued so far on the calling thread, which must be the engine thread; how many ran.
  int deliverQueued();

 private:
  explicit JavaPlatform(void* vm) : vm_(vm) {}
  void* vm_;
  // The jmethodID of deliverQueued, looked up on the first delivery.
  void* deliver_ = nullptr;
};

// $JAVA_HOME/lib/server/libjvm.so when JAVA_HOME is set and has one, else the library the build found.
std::string findJvmLibrary(const char* javaHome, const std::string& builtDefault);
// The platform jar beside the program, else beside its assets folder; empty when neither holds one.
std::string findPlatformJar(const std::string& executableDir, const std::string& assetsDir);

inline constexpr const char kPlatformJarName[] = "spades-platform.jar";

}  // namespace desktop
