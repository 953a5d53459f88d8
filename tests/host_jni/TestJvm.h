#pragma once

// One Java VM for the test process (a process can start only one), started on first use on
// the calling thread with the test's Java classes on its class path and CheckJNI on, so the
// VM itself complains about leaked local references and unchecked exceptions. Everything the
// VM prints is captured.

#include <jni.h>

#include <ostream>
#include <string>
#include <vector>

namespace jni_test {

inline constexpr const char* kRecordingActivity = "midnightward/jnitest/RecordingActivity";
inline constexpr const char* kPartialActivity = "midnightward/jnitest/PartialActivity";
inline constexpr const char* kHintReward = "midnightward/jnitest/HintReward";
inline constexpr const char* kTweetReward = "midnightward/jnitest/TweetReward";

struct RecordedCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const RecordedCall& other) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedCall& call) {
    out << call.name << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i)
        out << (i ? ", \"" : "\"") << call.args[i] << "\"";
    return out << ")";
}

class TestJvm {
  public:
    static TestJvm& get();

    JavaVM* vm() const { return vm_; }
    // The env of the thread that started the VM (the test's main thread).
    JNIEnv* env() const { return env_; }

    // What the VM printed since the last take.
    std::string takeOutput();
    // RecordingActivity's calls since the last take, decoded from Java's own UTF-8.
    std::vector<RecordedCall> takeRecordedCalls();

    // Calls a static method of a test class; fails the test if the class or method is missing.
    // Returns the pending exception's description (and clears it), empty if none.
    std::string callStatic(const char* className, const char* method, const char* signature,
                           const jvalue* args = nullptr, jvalue* result = nullptr);
    int callStaticInt(const char* className, const char* method);
    std::string callStaticString(const char* className, const char* method);

  private:
    TestJvm();

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

}  // namespace jni_test
