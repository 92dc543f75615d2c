/*
 * Builds JNI function tables from lambdas, so code that talks to a Java VM can run against maps
 * and vectors held in a test object. The constructor fills both tables and hands the VM to the
 * engine; from then on a JNI call lands in a lambda, which finds the fake through self(). A method
 * lookup returns a pointer to a stored name and signature, and a later call uses that signature to
 * read its arguments, logs the line, and then picks an answer. Failures are modelled by one
 * pending-exception flag, which has to be cleared before the next static call.
 */
#include "support/core/FakeJava.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Application.h"
#include "platform/JniBridge.h"
#include "platform/PlatformCalls.h"

namespace platformtest {

namespace {

// JNI table entries are plain function pointers with no room for a captured object, so the lambdas
// reach their fake through this pointer. The constructor sets it and the destructor clears it.
FakeJava* current = nullptr;

// The fake's own misuse checks stay on in every build type: a JNI misuse by the code under test must fail the
// test in release builds too, where assert is compiled out.
[[noreturn]] void misuse(const char* what) {
  std::fprintf(stderr, "FakeJava: misuse: %s\n", what);
  std::abort();
}

}  // namespace

// The text after && in a condition is a non-null literal, so it never changes the result; it is
// there to be printed, since the whole condition is turned into the message.
#define FAKE_JNI_CHECK(condition) ((condition) ? void(0) : misuse(#condition))

FakeJava& FakeJava::self() {
  FAKE_JNI_CHECK(current != nullptr && "FakeJava: no fake VM installed");
  return *current;
}

FakeJava::FakeJava() {
  FAKE_JNI_CHECK(current == nullptr && "FakeJava::FakeJava(): another fake VM is installed");
  current = this;
  installFunctions();
  env_.functions = &functions_;
  vm_.functions = &invoke_;
  releaseCachedClass();
  engine::Application::setJavaVM(&vm_);
}

FakeJava::~FakeJava() {
  // Must come before the VM is withdrawn: the cached class is a handle into this fake's objects,
  // which are gone once destruction ends.
  releaseCachedClass();
  engine::Application::setJavaVM(nullptr);
  current = nullptr;
}

std::vector<std::string> FakeJava::invocations() const {
  std::vector<std::string> made;
  for (const std::string& line : calls) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    if (line.rfind("FindClass ", 0) != 0 && line.rfind("GetStaticMethodID ", 0) != 0) made.push_back(line);
  }
  return made;
}

jstring FakeJava::newString(const std::string& text) {
  return reinterpret_cast<jstring>(newObject(Object::Kind::String, text));
}

void FakeJava::deleteLocal(jobject handle) { env_.DeleteLocalRef(handle); }

FakeJava::Object* FakeJava::newObject(Object::Kind kind, std::string text, bool global) {
  // A handle is the address of its entry. The deque keeps addresses valid while it grows at the
  // end, and entries are flagged rather than erased, so a second delete of the same handle can
  // still be recognised.
  objects_.push_back(Object{kind, std::move(text), global, false});
  ++(global ? liveGlobals_ : liveLocals_);
  return &objects_.back();
}

jmethodID FakeJava::method(const std::string& name, const std::string& signature) {
  // Each lookup adds a new entry, so two lookups of the same method give different ids.
  methods_.push_back(Method{name, signature});
  return reinterpret_cast<jmethodID>(&methods_.back());
}

// Walks the parameter part of the signature, starting after the opening parenthesis, and takes one
// variadic argument per type. With "(Ljava/lang/String;IZ)V" and the arguments a, 3 and true, the
// result is "a", 3, true with the string in quotes. The types read must match what the caller
// passed, or the later arguments are misread.
std::string FakeJava::logArguments(const std::string& signature, va_list args) {
  std::string out;
  for (size_t i = 1; i < signature.size() && signature[i] != ')'; ++i) {
    if (!out.empty()) out += ", ";
    const char type = signature[i];
    if (type == 'L' || type == '[') {
      while (signature[i] == '[') ++i;
      // Stops on the semicolon so the loop's own increment moves to the next type. For "[B" the
      // index already rests on the B.
      if (signature[i] == 'L') i = signature.find(';', i);
      Object* value = object(va_arg(args, jobject));
      out += value == nullptr ? "null" : "\"" + value->text + "\"";
    } else if (type == 'J') {
      out += std::to_string(va_arg(args, jlong));
    } else if (type == 'F' || type == 'D') {
      // A float passed through variadic arguments is promoted to double, so both types are read as
      // jdouble. The log shows six decimals: 0.5 becomes 0.500000.
      out += std::to_string(va_arg(args, jdouble));
    } else if (type == 'Z') {
      out += va_arg(args, jint) != 0 ? "true" : "false";
    } else {
      out += std::to_string(va_arg(args, jint));
    }
  }
  return out;
}

