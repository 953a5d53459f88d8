#pragma once

// What the game needs from the application around it: advertising, the leader board,
// sharing, the review prompt, the web view and analytics. One implementation is installed at
// start-up (desktop, fake for tests, a phone host later); the bridge functions forward to it.
// No call waits for the host: answers to a share come back through tweetCompleted().

#include <string>

namespace host {

class HostInterface {
  public:
    virtual ~HostInterface() = default;

    virtual void setWindowSize(float width, float height) = 0;
    virtual void onSceneEnter(int sceneCode) = 0;
    virtual void rankingShowLeaderBoard(int board) = 0;
    virtual void rankingReportScore(long long score, int board) = 0;
    virtual void launchWebView(const std::string& page) = 0;
    virtual void reportFlurryWithEvent(const std::string& event) = 0;
    virtual void reportFlurryWithGameCount(int playCount) = 0;
    // Shares without telling the game how it went.
    virtual void launchTwitterWithImage(const std::string& text, const std::string& image) = 0;
    // Shares and answers later through tweetCompleted(), result 1 meaning done.
    virtual void oauthLaunchTwitterWithImage(const std::string& text, const std::string& image) = 0;
    // The host's showOptionalAd.
    virtual void showInterstitialAdWithCount(int playCount) = 0;
    // The host's showOptionalAdRank.
    virtual void showInterstitialAdEveryTime() = 0;
    virtual void showReviewPopup() = 0;
    virtual void showWallAd() = 0;
    // Every how many attempts the chance time is offered; 0 never.
    virtual int getChanceTimeFrequency() = 0;
    virtual bool getIsConnected() = 0;

    // The rest of the host's interface. The game never calls it, so a host need not offer it:
    // these defaults behave like a method the host lacks.
    virtual void launchTwitter(int /*number*/, long long /*value*/, const std::string& /*text*/) {}
    virtual void launchTwitterWithMessage(const std::string& /*text*/) {}
    virtual void oauthLaunchTwitterWithMessage(const std::string& /*text*/) {}
    virtual void cancelFelloLocalNotification(const std::string& /*tag*/) {}
    virtual void showPopAdInterstitialWithTag(const std::string& /*tag*/) {}
    virtual void addWebView(const std::string& /*page*/) {}
    virtual void closeWebView() {}
    virtual void showExitAd() {}
    virtual void showIndicator() {}
    virtual void hideIndicator() {}
    virtual void showFelloLocalNotification(const std::string& /*text*/, int /*number*/,
                                            const std::string& /*tag*/) {}
    virtual void showHintAlert(const std::string& /*text*/, int /*number*/) {}
    virtual bool showPopAdReviewRequestWithTag(const std::string& /*tag*/) { return false; }
};

}  // namespace host
