// The desktop platform class in a VM started inside this process: natives raised on the platform's own threads
// reach the core only when the engine thread delivers them, in order and with their texts intact; outgoing calls
// reach the class; and the host's start refuses what it cannot run.
#include <jni.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DumpReading.h"
#include "SharedPlatform.h"
#include "TempFolder.h"
#include "desktop/JavaPlatform.h"
#include "engine/Application.h"
#include "platform/JniBridge.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformNatives.h"
#include "platform/TextEncoding.h"
#include "support/ParamName.h"

namespace {

using desktop::JavaPlatform;
using desktop::JavaPlatformSettings;
using javatest::testSettings;

// The tests work on one platform object shared through kShared, since a process can hold just one
// Java VM. In the delivery tests a Java helper class raises natives, which wait in a queue until
// deliverQueued() runs them; the installed callbacks then note the text and the thread in
// received_. Other tests call outward and look for the calls in the shared log. The remaining ones
// check refused starts, and the search for the VM library and the jar, with temporary folders.
struct Received {
  std::string what;
  std::thread::id thread;
};

class JavaPlatformDelivery : public testing::Test {
 protected:
  void SetUp() override {
    platform_ = javatest::kShared->get();
    ASSERT_NE(platform_, nullptr);
    // Draining comes before the callbacks are installed, so leftovers cannot land in this test's
    // records.
    platform_->deliverQueued();  // whatever an earlier test left
    OnlineCallbacks callbacks;
    callbacks.onNnativeOpponentFind = [this](const std::string& text) {
      // The thread is stored with the text, because the tests must show where a callback ran as
      // well as what it received.
      received_.push_back({"opponent " + text, id()});
    };
    callbacks.onNativeSetMultiplayerGameState = [this](int state) {
      received_.push_back({"state " + std::to_string(state), id()});
    };
    setOnlineCallbacks(callbacks);
  }
  // The callbacks hold this fixture's address, so they are replaced by empty ones before the
  // fixture is destroyed.
  void TearDown() override { setOnlineCallbacks({}); }

  static std::thread::id id() { return std::this_thread::get_id(); }

  // A static method of the test helper class, by name and signature.
  static jmethodID helper(JNIEnv* env, jclass& cls, const char* name, const char* signature) {
    // The class is handed back through the reference parameter as a local reference, which the
    // caller deletes. A null result means that the class or the method was not found.
    cls = env->FindClass("com/Tarnwick/spades/desktoptest/RaiseNatives");
    if (cls == nullptr) return nullptr;
    return env->GetStaticMethodID(cls, name, signature);
  }
  static jstring text(JNIEnv* env, const std::string& value) {
    // NewStringUTF expects modified UTF-8, where a zero character is two non-zero bytes and a
    // character beyond the basic plane is a surrogate pair. With no zero byte left inside, passing
    // c_str() does not cut the text short.
    return env->NewStringUTF(toModifiedUtf8(value).c_str());
  }

  std::vector<std::string> whats() const {
    std::vector<std::string> out;
    for (const Received& r : received_) out.push_back(r.what);
    return out;
  }

