// The outgoing calls: each finds the static method on the platform class, converts its arguments, calls and
// converts the answer, and releases every local reference it made. Without an environment or class, defaults.
#include "platform/PlatformCalls.h"

#include <jni.h>

#include <cstring>
#include <utility>

#include "platform/JniBridge.h"
#include "platform/TextEncoding.h"

namespace {

LogEventObserver& logEventObserver() {
  static LogEventObserver observer;
  return observer;
}

// The last answer of systemGetVersion.
char version[20] = {};

enum class ClassLookup {
  // The global reference FindClass keeps.
  Cached,
  // The online-service calls look the class up on every call and drop it afterwards.
  Fresh,
};

// One static method of the platform class for the duration of a call; false when any part is missing.
class StaticMethod {
 public:
  StaticMethod(const char* name, const char* signature, ClassLookup lookup = ClassLookup::Cached) : env_(jniEnv()) {
    if (env_ == nullptr) return;
    if (lookup == ClassLookup::Cached) {
      cls_ = FindClass(env_);
    } else {
      cls_ = env_->FindClass(jniClassName);
      ownsClass_ = cls_ != nullptr;
    }
    if (cls_ != nullptr) method_ = env_->GetStaticMethodID(cls_, name, signature);
    clearPendingException();
  }
  ~StaticMethod() {
    // The engine thread does not return to Java between calls, so an exception left pending by the platform
    // method would break the next call instead of surfacing.
    clearPendingException();
    if (ownsClass_) env_->DeleteLocalRef(cls_);
  }
  StaticMethod(const StaticMethod&) = delete;
  StaticMethod& operator=(const StaticMethod&) = delete;

  explicit operator bool() const { return method_ != nullptr; }
  JNIEnv* env() const { return env_; }

  // Each call drops a Java exception at once: the VM allows no further JNI call (not even reading an answer's
  // bytes) while one is pending, and the answer is then the type's zero or null anyway.
  template <typename... Args>
  void callVoid(Args... args) const {
    env_->CallStaticVoidMethod(cls_, method_, args...);
    clearPendingException();
  }
  jint callInt() const {
    const jint value = env_->CallStaticIntMethod(cls_, method_);
    clearPendingException();
    return value;
  }
  bool callBool() const {
    const jboolean value = env_->CallStaticBooleanMethod(cls_, method_);
    clearPendingException();
    return value != JNI_FALSE;
  }
  jfloat callFloat() const {
    const jfloat value = env_->CallStaticFloatMethod(cls_, method_);
    clearPendingException();
    return value;
  }
  template <typename... Args>
  jlong callLong(Args... args) const {
    const jlong value = env_->CallStaticLongMethod(cls_, method_, args...);
    clearPendingException();
    return value;
  }
  template <typename... Args>
  jobject callObject(Args... args) const {
    jobject answer = env_->CallStaticObjectMethod(cls_, method_, args...);
    if (env_->ExceptionCheck()) {
      env_->ExceptionClear();
      if (answer != nullptr) env_->DeleteLocalRef(answer);
      return nullptr;
    }
    return answer;
  }
  // A null answer is the empty text.
  std::string callString() const {
    auto answer = static_cast<jstring>(callObject());
    std::string text = jstring2string(env_, answer);
    if (answer != nullptr) env_->DeleteLocalRef(answer);
    return text;
  }

 private:
  void clearPendingException() const {
    if (env_ != nullptr && env_->ExceptionCheck()) env_->ExceptionClear();
  }

  JNIEnv* env_ = nullptr;
  jclass cls_ = nullptr;
  jmethodID method_ = nullptr;
  bool ownsClass_ = false;
};

// A Java string made from UTF-8 text, deleted with the scope.
class LocalString {
 public:
  LocalString(JNIEnv* env, const std::string& text)
      : env_(env), string_(env->NewStringUTF(toModifiedUtf8(text).c_str())) {}
  ~LocalString() {
    if (string_ != nullptr) env_->DeleteLocalRef(string_);
  }
  LocalString(const LocalString&) = delete;
  LocalString& operator=(const LocalString&) = delete;
  jstring get() const { return string_; }

