/*
 * Runs a Java VM inside the process and ties its lifetime to one JavaPlatform object. start checks
 * the jar, loads the VM library, creates the VM, hands it to engine::Application, registers the
 * natives and last calls desktopStart; a failure at any step returns null with a reason. From then
 * on deliverQueued calls into the platform class, and the destructor undoes the setup in order.
 * Java exceptions are printed and cleared here, so callers see only return values. The two find
 * functions supply paths for the settings.
 */
#include "desktop/JavaPlatform.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <filesystem>

#include "engine/Application.h"
#include "platform/JniBridge.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "platform/TextEncoding.h"

namespace desktop {

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);

// The error_code overload makes a missing or unreadable path count as no file instead of throwing.
bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The exception the VM holds, on stderr, and cleared: the engine thread never returns to Java to see it.
void reportException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionDescribe();
  env->ExceptionClear();
}

// NewStringUTF expects modified UTF-8, where a character above U+FFFF takes six bytes as a
// surrogate pair, not four. The result is a local reference the caller must release.
jstring javaText(JNIEnv* env, const std::string& text) { return env->NewStringUTF(toModifiedUtf8(text).c_str()); }

// The host's own methods on the platform class: not platform calls of the core, so they are not in
// PlatformCalls.
jmethodID hostMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  jmethodID method = env->GetStaticMethodID(cls, name, signature);
  // A failed lookup leaves a NoSuchMethodError pending, and few JNI calls are allowed until it is
  // cleared. Callers see just null and decide whether the method was required.
  if (method == nullptr && env->ExceptionCheck()) env->ExceptionClear();
  return method;
}

