/*
 * Checks how the JNI host behaves when Java classes, methods or natives are absent, or when a Java
 * method throws. The tests install the host with class names that do not exist or with an activity
 * that has only some of the methods, then call the bridge as usual. They expect neutral answers (0
 * or false), no exception left pending, and a limited number of lines under the NativeInterface
 * tag. The log capture is opened before the step whose messages are counted.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/bridge/NativeInterface.h"
#include "host/jni/NativeMethods.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host_jni/JniTestFixture.h"

using jni_test::JniTest;

namespace {
// Counts lines, not occurrences: a line that holds part twice still adds 1, since the comparison
// yields 0 or 1.
int countContaining(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
}
}  // namespace

TEST_F(JniTest, WithoutItsClassesTheHostDoesNothingAndAnswersNo) {
    host_test::CapturedLog log;
    installJniHost({"midnightward/jnitest/NoSuchActivity", "midnightward/jnitest/NoSuchHint",
                    "midnightward/jnitest/NoSuchTweet"});
    EXPECT_FALSE(env->ExceptionCheck());
    // Kept as a snapshot, so that the comparison after the loop shows whether the calls logged
    // anything more.
    const auto atStart = log.messagesTagged("NativeInterface");
    for (const char* name : {"NoSuchActivity", "NoSuchHint", "NoSuchTweet"})
        EXPECT_GE(countContaining(atStart, name), 1) << name;

    // The second round would reveal a message or a pending exception that comes only when a call
    // is repeated.
    for (int i = 0; i < 2; ++i) {
        setWindowSize(320.0f, 480.0f);
        onSceneEnter(1);
        rankingReportScore(3, 1);
        oauthLaunchTwitterWithImage("text", "images/share_image.png");
        showWallAd();
        EXPECT_EQ(getChanceTimeFrequency(), 0);
        EXPECT_FALSE(getIsConnected());
        EXPECT_FALSE(showPopAdReviewRequestWithTag("review"));
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // Said once, when the host was made; its calls add nothing.
    EXPECT_EQ(log.messagesTagged("NativeInterface"), atStart);
    EXPECT_TRUE(jvm.takeRecordedCalls().empty());
}

TEST_F(JniTest, AMissingMethodDoesNothingAndIsLoggedOnce) {
    host_test::CapturedLog log;
    installJniHost({jni_test::kPartialActivity, jni_test::kHintReward, jni_test::kTweetReward});
    // The VM lives as long as the process, so the Java counter may already hold calls from another
    // test. Only the difference is compared.
    const int wallAdsBefore = jvm.callStaticInt(jni_test::kPartialActivity, "getWallAdsShown");
    // Only onSceneEnter(String) is there, which is not the host's method.
    onSceneEnter(1);
    EXPECT_FALSE(env->ExceptionCheck());
    // A second call to the same absent method, so that the count of 1 below means once per method
    // and not once per call.
    onSceneEnter(5);
    reportFlurryWithEvent("T_Start");
    reportFlurryWithEvent("T_Help");
    showWallAd();
    showWallAd();
    EXPECT_FALSE(env->ExceptionCheck());
    // A method the activity does have still returns its real answer, while the absent one in the
    // next line falls back to false.
    EXPECT_TRUE(getIsConnected());
    EXPECT_FALSE(showPopAdReviewRequestWithTag("review"));

    const auto lines = log.messagesTagged("NativeInterface");
    // The message carries the JNI signature, which tells the absent onSceneEnter(int) from the
    // String overload that exists.
    EXPECT_EQ(countContaining(lines, "onSceneEnter(I)V"), 1);
    EXPECT_EQ(countContaining(lines, "reportFlurryWithEvent(Ljava/lang/String;)V"), 1);
    EXPECT_EQ(countContaining(lines, "showPopAdReviewRequestWithTag"), 1);
    EXPECT_EQ(countContaining(lines, "showWallAd"), 0);
    // The methods that are there still run.
    EXPECT_EQ(jvm.callStaticInt(jni_test::kPartialActivity, "getWallAdsShown"), wallAdsBefore + 2);
    // The activity lacks the window size natives, which is said too.
    EXPECT_EQ(countContaining(lines, "windowSizeX"), 1);
}

TEST_F(JniTest, AnExceptionTheHostThrowsIsLoggedAndCleared) {
    host_test::CapturedLog log;
    installJniHost({jni_test::kPartialActivity, jni_test::kHintReward, jni_test::kTweetReward});
    const int wallAdsBefore = jvm.callStaticInt(jni_test::kPartialActivity, "getWallAdsShown");
    showReviewPopup();
    EXPECT_FALSE(env->ExceptionCheck());
    // This query throws in Java, so there is no result to pass on, and the caller gets 0.
    EXPECT_EQ(getChanceTimeFrequency(), 0);
    EXPECT_FALSE(env->ExceptionCheck());
    // A later call still works.
    showWallAd();
    EXPECT_EQ(jvm.callStaticInt(jni_test::kPartialActivity, "getWallAdsShown"), wallAdsBefore + 1);
    const auto lines = log.messagesTagged("NativeInterface");
    EXPECT_EQ(countContaining(lines, "showReviewPopup threw"), 1);
    EXPECT_EQ(countContaining(lines, "java.lang.IllegalStateException: no review today"), 1);
    EXPECT_EQ(countContaining(lines, "getChanceTimeFrequency threw"), 1);
}

TEST_F(JniTest, BindingNativesReportsWhatIsMissing) {
    // Binding everything succeeds first, before the log is captured, so the lines counted below
    // come from the second binding alone.
    EXPECT_TRUE(host::bindNativeMethods(env, jni_test::recordingSettings()));
    EXPECT_FALSE(env->ExceptionCheck());
    host_test::CapturedLog log;
    // Each name has a different fault: an activity without the window size natives, a hint class
    // that does not exist, and a class without tweetCompleted(I)V in the tweet position. All of
    // them must be reported, so binding has to go on after the first failure.
    EXPECT_FALSE(
        host::bindNativeMethods(env, {jni_test::kPartialActivity, "midnightward/jnitest/NoSuchHint",
                                      jni_test::kRecordingActivity}));
    EXPECT_FALSE(env->ExceptionCheck());
    const auto lines = log.messagesTagged("NativeInterface");
    EXPECT_EQ(countContaining(lines, "windowSizeX()F"), 1);
    EXPECT_EQ(countContaining(lines, "windowSizeY()F"), 1);
    EXPECT_EQ(countContaining(lines, "NoSuchHint"), 1);
    EXPECT_EQ(countContaining(lines, "tweetCompleted(I)V"), 1);
}
