/*
 * Calls static Java methods by name and signature. The constructor pins the class with a global
 * reference; callStatic() then finds the method id through a cache, converts the arguments, makes
 * the call and turns any Java exception into a log line and an empty answer. The mutex guards the
 * id cache and is not held while Java runs, so a Java method may call back into the game and reach
 * this object again. release() comes last, after the final call.
 */
#include "host/jni/JavaHostClass.h"

#include <vector>

#include "engine/base/Log.h"
#include "host/bridge/NativeInterface.h"
#include "host/jni/JavaException.h"
#include "host/jni/ModifiedUtf8.h"

namespace host {

JavaHostClass::JavaHostClass(JNIEnv* env, std::string name) : name_(std::move(name)) {
    jclass local = env->FindClass(name_.c_str());
    if (!local) {
        const std::string why = takePendingException(env);
        ENG_LOG_WARN(kLogTag, "host class %s not found, its calls do nothing: %s", name_.c_str(),
                     why.c_str());
        return;
    }
    // FindClass returns a local reference, valid only on this thread and until the native method
    // returns; later calls from other threads need a global one.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

// Deleting the global reference takes an env, which a destructor does not have, so the owner calls
// release() first.
JavaHostClass::~JavaHostClass() = default;

void JavaHostClass::release(JNIEnv* env) {
    std::lock_guard lock(mutex_);
    if (class_ && env)
        env->DeleteGlobalRef(class_);
    class_ = nullptr;
    methods_.clear();
}

jmethodID JavaHostClass::methodId(JNIEnv* env, const char* method, const char* signature) {
    std::lock_guard lock(mutex_);
    if (!class_)
        return nullptr;
    // The signature is part of the key so that overloads of one name get separate ids.
    std::string key = std::string(method) + signature;
    if (auto found = methods_.find(key); found != methods_.end())
        return found->second;
    jmethodID id = env->GetStaticMethodID(class_, method, signature);
    if (!id) {
        const std::string why = takePendingException(env);
        ENG_LOG_WARN(kLogTag, "%s has no static method %s%s, its calls do nothing: %s",
                     name_.c_str(), method, signature, why.c_str());
    }
    // A null id is stored as well, so a missing method is neither looked up nor logged again.
    methods_.emplace(std::move(key), id);
    return id;
}

std::optional<jvalue> JavaHostClass::callStatic(JNIEnv* env, const char* method,
                                                const char* signature, JavaReturn returns,
                                                std::initializer_list<JavaArg> args) {
    if (!env)
        return std::nullopt;
    jmethodID id = methodId(env, method, signature);
    if (!id)
        return std::nullopt;

    std::vector<jvalue> values;
    std::vector<jobject> strings;
    values.reserve(args.size());
    bool ready = true;
    for (const JavaArg& arg : args) {
        if (arg.getKind() == JavaArg::Kind::Value) {
            values.push_back(arg.getValue());
            continue;
        }
        jstring text = env->NewStringUTF(toModifiedUtf8(arg.getText()).c_str());
        if (!text) {
            const std::string why = takePendingException(env);
            ENG_LOG_ERROR(kLogTag, "%s not called, a text could not be made: %s", method,
                          why.c_str());
            // Leaves the loop instead of returning, so the strings already made are still released
            // at the end.
            ready = false;
            break;
        }
        strings.push_back(text);
        jvalue value{};
        value.l = text;
        values.push_back(value);
    }

    // A void method that succeeds gives a zeroed jvalue, not nullopt, so callers can tell success
    // from failure by the optional alone.
    std::optional<jvalue> answer;
    if (ready) {
        jvalue result{};
        switch (returns) {
            case JavaReturn::Void:
                env->CallStaticVoidMethodA(class_, id, values.data());
                break;
            case JavaReturn::Int:
                result.i = env->CallStaticIntMethodA(class_, id, values.data());
                break;
            case JavaReturn::Boolean:
                result.z = env->CallStaticBooleanMethodA(class_, id, values.data());
                break;
        }
        // Read before the result is used: after a throw the returned value means nothing.
        const std::string thrown = takePendingException(env);
        if (thrown.empty())
            answer = result;
        else
            ENG_LOG_WARN(kLogTag, "%s threw, ignored: %s", method, thrown.c_str());
    }
    // An attached game thread lives long: references left behind would pile up call by call.
    for (jobject text : strings) env->DeleteLocalRef(text);
    return answer;
}

}  // namespace host
