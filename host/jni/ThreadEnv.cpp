/*
 * Gives a thread a JNIEnv by asking the VM first and attaching when it reports the thread as
 * detached; the destructor undoes just that attachment.
 */
#include "host/jni/ThreadEnv.h"

#include "engine/base/Log.h"
#include "host/bridge/NativeInterface.h"

namespace host {

namespace {
// jni.h declares AttachCurrentThread's first parameter as JNIEnv** on Android and as void**
// in OpenJDK.
jint attach(JavaVM* vm, JNIEnv** env, JavaVMAttachArgs* args) {
#if defined(__ANDROID__)
    return vm->AttachCurrentThread(env, args);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
#endif
}
}  // namespace

ThreadEnv::ThreadEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_)
        return;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env_), kJniVersion);
    // A thread the VM already knows stays attached afterwards; detaching it here would take it
    // from whoever attached it.
    if (state == JNI_OK)
        return;
    env_ = nullptr;
    if (state != JNI_EDETACHED) {
        ENG_LOG_ERROR(kLogTag, "the Java VM does not offer JNI version 1.6 (%d)", state);
        return;
    }
    char name[] = "midnight-ward host call";
    JavaVMAttachArgs args{kJniVersion, name, nullptr};
    // The flag is set after success, so a failed attach leaves the destructor nothing to undo.
    if (attach(vm_, &env_, &args) == JNI_OK) {
        attachedHere_ = true;
    } else {
        env_ = nullptr;
        ENG_LOG_ERROR(kLogTag, "could not attach the thread to the Java VM");
    }
}

ThreadEnv::~ThreadEnv() {
    if (attachedHere_)
        vm_->DetachCurrentThread();
}

}  // namespace host
