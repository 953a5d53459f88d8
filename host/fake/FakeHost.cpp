/*
 * Stands in for a real host in tests: an overridden call appends its name and its arguments,
 * turned into text, to one log and launches nothing. Queries log themselves too, then return a
 * value the test can set beforehand. Construction puts the object into the bridge and destruction
 * restores what was there, so nested fakes must end in reverse order of creation. Answers travel
 * the other way, through the bridge's global functions, either when the test sends them or from
 * within a recorded call.
 */
#include "host/fake/FakeHost.h"

#include <cstdio>

#include "host/bridge/NativeInterface.h"

namespace host {

namespace {
// Nine significant digits tell any two floats apart, and %g drops trailing zeros, so 640.0f is
// logged as "640" and 0.5f as "0.5".
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}
}  // namespace

// The initializer reads the current host before the body replaces it; the other order would save
// this object as its own predecessor.
FakeHost::FakeHost() : previous_(getInstalledHost()) {
    installHost(this);
}

FakeHost::~FakeHost() {
    // If another host has been installed since, it stays; restoring here would throw it out.
    if (getInstalledHost() == this)
        installHost(previous_);
}

// Returns copies in call order, so a result outlives clearCalls() and does not grow with later
// calls.
std::vector<FakeHost::Call> FakeHost::callsNamed(const std::string& name) const {
    std::vector<Call> found;
    for (const Call& call : calls_) {
        if (call.name == name)
            found.push_back(call);
    }
    return found;
}

void FakeHost::sendHintNormCompleted(int done) {
    ::hintNormCompleted(done);
}

void FakeHost::sendTweetCompleted(int result) {
    ::tweetCompleted(result);
}

void FakeHost::record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
}

void FakeHost::setWindowSize(float width, float height) {
    record("setWindowSize", {number(width), number(height)});
}
void FakeHost::onSceneEnter(int sceneCode) {
    record("onSceneEnter", {number(sceneCode)});
}
void FakeHost::rankingShowLeaderBoard(int board) {
    record("rankingShowLeaderBoard", {number(board)});
}
void FakeHost::rankingReportScore(long long score, int board) {
    // std::to_string keeps all digits of a 64-bit score; through number(), 1234567890 would be
    // logged as "1.23456789e+09".
    record("rankingReportScore", {std::to_string(score), number(board)});
}
void FakeHost::launchWebView(const std::string& page) {
    record("launchWebView", {page});
}
void FakeHost::reportFlurryWithEvent(const std::string& event) {
    record("reportFlurryWithEvent", {event});
}
void FakeHost::reportFlurryWithGameCount(int playCount) {
    record("reportFlurryWithGameCount", {number(playCount)});
}
void FakeHost::launchTwitterWithImage(const std::string& text, const std::string& image) {
    record("launchTwitterWithImage", {text, image});
}
void FakeHost::oauthLaunchTwitterWithImage(const std::string& text, const std::string& image) {
    record("oauthLaunchTwitterWithImage", {text, image});
    // The answer arrives before this call returns, and after it was logged, so code reacting to it
    // already finds the call in the log. Without a set answer the test sends one itself.
    if (tweetAnswer_)
        sendTweetCompleted(*tweetAnswer_);
}
void FakeHost::showInterstitialAdWithCount(int playCount) {
    record("showInterstitialAdWithCount", {number(playCount)});
}
void FakeHost::showInterstitialAdEveryTime() {
    record("showInterstitialAdEveryTime");
}
void FakeHost::showReviewPopup() {
    record("showReviewPopup");
}
void FakeHost::showWallAd() {
    record("showWallAd");
}
int FakeHost::getChanceTimeFrequency() {
    record("getChanceTimeFrequency");
    return chanceTimeFrequency_;
}
bool FakeHost::getIsConnected() {
    record("getIsConnected");
    return connected_;
}
void FakeHost::launchTwitter(int n, long long value, const std::string& text) {
    record("launchTwitter", {number(n), std::to_string(value), text});
}
void FakeHost::launchTwitterWithMessage(const std::string& text) {
    record("launchTwitterWithMessage", {text});
}
void FakeHost::oauthLaunchTwitterWithMessage(const std::string& text) {
    record("oauthLaunchTwitterWithMessage", {text});
}
void FakeHost::cancelFelloLocalNotification(const std::string& tag) {
    record("cancelFelloLocalNotification", {tag});
}
void FakeHost::showPopAdInterstitialWithTag(const std::string& tag) {
    record("showPopAdInterstitialWithTag", {tag});
}
void FakeHost::addWebView(const std::string& page) {
    record("addWebView", {page});
}
void FakeHost::closeWebView() {
    record("closeWebView");
}
void FakeHost::showExitAd() {
    record("showExitAd");
}
void FakeHost::showIndicator() {
    record("showIndicator");
}
void FakeHost::hideIndicator() {
    record("hideIndicator");
}
void FakeHost::showFelloLocalNotification(const std::string& text, int n, const std::string& tag) {
    record("showFelloLocalNotification", {text, number(n), tag});
}
void FakeHost::showHintAlert(const std::string& text, int n) {
    record("showHintAlert", {text, number(n)});
}
bool FakeHost::showPopAdReviewRequestWithTag(const std::string& tag) {
    record("showPopAdReviewRequestWithTag", {tag});
    // False until the test sets another answer; the call is logged either way.
    return reviewRequestAnswer_;
}

}  // namespace host
