#include "host/jni/NativeMethods.h"

#include <initializer_list>
#include <string>

#include "engine/base/Log.h"
#include "host/bridge/NativeInterface.h"
#include "host/jni/JavaException.h"

namespace host {

namespace {

// The second parameter is the class for a static native and the object otherwise; both are
// plain references, so one function serves either declaration.
jfloat JNICALL nativeWindowSizeX(JNIEnv*, jclass) {
    return ::windowSizeX();
}
jfloat JNICALL nativeWindowSizeY(JNIEnv*, jclass) {
    return ::windowSizeY();
}
void JNICALL nativeHintNormCompleted(JNIEnv*, jclass, jint done) {
    ::hintNormCompleted(done);
}
void JNICALL nativeTweetCompleted(JNIEnv*, jclass, jint result) {
    ::tweetCompleted(result);
}

struct NativeMethod {
    const char* name;
    const char* signature;
    void* function;
};

// One method at a time, so a class lacking one declaration still gets the others.
int bindClass(JNIEnv* env, const std::string& className,
              std::initializer_list<NativeMethod> methods) {
    jclass type = env->FindClass(className.c_str());
    if (!type) {
        const std::string why = takePendingException(env);
        ENG_LOG_WARN(kLogTag, "host class %s not found, its native methods stay unbound: %s",
                     className.c_str(), why.c_str());
        return 0;
    }
    int bound = 0;
    for (const NativeMethod& method : methods) {
        // OpenJDK's JNINativeMethod has non-const members; nothing writes through them.
        JNINativeMethod entry{const_cast<char*>(method.name), const_cast<char*>(method.signature),
                              method.function};
        if (env->RegisterNatives(type, &entry, 1) == JNI_OK) {
            ++bound;
            continue;
        }
        const std::string why = takePendingException(env);
        ENG_LOG_WARN(kLogTag, "%s declares no native %s%s: %s", className.c_str(), method.name,
                     method.signature, why.c_str());
    }
    env->DeleteLocalRef(type);
    return bound;
}

}  // namespace

bool bindNativeMethods(JNIEnv* env, const JniHostSettings& settings) {
    int bound = bindClass(env, settings.activityClass,
                          {{"windowSizeX", "()F", reinterpret_cast<void*>(&nativeWindowSizeX)},
                           {"windowSizeY", "()F", reinterpret_cast<void*>(&nativeWindowSizeY)}});
    bound += bindClass(
        env, settings.hintRewardClass,
        {{"hintNormCompleted", "(I)V", reinterpret_cast<void*>(&nativeHintNormCompleted)}});
    bound +=
        bindClass(env, settings.tweetRewardClass,
                  {{"tweetCompleted", "(I)V", reinterpret_cast<void*>(&nativeTweetCompleted)}});
    return bound == 4;
}

}  // namespace host
