// The library's load hook for a Java host: the VM becomes the engine's, the natives are registered, and the
// application object is created for the engine to launch.
#include <jni.h>

#include "app/AppOnlineCallbacks.h"
#include "app/GameApp.h"
#include "engine/Application.h"
#include "platform/PlatformNatives.h"

namespace {

// The application lives as long as the process: an app process ends by being killed, never by unloading the
// library, so nothing tears it down. Held here so leak checkers see it as reachable.
GameApp* startedApplication = nullptr;

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  engine::Application::setJavaVM(vm);
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
  JNIOnLoad(env);
  // The online service's answers reach the core's handlers from the first native on; a host may put its own
  // in place afterwards.
  setOnlineCallbacks(appOnlineCallbacks());
  // A host that made its own application before loading the library keeps it: only one may live.
  if (engine::Application::getInstance() == nullptr) startedApplication = new GameApp();
  return JNI_VERSION_1_4;
}