bool FakeJava::invoke(const Method& called, va_list args) {
  FAKE_JNI_CHECK(!exceptionPending_ && "JNI call with an exception pending");
  // Logged before the throwing check, so a call that throws still appears in the log. answer()
  // also depends on this line being the last one in calls.
  calls.push_back(called.name + "(" + logArguments(called.signature, args) + ")");
  for (const std::string& name : throwingMethods) {
    if (name == called.name) {
      exceptionPending_ = true;
      return false;
    }
  }
  return true;
}

void FakeJava::installFunctions() {
  invoke_.GetEnv = [](JavaVM*, void** penv, jint version) -> jint {
    FakeJava& fake = self();
    if (version != JNI_VERSION_1_4) return JNI_EVERSION;
    if (!fake.attached) return JNI_EDETACHED;
    *penv = &fake.env_;
    return JNI_OK;
  };
  invoke_.AttachCurrentThread = [](JavaVM*, void** penv, void* args) -> jint {
    FakeJava& fake = self();
    if (args != nullptr) return JNI_ERR;
    fake.attached = true;
    ++fake.attachCount_;
    *penv = &fake.env_;
    return JNI_OK;
  };

  functions_.FindClass = [](JNIEnv*, const char* name) -> jclass {
    FakeJava& fake = self();
    fake.calls.push_back(std::string("FindClass ") + name);
    if (!fake.classExists || std::strcmp(name, jniClassName) != 0) {
      // The exception stays pending until ExceptionClear; a static method called before that
      // aborts the test.
      fake.exceptionPending_ = true;
      return nullptr;
    }
    return reinterpret_cast<jclass>(fake.newObject(Object::Kind::Class, name));
  };
  functions_.ExceptionCheck = [](JNIEnv*) -> jboolean { return self().exceptionPending_ ? JNI_TRUE : JNI_FALSE; };
  functions_.ExceptionClear = [](JNIEnv*) { self().exceptionPending_ = false; };
  functions_.NewGlobalRef = [](JNIEnv*, jobject handle) -> jobject {
    Object* source = object(handle);
    // The global reference is a separate entry with the same text, so the local one it was made
    // from can be deleted without affecting it.
    return reinterpret_cast<jobject>(self().newObject(source->kind, source->text, true));
  };
  functions_.DeleteGlobalRef = [](JNIEnv*, jobject handle) {
    FakeJava& fake = self();
    Object* target = object(handle);
    if (target == nullptr) return;
    if (!target->global || target->deleted) {
      // A wrong delete is counted and leaves the live count alone, so a test can tell it apart
      // from a leak.
      ++fake.badDeletes_;
      return;
    }
    target->deleted = true;
    --fake.liveGlobals_;
  };
  functions_.DeleteLocalRef = [](JNIEnv*, jobject handle) {
    FakeJava& fake = self();
    Object* target = object(handle);
    if (target == nullptr) return;
    if (target->global || target->deleted) {
      ++fake.badDeletes_;
      return;
    }
    target->deleted = true;
    --fake.liveLocals_;
  };

  functions_.GetStaticMethodID = [](JNIEnv*, jclass cls, const char* name, const char* signature) -> jmethodID {
    FakeJava& fake = self();
    FAKE_JNI_CHECK(cls != nullptr && !object(cls)->deleted && "GetStaticMethodID: dead class");
    fake.calls.push_back(std::string("GetStaticMethodID ") + name + " " + signature);
    for (const std::string& missing : fake.missingMethods) {
      if (missing == name) {
        fake.exceptionPending_ = true;
        return nullptr;
      }
    }
    return fake.method(name, signature);
  };
  functions_.CallStaticVoidMethodV = [](JNIEnv*, jclass, jmethodID id, va_list args) {
    FakeJava& fake = self();
    const Method& called = methodOf(id);
    fake.invoke(called, args);
  };
  functions_.CallStaticIntMethodV = [](JNIEnv*, jclass, jmethodID id, va_list args) -> jint {
    FakeJava& fake = self();
    const Method& called = methodOf(id);
    if (!fake.invoke(called, args)) return 0;
    return fake.answer(fake.ints, called, 0);
  };
  functions_.CallStaticBooleanMethodV = [](JNIEnv*, jclass, jmethodID id, va_list args) -> jboolean {
    FakeJava& fake = self();
    const Method& called = methodOf(id);
    if (!fake.invoke(called, args)) return JNI_FALSE;
    return fake.answer(fake.booleans, called, JNI_FALSE);
  };
  functions_.CallStaticFloatMethodV = [](JNIEnv*, jclass, jmethodID id, va_list args) -> jfloat {
    FakeJava& fake = self();
    const Method& called = methodOf(id);
    if (!fake.invoke(called, args)) return 0.0f;
    return fake.answer(fake.floats, called, 0.0f);
  };
  functions_.CallStaticLongMethodV = [](JNIEnv*, jclass, jmethodID id, va_list args) -> jlong {
    FakeJava& fake = self();
    const Method& called = methodOf(id);
    if (!fake.invoke(called, args)) return 0;
    return fake.answer(fake.longs, called, 0);
  };
  functions_.CallStaticObjectMethodV = [](JNIEnv*, jclass, jmethodID id, va_list args) -> jobject {
    FakeJava& fake = self();
    const Method& called = methodOf(id);
    if (!fake.invoke(called, args)) return nullptr;
    // The return type follows the closing parenthesis: "(I)[B" yields "[B" and is answered from
    // byteArrays, while other object results come from strings.
    const bool isArray = called.signature.substr(called.signature.find(')') + 1) == "[B";
    auto& answers = isArray ? fake.byteArrays : fake.strings;
    auto found = answers.find(called.name);
    if (found == answers.end() || !found->second) return nullptr;
    return reinterpret_cast<jobject>(
        fake.newObject(isArray ? Object::Kind::ByteArray : Object::Kind::String, *found->second));
  };

  functions_.NewStringUTF = [](JNIEnv*, const char* utf) -> jstring { return self().newString(utf); };
  functions_.GetStringUTFChars = [](JNIEnv*, jstring text, jboolean* isCopy) -> const char* {
    if (isCopy != nullptr) *isCopy = JNI_FALSE;
    ++self().utfCharsHeld_;
    // Points straight into the stored text, which is why isCopy is false and why the release can
    // compare addresses.
    return object(text)->text.c_str();
  };
  functions_.ReleaseStringUTFChars = [](JNIEnv*, jstring text, const char* chars) {
    FAKE_JNI_CHECK(chars == object(text)->text.c_str() && "ReleaseStringUTFChars: characters of another string");
    --self().utfCharsHeld_;
  };
  functions_.GetObjectClass = [](JNIEnv*, jobject handle) -> jclass {
    FAKE_JNI_CHECK(object(handle)->kind == Object::Kind::String && "GetObjectClass: only strings are converted");
    return reinterpret_cast<jclass>(self().newObject(Object::Kind::Class, "java/lang/String"));
  };
  functions_.GetMethodID = [](JNIEnv*, jclass, const char* name, const char* signature) -> jmethodID {
    return self().method(name, signature);
  };
  functions_.CallObjectMethodV = [](JNIEnv*, jobject handle, jmethodID id, va_list args) -> jobject {
    FakeJava& fake = self();
    const Method& called = methodOf(id);
    FAKE_JNI_CHECK(called.name == "getBytes" && called.signature == "(Ljava/lang/String;)[B" &&
                   "CallObjectMethod: only String.getBytes(String) is known");
    Object* charset = object(va_arg(args, jobject));
    fake.conversions.push_back(charset != nullptr ? charset->text : "null");
    // The bytes are the string's text unchanged whatever charset is asked for; only the request is
    // recorded.
    return reinterpret_cast<jobject>(fake.newObject(Object::Kind::ByteArray, object(handle)->text));
  };
  functions_.GetArrayLength = [](JNIEnv*, jarray array) -> jsize {
    return static_cast<jsize>(object(array)->text.size());
  };
  functions_.GetByteArrayRegion = [](JNIEnv*, jbyteArray array, jsize start, jsize length, jbyte* buffer) {
    std::memcpy(buffer, object(array)->text.data() + start, static_cast<size_t>(length));
  };
  functions_.RegisterNatives = [](JNIEnv*, jclass cls, const JNINativeMethod* methods, jint count) -> jint {
    FakeJava& fake = self();
    FAKE_JNI_CHECK(cls != nullptr && !object(cls)->deleted && "RegisterNatives: dead class");
    // A configured failure returns before anything is recorded, so registered stays as it was.
    if (fake.registerResult != JNI_OK) return fake.registerResult;
    for (jint i = 0; i < count; ++i)
      fake.registered.push_back({methods[i].name, methods[i].signature, methods[i].fnPtr});
    return JNI_OK;
  };
}

}  // namespace platformtest
