#pragma once

#include <jni.h>

#include <string>

namespace host {

// Clears the pending Java exception, if any, and describes it ("java.lang.Error: text") for
// the log; empty when none was pending. Nothing may be called on the env with one pending.
std::string takePendingException(JNIEnv* env);

}  // namespace host
