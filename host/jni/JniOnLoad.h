#pragma once

// The whole wiring of the game library to its activity, for the library's JNI_OnLoad:
//
//   extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
//       return host::installJniHostOnLoad(vm);
//   }
//
// JNI_OnLoad runs on the thread that loads the library, whose class loader sees the app's
// classes, and before the engine calls main.

#include <jni.h>

#include "host/jni/JniHostSettings.h"

namespace host {

// Builds the process's one JniHost (kept until the process ends), binds the native methods and
// installs the host in the bridge. A second call keeps the first host. Returns the JNI version
// the library needs, or JNI_ERR when the VM does not offer it.
jint installJniHostOnLoad(JavaVM* vm, const JniHostSettings& settings = {});

}  // namespace host
