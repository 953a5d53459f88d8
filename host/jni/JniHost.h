#pragma once

// The host on a phone: every call goes to a static method of the activity class over JNI,
// looked up by name and signature (JniHostSettings names the classes):
//
//   setWindowSize "(FF)V"   onSceneEnter, rankingShowLeaderBoard, reportFlurryWithGameCount,
//   showOptionalAd (showInterstitialAdWithCount) "(I)V"   rankingReportScore "(JI)V"
//   launchWebView, reportFlurryWithEvent, launchTwitterWithMessage,
//   oauthLaunchTwitterWithMessage, cancelFelloLocalNotification, showPopAdInterstitialWithTag,
//   addWebView "(Ljava/lang/String;)V"
//   launchTwitterWithImage, oauthLaunchTwitterWithImage "(Ljava/lang/String;Ljava/lang/String;)V"
//   showOptionalAdRank (showInterstitialAdEveryTime), showReviewPopup, showWallAd, closeWebView,
//   showExitAd, showIndicator, hideIndicator "()V"
//   getChanceTimeFrequency "()I"   getIsConnected "()Z"
//   launchTwitter "(IJLjava/lang/String;)V"
//   showFelloLocalNotification "(Ljava/lang/String;ILjava/lang/String;)V"
//   showHintAlert "(Ljava/lang/String;I)V"   showPopAdReviewRequestWithTag "(Ljava/lang/String;)Z"
//
// A class or method that is missing does nothing (logged once) and queries answer false or 0;
// no Java exception is left pending. Calls may come from any thread: one the VM does not know
// is attached for the call. None waits for the host beyond the Java method's own run.

#include <jni.h>

#include "host/bridge/HostInterface.h"
#include "host/jni/JavaHostClass.h"
#include "host/jni/JniHostSettings.h"

namespace host {

class JniHost : public HostInterface {
  public:
    // `env` belongs to the calling thread, whose class loader must see the host's classes:
    // JNI_OnLoad, or a native method the activity calls. (A thread attached from native code
    // sees only the system classes on a phone.) Looks the classes up and binds the native
    // methods of NativeMethods.h.
    JniHost(JavaVM* vm, JNIEnv* env, const JniHostSettings& settings = {});
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    void setWindowSize(float width, float height) override;
    void onSceneEnter(int sceneCode) override;
    void rankingShowLeaderBoard(int board) override;
    void rankingReportScore(long long score, int board) override;
    void launchWebView(const std::string& page) override;
    void reportFlurryWithEvent(const std::string& event) override;
    void reportFlurryWithGameCount(int playCount) override;
    void launchTwitterWithImage(const std::string& text, const std::string& image) override;
    void oauthLaunchTwitterWithImage(const std::string& text, const std::string& image) override;
    void showInterstitialAdWithCount(int playCount) override;
    void showInterstitialAdEveryTime() override;
    void showReviewPopup() override;
    void showWallAd() override;
    int getChanceTimeFrequency() override;
    bool getIsConnected() override;
    void launchTwitter(int number, long long value, const std::string& text) override;
    void launchTwitterWithMessage(const std::string& text) override;
    void oauthLaunchTwitterWithMessage(const std::string& text) override;
    void cancelFelloLocalNotification(const std::string& tag) override;
    void showPopAdInterstitialWithTag(const std::string& tag) override;
    void addWebView(const std::string& page) override;
    void closeWebView() override;
    void showExitAd() override;
    void showIndicator() override;
    void hideIndicator() override;
    void showFelloLocalNotification(const std::string& text, int number,
                                    const std::string& tag) override;
    void showHintAlert(const std::string& text, int number) override;
    bool showPopAdReviewRequestWithTag(const std::string& tag) override;

  private:
    std::optional<jvalue> call(const char* method, const char* signature, JavaReturn returns,
                               std::initializer_list<JavaArg> args = {});
    void callVoid(const char* method, const char* signature,
                  std::initializer_list<JavaArg> args = {}) {
        call(method, signature, JavaReturn::Void, args);
    }

    JavaVM* vm_;
    JavaHostClass activity_;
};

}  // namespace host
