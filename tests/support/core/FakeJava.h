#pragma once
// A stand-in Java VM for the bridge's tests: just enough of the JNI function tables to answer the platform
// class's static methods from maps, log every lookup and call, and count local and global references.
#include <jni.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace platformtest {

class FakeJava {
 public:
  struct Registered {
    std::string name;
    std::string signature;
    void* function;
  };

  // Installs itself as the engine's Java VM; one at a time.
  FakeJava();
  // Drops the bridge's cached class and uninstalls the VM.
  ~FakeJava();
  FakeJava(const FakeJava&) = delete;
  FakeJava& operator=(const FakeJava&) = delete;

  JNIEnv* env() { return &env_; }
  JavaVM* vm() { return &vm_; }
  // A Java string owned by the test (a local reference, counted like any other).
  jstring newString(const std::string& text);
  void deleteLocal(jobject object);

  // Lines "FindClass <name>", "GetStaticMethodID <name> <signature>", "<name>(<arguments>)"; strings quoted.
  std::vector<std::string> calls;
  // The lines of `calls` that are calls of the platform's methods, without the lookups.
  std::vector<std::string> invocations() const;
  // One line per getBytes conversion: the charset asked for.
  std::vector<std::string> conversions;
  int liveLocalRefs() const { return liveLocals_; }
  int liveGlobalRefs() const { return liveGlobals_; }
  // Deleting a reference twice or one of the wrong kind.
  int badDeletes() const { return badDeletes_; }
  int utfCharsHeld() const { return utfCharsHeld_; }
  int attachCount() const { return attachCount_; }
  bool exceptionPending() const { return exceptionPending_; }

  // What the platform class answers, by method name; a method without an entry answers the type's zero. For
  // the numbers, an entry keyed by the whole call as logged (`tagManager_getLong("a_key")`) wins over the name's.
  std::map<std::string, jint> ints;
  std::map<std::string, jboolean> booleans;
  std::map<std::string, jfloat> floats;
  std::map<std::string, jlong> longs;
  // nullopt: a null string.
  std::map<std::string, std::optional<std::string>> strings;
  std::map<std::string, std::optional<std::string>> byteArrays;
  // Methods GetStaticMethodID does not find (it raises NoSuchMethodError).
  std::vector<std::string> missingMethods;
  // Methods that throw when called (the answer is the type's zero, with the exception pending).
  std::vector<std::string> throwingMethods;
  bool classExists = true;
  // The thread starts detached: GetEnv answers JNI_EDETACHED until AttachCurrentThread.
  bool attached = true;
  jint registerResult = JNI_OK;
  std::vector<Registered> registered;

 private:
  struct Object {
    enum class Kind { String, Class, ByteArray } kind;
    std::string text;
    bool global = false;
    bool deleted = false;
  };
  struct Method {
    std::string name;
    std::string signature;
  };

  static FakeJava& self();
  // The answer to the call just logged: by the whole line, else by the method's name, else zero.
  template <class T>
  T answer(const std::map<std::string, T>& answers, const Method& called, std::type_identity_t<T> zero) const {
    if (auto found = answers.find(calls.back()); found != answers.end()) return found->second;
    if (auto found = answers.find(called.name); found != answers.end()) return found->second;
    return zero;
  }
  Object* newObject(Object::Kind kind, std::string text, bool global = false);
  static Object* object(jobject handle) { return reinterpret_cast<Object*>(handle); }
  jmethodID method(const std::string& name, const std::string& signature);
  static const Method& methodOf(jmethodID id) { return *reinterpret_cast<const Method*>(id); }
  std::string logArguments(const std::string& signature, va_list args);
  // Logs the call and raises the exception of a throwing method; whether the call may answer.
  bool invoke(const Method& called, va_list args);
  void installFunctions();

  JNINativeInterface_ functions_{};
  JNIInvokeInterface_ invoke_{};
  JNIEnv env_{};
  JavaVM vm_{};
  std::deque<Object> objects_;
  std::deque<Method> methods_;
  int liveLocals_ = 0;
  int liveGlobals_ = 0;
  int badDeletes_ = 0;
  int utfCharsHeld_ = 0;
  int attachCount_ = 0;
  bool exceptionPending_ = false;
};

}  // namespace platformtest
