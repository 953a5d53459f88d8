#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/bridge/NativeInterface.h"
#include "host/jni/JniHost.h"
#include "tests/host_jni/TestJvm.h"

namespace jni_test {

inline host::JniHostSettings recordingSettings() {
    return {kRecordingActivity, kHintReward, kTweetReward};
}

// Every test ends with no Java exception pending and without a complaint from CheckJNI.
class JniTest : public ::testing::Test {
  protected:
    void SetUp() override {
        jvm.takeRecordedCalls();
        jvm.takeOutput();
    }
    void TearDown() override {
        host::installHost(nullptr);
        jniHost.reset();
        EXPECT_FALSE(env->ExceptionCheck());
        const std::string printed = jvm.takeOutput();
        EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
    }
    // Builds the JNI host on the test's thread and installs it in the bridge.
    host::JniHost& installJniHost(const host::JniHostSettings& settings = recordingSettings()) {
        host::installHost(nullptr);
        jniHost.emplace(jvm.vm(), env, settings);
        host::installHost(&*jniHost);
        return *jniHost;
    }

    TestJvm& jvm = TestJvm::get();
    JNIEnv* env = jvm.env();
    std::optional<host::JniHost> jniHost;
};

}  // namespace jni_test
