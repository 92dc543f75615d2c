// The environment, the cached platform class and the Java-to-UTF-8 string conversion.
#include "platform/JniBridge.h"

#include <jni.h>

#include "engine/Application.h"
#include "platform/PlatformCalls.h"

namespace {

jclass cachedClass = nullptr;

}  // namespace

JNIEnv* jniEnv() {
  auto* vm = static_cast<JavaVM*>(engine::Application::getJavaVM());
  if (vm == nullptr) return nullptr;
  JNIEnv* env = nullptr;
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED) return nullptr;
  // Threads stay attached for good: detaching would need a hook at every thread's end.
  env = nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  return env;
}

jclass FindClass() { return cachedClass != nullptr ? cachedClass : FindClass(jniEnv()); }

jclass FindClass(JNIEnv* env) {
  if (cachedClass != nullptr || env == nullptr) return cachedClass;
  jclass local = env->FindClass(jniClassName);
  if (local == nullptr) {
    // The failed lookup leaves a NoClassDefFoundError pending, which would poison every later JNI call.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return nullptr;
  }
  cachedClass = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return cachedClass;
}

void releaseCachedClass() {
  if (cachedClass == nullptr) return;
  if (JNIEnv* env = jniEnv()) env->DeleteGlobalRef(cachedClass);
  cachedClass = nullptr;
}

std::string jstring2string(JNIEnv* env, jstring text) {
  if (env == nullptr || text == nullptr) return std::string();
  // getBytes("UTF-8") rather than GetStringUTFChars: the latter gives modified UTF-8, which differs for
  // characters outside the basic plane and for the zero character.
  std::string result;
  jclass stringClass = env->GetObjectClass(text);
  jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
  if (getBytes != nullptr) {
    jstring charset = env->NewStringUTF("UTF-8");
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    // Nothing else may be called while an exception from getBytes is pending.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      if (bytes != nullptr) env->DeleteLocalRef(bytes);
      bytes = nullptr;
    }
    if (bytes != nullptr) {
      const jsize length = env->GetArrayLength(bytes);
      result.resize(static_cast<size_t>(length));
      if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(result.data()));
      env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(charset);
  } else if (env->ExceptionCheck()) {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(stringClass);
  return result;
}
