#pragma once

// The JNIEnv of the calling thread for the length of one call into Java. A thread the VM does
// not know yet (the game's own, or a worker) is attached for that call and detached after it,
// which also frees every local reference the call made.

#include <jni.h>

namespace host {

inline constexpr jint kJniVersion = JNI_VERSION_1_6;

class ThreadEnv {
  public:
    explicit ThreadEnv(JavaVM* vm);
    ~ThreadEnv();
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    // Null when the VM refused to attach the thread.
    JNIEnv* get() const { return env_; }

  private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

}  // namespace host
