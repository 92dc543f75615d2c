// The environment, the cached platform class and the Java-to-UTF-8 string conversion.
#include "platform/JniBridge.h"

#include <jni.h>

#include <cstdint>

#include "engine/Application.h"
#include "platform/PlatformCalls.h"

namespace {

jclass cachedClass = nullptr;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence at `at`, or 0 for malformed bytes and overlong forms. Text that came
// from Java as modified UTF-8 is let through: its two-byte zero and its surrogates, three bytes each.
size_t sequenceLength(const std::string& text, size_t at) {
  const auto byte = [&text](size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byte(at);
  const size_t left = text.size() - at;
  if (lead < 0x80) return 1;
  if (lead == 0xC0) return left >= 2 && byte(at + 1) == 0x80 ? 2 : 0;
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && isContinuation(byte(at + 1)) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !isContinuation(byte(at + 1)) || !isContinuation(byte(at + 2))) return 0;
    return lead == 0xE0 && byte(at + 1) < 0xA0 ? 0 : 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !isContinuation(byte(at + 1)) || !isContinuation(byte(at + 2)) || !isContinuation(byte(at + 3)))
      return 0;
    if (lead == 0xF0 && byte(at + 1) < 0x90) return 0;
    if (lead == 0xF4 && byte(at + 1) > 0x8F) return 0;
    return 4;
  }
  return 0;
}

void appendThreeBytes(std::string& out, uint32_t unit) {
  out += static_cast<char>(0xE0 | (unit >> 12));
  out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (unit & 0x3F));
}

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

std::string toModifiedUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = sequenceLength(text, at);
    if (length == 0) {
      appendThreeBytes(out, 0xFFFD);
      ++at;
    } else if (length == 1 && text[at] == '\0') {
      out += "\xC0\x80";
      ++at;
    } else if (length == 4) {
      const auto byte = [&text](size_t index) {
        return static_cast<uint32_t>(static_cast<unsigned char>(text[index]));
      };
      const uint32_t code = ((byte(at) & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) |
                            (byte(at + 3) & 0x3F);
      const uint32_t offset = code - 0x10000;
      appendThreeBytes(out, 0xD800 + (offset >> 10));
      appendThreeBytes(out, 0xDC00 + (offset & 0x3FF));
      at += 4;
    } else {
      out.append(text, at, length);
      at += length;
    }
  }
  return out;
}
