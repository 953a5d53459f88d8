/*
 * Turns a pending Java exception into a line of text by calling its toString(), and leaves the env
 * usable whatever fails on the way.
 */
#include "host/jni/JavaException.h"

namespace host {

std::string takePendingException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown)
        return {};
    // Must precede the lookups below, which JNI forbids while an exception is pending; the local
    // reference keeps the throwable alive.
    env->ExceptionClear();
    std::string description = "a Java exception";
    jclass throwableClass = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
    // A failed lookup leaves its own exception pending, which the check below clears.
    auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    if (env->ExceptionCheck()) {
        // toString() itself threw: keep the plain description.
        env->ExceptionClear();
    } else if (text) {
        if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
            description = chars;
            env->ReleaseStringUTFChars(text, chars);
        } else {
            env->ExceptionClear();
        }
    }
    if (text)
        env->DeleteLocalRef(text);
    env->DeleteLocalRef(throwableClass);
    env->DeleteLocalRef(thrown);
    return description;
}

}  // namespace host
