/*
 * Forwards the game's host calls to static methods of one Java class. Each override only pairs a
 * Java name and signature with its arguments; call() gets an env for the current thread and hands
 * over to JavaHostClass, which does the lookup, the conversion and the error handling. Void calls
 * drop the outcome, while queries turn a missing answer into 0 or false. Signatures are plain text
 * that the compiler cannot check against the arguments, so both must be changed together.
 */
#include "host/jni/JniHost.h"

#include "host/jni/NativeMethods.h"
#include "host/jni/ThreadEnv.h"

namespace host {

namespace {
// Shared by the methods that take one string and return nothing.
constexpr const char* kText = "(Ljava/lang/String;)V";
}  // namespace

// Both the class lookup and the binding use the caller's env, because FindClass depends on the
// class loader of that thread. The result of the binding is not needed: a native method that stays
// unbound does not stop calls in the other direction.
JniHost::JniHost(JavaVM* vm, JNIEnv* env, const JniHostSettings& settings)
    : vm_(vm), activity_(env, settings.activityClass) {
    bindNativeMethods(env, settings);
}

JniHost::~JniHost() {
    // The destructor may run on another thread than the constructor, so it gets its own env to
    // give the global reference back.
    ThreadEnv env(vm_);
    activity_.release(env.get());
}

std::optional<jvalue> JniHost::call(const char* method, const char* signature, JavaReturn returns,
                                    std::initializer_list<JavaArg> args) {
    // Checked first, so that a thread is not attached to the VM for a call that cannot happen.
    if (!activity_.getIsFound())
        return std::nullopt;
    // Has to live until callStatic() returns, since the env it holds is used throughout the call.
    ThreadEnv env(vm_);
    return activity_.callStatic(env.get(), method, signature, returns, args);
}

void JniHost::setWindowSize(float width, float height) {
    callVoid("setWindowSize", "(FF)V", {width, height});
}
void JniHost::onSceneEnter(int sceneCode) {
    callVoid("onSceneEnter", "(I)V", {sceneCode});
}
void JniHost::rankingShowLeaderBoard(int board) {
    callVoid("rankingShowLeaderBoard", "(I)V", {board});
}
void JniHost::rankingReportScore(long long score, int board) {
    // The cast picks the jlong constructor of JavaArg; where jlong is a plain long, a long long
    // would fit several constructors equally well and not compile.
    callVoid("rankingReportScore", "(JI)V", {static_cast<jlong>(score), board});
}
void JniHost::launchWebView(const std::string& page) {
    callVoid("launchWebView", kText, {page});
}
void JniHost::reportFlurryWithEvent(const std::string& event) {
    callVoid("reportFlurryWithEvent", kText, {event});
}
void JniHost::reportFlurryWithGameCount(int playCount) {
    callVoid("reportFlurryWithGameCount", "(I)V", {playCount});
}
void JniHost::launchTwitterWithImage(const std::string& text, const std::string& image) {
    callVoid("launchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V", {text, image});
}
void JniHost::oauthLaunchTwitterWithImage(const std::string& text, const std::string& image) {
    callVoid("oauthLaunchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V",
             {text, image});
}
void JniHost::showInterstitialAdWithCount(int playCount) {
    // The Java method has another name than the C++ one, here and in
    // showInterstitialAdEveryTime(); renaming either side to match breaks the lookup.
    callVoid("showOptionalAd", "(I)V", {playCount});
}
void JniHost::showInterstitialAdEveryTime() {
    callVoid("showOptionalAdRank", "()V");
}
void JniHost::showReviewPopup() {
    callVoid("showReviewPopup", "()V");
}
void JniHost::showWallAd() {
    callVoid("showWallAd", "()V");
}
int JniHost::getChanceTimeFrequency() {
    const auto answer = call("getChanceTimeFrequency", "()I", JavaReturn::Int);
    // A class or method that is missing, or a Java exception, reads as a frequency of 0.
    return answer ? answer->i : 0;
}
bool JniHost::getIsConnected() {
    const auto answer = call("getIsConnected", "()Z", JavaReturn::Boolean);
    return answer && answer->z == JNI_TRUE;
}
void JniHost::launchTwitter(int number, long long value, const std::string& text) {
    callVoid("launchTwitter", "(IJLjava/lang/String;)V", {number, static_cast<jlong>(value), text});
}
void JniHost::launchTwitterWithMessage(const std::string& text) {
    callVoid("launchTwitterWithMessage", kText, {text});
}
void JniHost::oauthLaunchTwitterWithMessage(const std::string& text) {
    callVoid("oauthLaunchTwitterWithMessage", kText, {text});
}
void JniHost::cancelFelloLocalNotification(const std::string& tag) {
    callVoid("cancelFelloLocalNotification", kText, {tag});
}
void JniHost::showPopAdInterstitialWithTag(const std::string& tag) {
    callVoid("showPopAdInterstitialWithTag", kText, {tag});
}
void JniHost::addWebView(const std::string& page) {
    callVoid("addWebView", kText, {page});
}
void JniHost::closeWebView() {
    callVoid("closeWebView", "()V");
}
void JniHost::showExitAd() {
    callVoid("showExitAd", "()V");
}
void JniHost::showIndicator() {
    callVoid("showIndicator", "()V");
}
void JniHost::hideIndicator() {
    callVoid("hideIndicator", "()V");
}
void JniHost::showFelloLocalNotification(const std::string& text, int number,
                                         const std::string& tag) {
    // The arguments follow the signature's order, string, int, string; Java reads each jvalue as
    // the type the signature gives at that place.
    callVoid("showFelloLocalNotification", "(Ljava/lang/String;ILjava/lang/String;)V",
             {text, number, tag});
}
void JniHost::showHintAlert(const std::string& text, int number) {
    callVoid("showHintAlert", "(Ljava/lang/String;I)V", {text, number});
}
bool JniHost::showPopAdReviewRequestWithTag(const std::string& tag) {
    const auto answer =
        call("showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z", JavaReturn::Boolean, {tag});
    // False covers both a Java answer of false and a call that failed.
    return answer && answer->z == JNI_TRUE;
}

}  // namespace host