 private:
  JNIEnv* env_;
  jstring string_;
};

void callVoid(const char* name, ClassLookup lookup = ClassLookup::Cached) {
  StaticMethod method(name, "()V", lookup);
  if (method) method.callVoid();
}

void callVoidBool(const char* name, bool value) {
  StaticMethod method(name, "(Z)V");
  if (method) method.callVoid(static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
}

void callVoidString(const char* name, const std::string& text, ClassLookup lookup) {
  StaticMethod method(name, "(Ljava/lang/String;)V", lookup);
  if (!method) return;
  LocalString javaText(method.env(), text);
  method.callVoid(javaText.get());
}

template <typename... Ints>
void callOnline(const char* name, const char* signature, Ints... values) {
  StaticMethod method(name, signature, ClassLookup::Fresh);
  if (method) method.callVoid(static_cast<jint>(values)...);
}

int callInt(const char* name, int fallback) {
  StaticMethod method(name, "()I");
  return method ? method.callInt() : fallback;
}

bool callBool(const char* name) {
  StaticMethod method(name, "()Z");
  return method && method.callBool();
}

}  // namespace

void systemLogEvent(const std::string& name, const std::string& text1, const std::string& text2, int number) {
  if (const LogEventObserver& observer = logEventObserver()) observer(name, text1, text2, number);
  StaticMethod method("javaLogEventParam0", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
  if (!method) return;
  LocalString javaName(method.env(), name);
  LocalString javaText1(method.env(), text1);
  LocalString javaText2(method.env(), text2);
  method.callVoid(javaName.get(), javaText1.get(), javaText2.get(), static_cast<jint>(number));
}

void systemLogEvent(const std::string& name, const std::string& text1, const std::string& text2) {
  systemLogEvent(name, text1, text2, 0);
}

void systemLogEvent(const std::string& name, const std::string& text, int value) {
  systemLogEvent(name, text, std::to_string(value), 0);
}

void systemLogEvent(const std::string& name) { systemLogEvent(name, std::string(), std::string(), 0); }

void setLogEventObserver(LogEventObserver observer) { logEventObserver() = std::move(observer); }

std::string systemGetVersion() {
  StaticMethod method("javaGetVersion", "()Ljava/lang/String;");
  if (!method) return std::string();
  // Cut whole characters only: half a character would show as a replacement mark in the about dialog.
  const std::string answer = cutAtCharacterBoundary(method.callString(), sizeof version - 1);
  const size_t length = answer.size();
  std::memcpy(version, answer.data(), length);
  version[length] = '\0';
  return version;
}

int systemGetVersionCode() { return callInt("javaGetVersionCode", 0); }

void systemLoadingStep(SystemLoadingStep step) {
  StaticMethod method("javaLoadingStep", "(I)V");
  if (method) method.callVoid(static_cast<jint>(step));
}

void systemPingPongPause(bool paused) { callVoidBool("anrPingPongPause", paused); }

int systemGetVisibleFrameHeight() { return callInt("getVisibleFrameHeight", -1); }

std::string getSdPath() {
  StaticMethod method("getSdPath", "()Ljava/lang/String;");
  return method ? method.callString() : std::string();
}

uint8_t* systemGetOldSave(int& length, const std::string& name) {
  length = 0;
  StaticMethod method("getOldSave", "(Ljava/lang/String;)[B");
  if (!method) return nullptr;
  JNIEnv* env = method.env();
  LocalString javaName(env, name);
  auto bytes = static_cast<jbyteArray>(method.callObject(javaName.get()));
  if (bytes == nullptr) return nullptr;
  const jsize size = env->GetArrayLength(bytes);
  // One zero byte past the record, so a caller may read it as text.
  auto* buffer = new uint8_t[static_cast<size_t>(size) + 1];
  if (size > 0) env->GetByteArrayRegion(bytes, 0, size, reinterpret_cast<jbyte*>(buffer));
  buffer[size] = 0;
  env->DeleteLocalRef(bytes);
  length = size;
  return buffer;
}

void systemCallRateGame() { callVoid("javaCallRateGame"); }

void systemOpenPrivacy() { callVoid("openPrivacy"); }

int32_t systemTagManagerGetLong(const std::string& key) {
  StaticMethod method("tagManager_getLong", "(Ljava/lang/String;)J");
  if (!method) return 0;
  LocalString javaKey(method.env(), key);
  const jlong value = method.callLong(javaKey.get());
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

void systemStartAd() { callVoid("javaStartAd"); }

void systemSetBannerAdVisible(bool visible) { callVoidBool("changeBannerAdVisibility", visible); }

float systemGetBannerAdHeightPercent() {
  StaticMethod method("getBannerAdHeightPercent", "()F");
  return method ? method.callFloat() : 0.0f;
}

bool systemCanShowInterstitial() { return callBool("canShowSmartInterstitial"); }

void systemShowInterstitial() { callVoid("smart_interstitial_show"); }

void systemRewardedVideoComplete() { callVoid("rewardedVideoComplete"); }

bool systemConsentNeed() { return callBool("javaConsentNeed"); }

bool systemConsentFormCanShow() { return callBool("javaConsentFormCanShow"); }

void systemConsentFormShow() { callVoid("javaConsentFormShow"); }

int systemGetNetworkState() { return callInt("getNetworkState", -1); }

void systemSendGenerateLead() { callVoid("javaSendGenerateLead"); }

void systemMyNetworkProfileRequest(int value) { callOnline("getUserJson", "(I)V", value); }

void systemGamePlayDeleteAccount() { callVoid("gamePlayDeleteAccount", ClassLookup::Fresh); }

void systemStartMultiplayerGame(int value) { callOnline("startMultiplayerGame", "(I)V", value); }

void systemInitMultiplayerGame(const std::string& deal) {
  callVoidString("systemInitMultiplayerGame", deal, ClassLookup::Fresh);
}

void systemMultiplayerSendState(int value1, int value2, int value3, int value4) {
  callOnline("systemMultiplayerSendState", "(IIII)V", value1, value2, value3, value4);
}

void systemMultiplayerLeaveGame() { callVoid("systemMultiplayerLeaveGame", ClassLookup::Fresh); }

void systemMultiplayerSetNewRating(int value1, int value2, int value3) {
  callOnline("setNewRating", "(III)V", value1, value2, value3);
}

void systemGetCurrentTournament(int value1, int value2) { callOnline("getCurrentTournament", "(II)V", value1, value2); }

void systemMultiplayerGetLast(int value) { callOnline("getLastTournament", "(I)V", value); }
