/*
 * Calls the plain C++ bridge functions and checks what a Java activity that records its calls
 * received, and what its answers become on the way back. A test installs the JNI host first,
 * because the bridge functions pass their calls to the installed host. It then drains the record
 * with takeRecordedCalls, so a comparison sees just the calls made since the last take. The
 * remaining tests cover calls from a thread foreign to the VM, many calls in a row on one attached
 * thread, and installing through the library's load entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "host/bridge/NativeInterface.h"
#include "host/jni/JniOnLoad.h"
#include "tests/host_jni/JniTestFixture.h"

using jni_test::JniTest;
using jni_test::RecordedCall;

namespace {
// Japanese, an emoji beyond U+FFFF and a two-byte letter: what the share text holds.
const std::string kShareText = "「たすけて」ステージ3をクリア😱 café #MidnightWard";
}  // namespace

TEST_F(JniTest, EveryBridgeCallReachesItsJavaMethodWithItsArguments) {
    struct Case {
        std::function<void()> call;
        RecordedCall expected;
    };
    // Each row pairs a bridge call with the Java method name and the arguments as text. The two
    // names may differ: showInterstitialAdWithCount(7) must arrive as showOptionalAd("7"), and
    // addWebViewJNI as addWebView. The wide numbers need 64 bits on the whole way: 1LL << 40 is
    // 1099511627776, and cut to 32 bits it would arrive as 0.
    const Case cases[] = {
        {[] { setWindowSize(320.0f, 568.0f); }, {"setWindowSize", {"320.0", "568.0"}}},
        {[] { onSceneEnter(5); }, {"onSceneEnter", {"5"}}},
        {[] { rankingShowLeaderBoard(1); }, {"rankingShowLeaderBoard", {"1"}}},
        {[] { rankingReportScore(30, 1); }, {"rankingReportScore", {"30", "1"}}},
        {[] { rankingReportScore(1LL << 40, 1); }, {"rankingReportScore", {"1099511627776", "1"}}},
        {[] { launchWebView("tavoro_appinfo"); }, {"launchWebView", {"tavoro_appinfo"}}},
        {[] { reportFlurryWithEvent("T_Start"); }, {"reportFlurryWithEvent", {"T_Start"}}},
        {[] { launchTwitterWithImage(kShareText.c_str(), "images/share_image.png"); },
         {"launchTwitterWithImage", {kShareText, "images/share_image.png"}}},
        {[] { oauthLaunchTwitterWithImage(kShareText.c_str(), "images/share_image.png"); },
         {"oauthLaunchTwitterWithImage", {kShareText, "images/share_image.png"}}},
        {[] { reportFlurryWithGameCount(4); }, {"reportFlurryWithGameCount", {"4"}}},
        {[] { showInterstitialAdWithCount(7); }, {"showOptionalAd", {"7"}}},
        {[] { showInterstitialAdEveryTime(); }, {"showOptionalAdRank", {}}},
        {[] { showReviewPopup(); }, {"showReviewPopup", {}}},
        {[] { showWallAd(); }, {"showWallAd", {}}},
        {[] { getChanceTimeFrequency(); }, {"getChanceTimeFrequency", {}}},
        {[] { getIsConnected(); }, {"getIsConnected", {}}},
        // The rest of the host's interface, which the game itself never calls.
        {[] { launchTwitter(2, 1LL << 33, "msg"); }, {"launchTwitter", {"2", "8589934592", "msg"}}},
        {[] { launchTwitterWithMessage(kShareText.c_str()); },
         {"launchTwitterWithMessage", {kShareText}}},
        {[] { oauthLaunchTwitterWithMessage("msg"); }, {"oauthLaunchTwitterWithMessage", {"msg"}}},
        {[] { cancelFelloLocalNotification("n1"); }, {"cancelFelloLocalNotification", {"n1"}}},
        {[] { showPopAdInterstitialWithTag("pop"); }, {"showPopAdInterstitialWithTag", {"pop"}}},
        {[] { addWebViewJNI("tavoro_appinfo"); }, {"addWebView", {"tavoro_appinfo"}}},
        {[] { closeWebViewJNI(); }, {"closeWebView", {}}},
        {[] { showExitAd(); }, {"showExitAd", {}}},
        {[] { showIndicator(); }, {"showIndicator", {}}},
        {[] { hideIndicator(); }, {"hideIndicator", {}}},
        {[] { showFelloLocalNotification("夜勤", 3600, "n1"); },
         {"showFelloLocalNotification", {"夜勤", "3600", "n1"}}},
        {[] { showHintAlert("hint", -4); }, {"showHintAlert", {"hint", "-4"}}},
        {[] { showPopAdReviewRequestWithTag("review"); },
         {"showPopAdReviewRequestWithTag", {"review"}}},
        // Texts Java could not read as they are.
        {[] { launchWebView(nullptr); }, {"launchWebView", {""}}},
        {[] { reportFlurryWithEvent("bad \xFF byte"); },
         {"reportFlurryWithEvent", {"bad \xEF\xBF\xBD byte"}}},
    };
    installJniHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.name);
        c.call();
        // An exception left pending here would spoil the JNI calls that follow, so it is checked
        // before the record is fetched.
        EXPECT_FALSE(env->ExceptionCheck());
        // Comparing with a list of one entry also catches a call that reached Java twice. Taking
        // empties the record for the next row.
        EXPECT_EQ(jvm.takeRecordedCalls(), std::vector<RecordedCall>{c.expected});
    }
}

TEST_F(JniTest, QueriesAnswerWhatJavaReturns) {
    installJniHost();
    struct Answers {
        int frequency;
        bool connected;
        bool reviewShown;
    };
    // The last row gives the two booleans different values, so answers swapped between
    // getIsConnected and the review request would show.
    for (const Answers& a :
         {Answers{3, true, true}, Answers{0, false, false}, Answers{1000000, true, false}}) {
        // jvalue is a union, so the member set must match the signature letter at the same
        // position: i for I, z for each Z.
        const jvalue args[] = {{.i = a.frequency},
                               {.z = static_cast<jboolean>(a.connected)},
                               {.z = static_cast<jboolean>(a.reviewShown)}};
        // An empty string means that Java threw nothing. The test stops otherwise, because the
        // queries would be compared with answers that were not set.
        ASSERT_EQ(jvm.callStatic(jni_test::kRecordingActivity, "setAnswers", "(IZZ)V", args), "");
        EXPECT_EQ(getChanceTimeFrequency(), a.frequency);
        EXPECT_EQ(getIsConnected(), a.connected);
        EXPECT_EQ(showPopAdReviewRequestWithTag("review"), a.reviewShown);
    }
    // Not the host's to answer.
    EXPECT_TRUE(getIsNeedToDisplay());
}

TEST_F(JniTest, AThreadTheVmDoesNotKnowIsAttachedForTheCallOnly) {
    installJniHost();
    jint before = 0, after = 0;
    // GetEnv gives JNI_EDETACHED on a thread the VM does not know. Asking before and after the two
    // calls shows that they attached the thread and also detached it again.
    std::thread gameThread([&] {
        JNIEnv* unused = nullptr;
        before = jvm.vm()->GetEnv(reinterpret_cast<void**>(&unused), JNI_VERSION_1_6);
        onSceneEnter(2);
        oauthLaunchTwitterWithImage(kShareText.c_str(), "images/share_image.png");
        after = jvm.vm()->GetEnv(reinterpret_cast<void**>(&unused), JNI_VERSION_1_6);
    });
    // The join comes before before and after are read, so the main thread sees the values the
    // other thread wrote.
    gameThread.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_EDETACHED);
    EXPECT_EQ(jvm.takeRecordedCalls(),
              (std::vector<RecordedCall>{
                  {"onSceneEnter", {"2"}},
                  {"oauthLaunchTwitterWithImage", {kShareText, "images/share_image.png"}}}));
    EXPECT_EQ(jvm.callStaticString(jni_test::kRecordingActivity, "getLastCallThread"),
              "midnight-ward host call");
}

// The test's thread stays attached, as a phone's game thread does: every reference a call
// left behind would stay too, and CheckJNI complains once a frame holds too many.
TEST_F(JniTest, CallsLeaveNoLocalReferencesBehind) {
    installJniHost();
    for (int i = 0; i < 200; ++i) {
        oauthLaunchTwitterWithImage(kShareText.c_str(), "images/share_image.png");
        showFelloLocalNotification("text", i, "tag");
        getIsConnected();
    }
    // 200 rounds of three calls make 600. The count shows that the loop really reached Java and
    // did not pass by doing nothing.
    EXPECT_EQ(jvm.takeRecordedCalls().size(), 600u);
}

TEST_F(JniTest, LoadingTheLibraryInstallsTheJniHost) {
    EXPECT_EQ(host::installJniHostOnLoad(nullptr), JNI_ERR);
    // The version returned is what a library's load function reports to the VM. The test stops on
    // anything else, since the calls below need the host this installs.
    ASSERT_EQ(host::installJniHostOnLoad(jvm.vm(), jni_test::recordingSettings()), JNI_VERSION_1_6);
    ASSERT_NE(host::getInstalledHost(), nullptr);
    onSceneEnter(1);
    EXPECT_EQ(jvm.takeRecordedCalls(), (std::vector<RecordedCall>{{"onSceneEnter", {"1"}}}));
    jvalue size{};
    // A native method without an implementation throws UnsatisfiedLinkError when called, so an
    // empty description shows that loading also bound the window size natives. The values
    // themselves are not looked at here.
    EXPECT_EQ(jvm.callStatic(jni_test::kRecordingActivity, "askWindowSize", "()[F", nullptr, &size),
              "");
    // The returned array is a local reference, and this thread never returns to Java to have it
    // released, so it is deleted by hand.
    env->DeleteLocalRef(size.l);
}
