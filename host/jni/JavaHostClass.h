#pragma once

// One Java class of the host and its static methods, each looked up by name and signature on
// its first call and kept. A missing class or method is logged once and its calls do nothing;
// an exception the host throws is logged and cleared, so it never reaches the next JNI call.

#include <jni.h>

#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace host {

// One argument of a call. Texts are referenced, not copied: they must outlive the call.
class JavaArg {
  public:
    enum class Kind { Value, Text };

    JavaArg(jint value) { value_.i = value; }
    JavaArg(jlong value) { value_.j = value; }
    JavaArg(jfloat value) { value_.f = value; }
    JavaArg(const std::string& text) : kind_(Kind::Text), text_(&text) {}

    Kind getKind() const { return kind_; }
    jvalue getValue() const { return value_; }
    const std::string& getText() const { return *text_; }

  private:
    Kind kind_ = Kind::Value;
    jvalue value_{};
    const std::string* text_ = nullptr;
};

enum class JavaReturn { Void, Int, Boolean };

class JavaHostClass {
  public:
    // `name` in JNI form ("com/tavoro/midnightward/MidnightWardActivity"). Looked up at once,
    // through the class loader of the calling thread.
    JavaHostClass(JNIEnv* env, std::string name);
    ~JavaHostClass();
    JavaHostClass(const JavaHostClass&) = delete;
    JavaHostClass& operator=(const JavaHostClass&) = delete;

    const std::string& getName() const { return name_; }
    bool getIsFound() const { return class_ != nullptr; }

    // The answer of the static method; nullopt when it could not be called or threw.
    std::optional<jvalue> callStatic(JNIEnv* env, const char* method, const char* signature,
                                     JavaReturn returns, std::initializer_list<JavaArg> args);

    // Gives the class back to the VM; the object does nothing afterwards.
    void release(JNIEnv* env);

  private:
    jmethodID methodId(JNIEnv* env, const char* method, const char* signature);

    std::string name_;
    jclass class_ = nullptr;  // global reference
    std::mutex mutex_;
    // Keyed by name and signature; null marks a method that is missing and was logged.
    std::unordered_map<std::string, jmethodID> methods_;
};

}  // namespace host
