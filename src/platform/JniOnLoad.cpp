// The library's load hook for a Java host: the VM becomes the engine's, then the natives are registered.
#include <jni.h>

#include "engine/Application.h"
#include "platform/PlatformNatives.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  engine::Application::setJavaVM(vm);
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
  JNIOnLoad(env);
  return JNI_VERSION_1_4;
}