bool callStart(JNIEnv* env, const JavaPlatformSettings& settings, std::string& error) {
  jclass cls = FindClass(env);
  if (cls == nullptr) {
    error = std::string("the class ") + jniClassName + " is not in " + settings.platformJar;
    return false;
  }
  jmethodID start = hostMethod(env, cls, "desktopStart",
                               "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)Z");
  if (start == nullptr) {
    error = std::string("the class ") + jniClassName + " has no desktopStart: is it the test double?";
    return false;
  }
  jstring dataDir = javaText(env, settings.dataDir);
  jstring host = javaText(env, settings.mqttHost);
  jstring credentials = javaText(env, settings.mqttCredentialsFile);
  jstring log = javaText(env, settings.logFile);
  const jboolean started =
      env->CallStaticBooleanMethod(cls, start, dataDir, host, static_cast<jint>(settings.mqttPort), credentials, log);
  // Read before reportException clears it: after a throw the returned boolean means nothing, so
  // both are tested below.
  const bool threw = env->ExceptionCheck();
  reportException(env);
  // This thread entered the VM from native code, so no return to Java would free these references.
  for (jstring text : {dataDir, host, credentials, log}) env->DeleteLocalRef(text);
  if (threw || started == JNI_FALSE) {
    error = "the platform class did not start (see its message above)";
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<JavaPlatform> JavaPlatform::start(const JavaPlatformSettings& settings, std::string& error) {
  if (!isFile(settings.platformJar)) {
    error = "no platform jar at '" + settings.platformJar + "'";
    return nullptr;
  }
  // The library stays loaded for the rest of the process: a VM cannot be unloaded.
  void* library = dlopen(settings.jvmLibrary.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = "cannot load the Java VM '" + settings.jvmLibrary + "': " + (reason != nullptr ? reason : "");
    return nullptr;
  }
  auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"));
  auto created = reinterpret_cast<GetCreatedJavaVMs>(dlsym(library, "JNI_GetCreatedJavaVMs"));
  if (create == nullptr || created == nullptr) {
    error = "'" + settings.jvmLibrary + "' holds no invocation interface";
    return nullptr;
  }
  if (engine::Application::getJavaVM() != nullptr) {
    error = "a Java VM is already running in this process";
    return nullptr;
  }
  jsize existing = 0;
  // With no buffer the call only reports a count. Asking the library also finds a VM that
  // engine::Application was never told about.
  if (created(nullptr, 0, &existing) == JNI_OK && existing > 0) {
    error = "a Java VM was already made in this process and cannot be made again";
    return nullptr;
  }

  std::string classPath = "-Djava.class.path=" + settings.platformJar;
  // The jar comes first, so its classes win over others of the same name: a.jar with extras b and
  // c gives a.jar:b:c.
  for (const std::string& entry : settings.extraClassPath) classPath += ":" + entry;
  std::vector<std::string> optionTexts = {
      classPath,
      // The program keeps SIGINT and SIGTERM: they end the run between frames and the stores are written.
      "-Xrs",
  };
  // A crash report of the VM goes with the program's other files, not into whatever folder it was started in.
  if (!settings.dataDir.empty()) optionTexts.push_back("-XX:ErrorFile=" + settings.dataDir + "/hs_err_pid%p.log");
  std::vector<JavaVMOption> options;
  // The options point into the strings of optionTexts, so that vector must be complete by now and
  // outlive the create call; a later push_back could move the strings.
  for (std::string& text : optionTexts) options.push_back(JavaVMOption{text.data(), nullptr});
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_1_8;
  arguments.nOptions = static_cast<jint>(options.size());
  arguments.options = options.data();
  // An option the VM doesn't know makes the creation fail instead of being dropped silently.
  arguments.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint made = create(&vm, reinterpret_cast<void**>(&env), &arguments);
  if (made != JNI_OK) {
    error = "the Java VM did not start (" + std::to_string(made) + ")";
    return nullptr;
  }
  engine::Application::setJavaVM(vm);
  // Owned from here on, so either early return below runs the destructor and destroys the VM.
  // desktopStop may therefore be called without a successful desktopStart.
  std::unique_ptr<JavaPlatform> platform(new JavaPlatform(vm));
  if (!JNIOnLoad(env)) {
    error = "the natives could not be registered on the platform class";
    return nullptr;
  }
  if (!callStart(env, settings, error)) return nullptr;
  return platform;
}

// The order matters: Java code is stopped while the VM is still reachable, then the cached class
// and the engine's pointer go, and the VM itself last.
JavaPlatform::~JavaPlatform() {
  auto* vm = static_cast<JavaVM*>(vm_);
  if (JNIEnv* env = jniEnv()) {
    if (jclass cls = FindClass(env)) {
      if (jmethodID stop = hostMethod(env, cls, "desktopStop", "()V")) env->CallStaticVoidMethod(cls, stop);
      reportException(env);
    }
  }
  releaseCachedClass();
  engine::Application::setJavaVM(nullptr);
  // Waits for the platform's own non-daemon threads, which desktopStop has ended.
  vm->DestroyJavaVM();
}

int JavaPlatform::deliverQueued() {
  JNIEnv* env = jniEnv();
  jclass cls = env != nullptr ? FindClass(env) : nullptr;
  if (cls == nullptr) return 0;
  // Only a lookup that succeeds is kept; a class without the method is asked again on each call
  // and yields 0.
  if (deliver_ == nullptr) deliver_ = hostMethod(env, cls, "deliverQueued", "()I");
  if (deliver_ == nullptr) return 0;
  const jint delivered = env->CallStaticIntMethod(cls, static_cast<jmethodID>(deliver_));
  reportException(env);
  return delivered;
}

// An empty JAVA_HOME counts as unset. The default is returned unchecked, so a wrong one shows up
// only when start loads it.
std::string findJvmLibrary(const char* javaHome, const std::string& builtDefault) {
  if (javaHome != nullptr && javaHome[0] != '\0') {
    const std::filesystem::path candidate = std::filesystem::path(javaHome) / "lib/server/libjvm.so";
    if (isFile(candidate)) return candidate.string();
  }
  return builtDefault;
}

std::string findPlatformJar(const std::string& executableDir, const std::string& assetsDir) {
  for (const std::string& dir :
       {executableDir, assetsDir.empty() ? std::string() : std::filesystem::path(assetsDir).parent_path().string()}) {
    // An empty folder would turn the candidate into a bare file name, looked up in the current
    // directory.
    if (dir.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(dir) / kPlatformJarName;
    if (isFile(candidate)) return candidate.string();
  }
  return {};
}

}  // namespace desktop
