#pragma once
// The common mechanics of every call across the Java Native Interface. Only src/platform uses them; the JNI
// types are declared here as jni.h declares them, so this header stays free of jni.h itself.
#include <string>

struct JNIEnv_;
class _jclass;
class _jstring;
typedef JNIEnv_ JNIEnv;
typedef _jclass* jclass;
typedef _jstring* jstring;

// The calling thread's environment from the engine's Java VM (attached when it was not); null without a VM.
JNIEnv* jniEnv();
// The platform class as a global reference, looked up once and kept; null when it cannot be found, in which
// case nothing is cached and the next call looks again.
jclass FindClass();
// The same with a given environment (the load hook has one before the engine knows the VM).
jclass FindClass(JNIEnv* env);
// Drops the cached global reference (the VM is going away, or a test installs another one).
void releaseCachedClass();
// UTF-8 text through the string's own getBytes("UTF-8"); a null string gives the empty text.
std::string jstring2string(JNIEnv* env, jstring text);