  JavaPlatform* platform_ = nullptr;
  std::vector<Received> received_;
};

// The helper raises one native per text and then one with the state, all from its own Java thread.
// Nothing may be received until this thread delivers, and then the order must be the order of
// raising.
TEST_F(JavaPlatformDelivery, NativesFromAJavaThreadWaitForTheEngineThreadAndKeepTheirOrder) {
  JNIEnv* env = jniEnv();
  ASSERT_NE(env, nullptr);
  jclass cls = nullptr;
  jmethodID fromThread = helper(env, cls, "fromThread", "([Ljava/lang/String;I)V");
  ASSERT_NE(fromThread, nullptr);
  // Beyond the basic plane, a zero character and quotes: what modified UTF-8 and the log must not bend.
  const std::vector<std::string> texts = {"{\"name\":\"Zo\xC3\xAB\"}", "\xF0\x9F\x82\xA1 ace", std::string("a\0b", 3),
                                          ""};
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  for (size_t i = 0; i < texts.size(); ++i) {
    jstring element = text(env, texts[i]);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
    // This thread is not inside a Java call that would free local references on return, so each
    // element is released once the array holds it.
    env->DeleteLocalRef(element);
  }
  env->CallStaticVoidMethod(cls, fromThread, array, static_cast<jint>(2));
  // A pending Java exception has to be noticed here, before further JNI calls are made.
  ASSERT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(array);
  env->DeleteLocalRef(stringClass);
  env->DeleteLocalRef(cls);

  EXPECT_TRUE(received_.empty()) << "a native reached the core on the raising thread, before the delivery";
  // Four texts and one state make 5 deliveries; the empty text counts like the others.
  EXPECT_EQ(platform_->deliverQueued(), 5);
  std::vector<std::string> expected;
  for (const std::string& t : texts) expected.push_back("opponent " + t);
  expected.push_back("state 2");
  EXPECT_EQ(whats(), expected);
  for (const Received& r : received_) EXPECT_EQ(r.thread, id()) << r.what << " ran off the engine thread";
  // A second delivery finds nothing, so a native is not run twice.
  EXPECT_EQ(platform_->deliverQueued(), 0) << "a delivered native stayed queued";

  const std::string log = javatest::kShared->log();
  EXPECT_NE(log.find("native nativeOpponentFind raised on thread raiser, delivered on engine thread"),
            std::string::npos)
      << log;
}

// The first native causes the second to be raised while it is being delivered. One delivery
// handles what was queued when it began, so each call returns 1; draining until empty would give 2
// at once and could loop on natives that keep raising others.
TEST_F(JavaPlatformDelivery, ANativeQueuedDuringADeliveryWaitsForTheNextOne) {
  JNIEnv* env = jniEnv();
  ASSERT_NE(env, nullptr);
  jclass cls = nullptr;
  jmethodID chained = helper(env, cls, "chained", "(Ljava/lang/String;Ljava/lang/String;)V");
  ASSERT_NE(chained, nullptr);
  jstring first = text(env, "first");
  jstring second = text(env, "second");
  env->CallStaticVoidMethod(cls, chained, first, second);
  ASSERT_FALSE(env->ExceptionCheck());
  // The references have different types, so they are cast to jobject to form one list.
  for (jobject local : {static_cast<jobject>(first), static_cast<jobject>(second), static_cast<jobject>(cls)}) {
    env->DeleteLocalRef(local);
  }

  EXPECT_TRUE(received_.empty()) << "a native posted on the engine thread ran at once instead of between frames";
  EXPECT_EQ(platform_->deliverQueued(), 1);
  EXPECT_EQ(whats(), std::vector<std::string>{"opponent first"});
  EXPECT_EQ(platform_->deliverQueued(), 1);
  EXPECT_EQ(whats(), (std::vector<std::string>{"opponent first", "opponent second"}));
}

// The answers differ in type, text, number and truth value, so each conversion back from Java is
// exercised. In the log, text arguments stand in quotes and numbers do not.
TEST_F(JavaPlatformDelivery, OutgoingCallsReachTheDesktopClassAndItsAnswersComeBack) {
  EXPECT_EQ(systemGetVersion(), "desktop");
  EXPECT_EQ(systemGetVersionCode(), 1);
  EXPECT_FALSE(systemConsentNeed());
  EXPECT_EQ(systemTagManagerGetLong("multiplayerTimer"), 0);
  EXPECT_EQ(systemGetVisibleFrameHeight(), -1);
  systemLogEvent("ErrorSave", "scores.bin", "rename", 4);
  const std::string log = javatest::kShared->log();
  for (const char* line : {"call javaGetVersion() on engine thread", "call javaGetVersionCode() on engine thread",
                           "call tagManager_getLong(\"multiplayerTimer\") on engine thread",
                           "call javaLogEventParam0(\"ErrorSave\", \"scores.bin\", \"rename\", 4) on engine thread"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

TEST(JavaPlatformStart, ASecondVmInTheSameProcessIsRefused) {
  // Fetching the shared platform first makes sure a VM is running, so the refusal does not depend
  // on which tests ran earlier.
  ASSERT_NE(javatest::kShared->get(), nullptr);
  desktoptest::TempFolder folder("java-platform-second");
  std::string error;
  EXPECT_FALSE(JavaPlatform::start(testSettings(folder.path()), error));
  EXPECT_NE(error.find("already"), std::string::npos) << error;
  // A refused start must leave the stored VM pointer alone, as later tests still work through it.
  EXPECT_NE(engine::Application::getJavaVM(), nullptr) << "the refused start dropped the running VM";
}

struct StartFailure {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*change)(JavaPlatformSettings&);
  const char* reason;
};

// Each row spoils one setting of an otherwise usable set, so the reason can be traced to it. The C
// library in the last row does load, which takes the start past the loading step to the missing
// entry point.
const StartFailure kStartFailures[] = {
    {"NoJar", [](JavaPlatformSettings& s) { s.platformJar = "/nonexistent/spades-platform.jar"; }, "no platform jar"},
    {"NoVmLibrary", [](JavaPlatformSettings& s) { s.jvmLibrary = "/nonexistent/libjvm.so"; },
     "cannot load the Java VM"},
    {"NotAVmLibrary", [](JavaPlatformSettings& s) { s.jvmLibrary = "libc.so.6"; }, "holds no invocation interface"},
};

class JavaPlatformStartFails : public testing::TestWithParam<StartFailure> {};

TEST_P(JavaPlatformStartFails, WithItsReason) {
  desktoptest::TempFolder folder("java-platform-fail");
  JavaPlatformSettings settings = testSettings(folder.path());
  GetParam().change(settings);
  std::string error;
  EXPECT_FALSE(JavaPlatform::start(settings, error));
  // The reason is looked for as a part of the error, so the text around it may change.
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(JavaPlatform, JavaPlatformStartFails, testing::ValuesIn(kStartFailures),
                         testsupport::ParamName());

TEST(JavaPlatformFiles, TheVmLibraryComesFromJavaHomeWhenItHasOne) {
  desktoptest::TempFolder home("java-home");
  std::filesystem::create_directories(home.path() + "/lib/server");
  // An empty file will do, since the search looks for the path and does not load the library.
  desktoptest::writeText(home.path() + "/lib/server/libjvm.so", "");
  desktoptest::TempFolder empty("java-home-empty");
  EXPECT_EQ(desktop::findJvmLibrary(home.path().c_str(), "/built/libjvm.so"), home.path() + "/lib/server/libjvm.so");
  // A home without the library, an empty home and a null one all lead to the path from the build.
  EXPECT_EQ(desktop::findJvmLibrary(empty.path().c_str(), "/built/libjvm.so"), "/built/libjvm.so");
  EXPECT_EQ(desktop::findJvmLibrary("", "/built/libjvm.so"), "/built/libjvm.so");
  EXPECT_EQ(desktop::findJvmLibrary(nullptr, "/built/libjvm.so"), "/built/libjvm.so");
}

TEST(JavaPlatformFiles, TheJarIsBesideTheProgramElseBesideTheAssets) {
  desktoptest::TempFolder tree("java-jar");
  const std::string bin = tree.path() + "/bin";
  const std::string assets = tree.path() + "/assets";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(assets);
  EXPECT_EQ(desktop::findPlatformJar(bin, assets), "");
  // The jar now lies in the parent of the assets folder, beside it and not inside it.
  desktoptest::writeText(tree.path() + "/spades-platform.jar", "");
  EXPECT_EQ(desktop::findPlatformJar(bin, assets), tree.path() + "/spades-platform.jar");
  // With no assets folder given there is no second place to look, so the jar that still exists in
  // the tree is not found.
  EXPECT_EQ(desktop::findPlatformJar(bin, ""), "");
  // Both jars exist now, and the one in the program's folder takes precedence.
  desktoptest::writeText(bin + "/spades-platform.jar", "");
  EXPECT_EQ(desktop::findPlatformJar(bin, assets), bin + "/spades-platform.jar");
}

}  // namespace
