/*
 * Checks that the bridge's free functions reach the installed host once each, under the expected
 * name and with their arguments turned into text. Tables pair a lambda with the call it should
 * leave behind, and a loop runs each row against a recording FakeHost. The fake installs itself
 * while it lives and puts the former host back when destroyed, which the no-host and nested tests
 * rely on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "host/bridge/NativeInterface.h"
#include "host/fake/FakeHost.h"

using host::FakeHost;
using Call = FakeHost::Call;

TEST(BridgeCalls, EachCallReachesTheHostWithItsArguments) {
    struct Case {
        std::function<void()> call;
        Call expected;
    };
    // Numbers are compared as text, so 320.0f must arrive as "320" without decimals. 1LL << 40
    // must arrive as 1099511627776, which a 32-bit integer on the way would lose, and a null
    // string must arrive as an empty one.
    const Case cases[] = {
        {[] { setWindowSize(320.0f, 568.0f); }, {"setWindowSize", {"320", "568"}}},
        {[] { onSceneEnter(5); }, {"onSceneEnter", {"5"}}},
        {[] { rankingShowLeaderBoard(1); }, {"rankingShowLeaderBoard", {"1"}}},
        {[] { rankingReportScore(30, 1); }, {"rankingReportScore", {"30", "1"}}},
        {[] { rankingReportScore(1LL << 40, 1); }, {"rankingReportScore", {"1099511627776", "1"}}},
        {[] { launchWebView("tavoro_appinfo"); }, {"launchWebView", {"tavoro_appinfo"}}},
        {[] { reportFlurryWithEvent("T_Start"); }, {"reportFlurryWithEvent", {"T_Start"}}},
        {[] { launchTwitterWithImage("msg", "images/share_image.png"); },
         {"launchTwitterWithImage", {"msg", "images/share_image.png"}}},
        {[] { oauthLaunchTwitterWithImage("「たすけて」", "images/share_image.png"); },
         {"oauthLaunchTwitterWithImage", {"「たすけて」", "images/share_image.png"}}},
        {[] { reportFlurryWithGameCount(4); }, {"reportFlurryWithGameCount", {"4"}}},
        {[] { showInterstitialAdWithCount(7); }, {"showInterstitialAdWithCount", {"7"}}},
        {[] { showInterstitialAdEveryTime(); }, {"showInterstitialAdEveryTime", {}}},
        {[] { showReviewPopup(); }, {"showReviewPopup", {}}},
        {[] { showWallAd(); }, {"showWallAd", {}}},
        {[] { launchWebView(nullptr); }, {"launchWebView", {""}}},
    };
    FakeHost fake;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.name);
        // One fake serves the whole table, so without this the count below would be wrong from the
        // second row on.
        fake.clearCalls();
        c.call();
        // Ends the test before the index below could read from an empty list.
        ASSERT_EQ(fake.getCalls().size(), 1u);
        EXPECT_EQ(fake.getCalls()[0], c.expected);
    }
}

// The part of the host's interface the game never calls still reaches a host that offers it.
TEST(BridgeCalls, CallsTheGameNeverMakesStillReachTheHost) {
    struct Case {
        std::function<void()> call;
        Call expected;
    };
    // The expected names are the host's, so addWebViewJNI is recorded as addWebView. 1LL << 33 is
    // 8589934592 and needs 64 bits all the way.
    const Case cases[] = {
        {[] { launchTwitter(2, 1LL << 33, "msg"); }, {"launchTwitter", {"2", "8589934592", "msg"}}},
        {[] { launchTwitterWithMessage("msg"); }, {"launchTwitterWithMessage", {"msg"}}},
        {[] { oauthLaunchTwitterWithMessage("msg"); }, {"oauthLaunchTwitterWithMessage", {"msg"}}},
        {[] { cancelFelloLocalNotification("n1"); }, {"cancelFelloLocalNotification", {"n1"}}},
        {[] { showPopAdInterstitialWithTag("pop"); }, {"showPopAdInterstitialWithTag", {"pop"}}},
        {[] { addWebViewJNI("tavoro_appinfo"); }, {"addWebView", {"tavoro_appinfo"}}},
        {[] { closeWebViewJNI(); }, {"closeWebView", {}}},
        {[] { showExitAd(); }, {"showExitAd", {}}},
        {[] { showIndicator(); }, {"showIndicator", {}}},
        {[] { hideIndicator(); }, {"hideIndicator", {}}},
        {[] { showFelloLocalNotification("wake", 3600, "n1"); },
         {"showFelloLocalNotification", {"wake", "3600", "n1"}}},
        {[] { showHintAlert("hint", 4); }, {"showHintAlert", {"hint", "4"}}},
        {[] { showPopAdReviewRequestWithTag(nullptr); }, {"showPopAdReviewRequestWithTag", {""}}},
    };
    FakeHost fake;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.name);
        fake.clearCalls();
        c.call();
        ASSERT_EQ(fake.getCalls().size(), 1u);
        EXPECT_EQ(fake.getCalls()[0], c.expected);
    }
    // The fake answers false until told otherwise; seeing both answers shows that the result comes
    // from the host.
    EXPECT_FALSE(showPopAdReviewRequestWithTag("review"));
    fake.setReviewRequestAnswer(true);
    EXPECT_TRUE(showPopAdReviewRequestWithTag("review"));
}

TEST(BridgeCalls, QueriesAnswerWhatTheHostSays) {
    FakeHost fake;
    EXPECT_EQ(getChanceTimeFrequency(), 0);
    EXPECT_FALSE(getIsConnected());
    fake.setChanceTimeFrequency(3);
    fake.setIsConnected(true);
    EXPECT_EQ(getChanceTimeFrequency(), 3);
    EXPECT_TRUE(getIsConnected());
    // Queries are recorded like other calls: one from before the settings changed and one from
    // after.
    EXPECT_EQ(fake.callsNamed("getIsConnected").size(), 2u);
    EXPECT_TRUE(getIsNeedToDisplay());
}

TEST(BridgeCalls, WithoutAHostCallsDoNothingAndQueriesAnswerNo) {
    { FakeHost fake; }
    // The fake that has just come and gone must leave no host behind, or the calls below would not
    // test its absence.
    ASSERT_EQ(host::getInstalledHost(), nullptr);
    onSceneEnter(1);
    rankingReportScore(3, 1);
    oauthLaunchTwitterWithImage(nullptr, nullptr);
    showExitAd();
    EXPECT_FALSE(showPopAdReviewRequestWithTag("review"));
    EXPECT_EQ(getChanceTimeFrequency(), 0);
    EXPECT_FALSE(getIsConnected());
    // Unlike the other queries, this one answers true even with no host.
    EXPECT_TRUE(getIsNeedToDisplay());
}

TEST(BridgeCalls, NestedFakeHostsRestoreTheOuterOne) {
    FakeHost outer;
    {
        FakeHost inner;
        onSceneEnter(2);
        EXPECT_EQ(inner.getCalls().size(), 1u);
    }
    onSceneEnter(3);
    // A size of one shows that scene 2 went to the inner fake alone.
    ASSERT_EQ(outer.getCalls().size(), 1u);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(outer.getCalls()[0], (Call{"onSceneEnter", {"3"}}));
}
