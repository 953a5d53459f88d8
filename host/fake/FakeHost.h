#pragma once

// A host for tests: records every call with its arguments (as text, numbers in their
// shortest form) and sends the host's two answers back on request.

#include <optional>
#include <string>
#include <vector>

#include "host/bridge/HostInterface.h"

namespace host {

class FakeHost : public HostInterface {
  public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        bool operator==(const Call& other) const = default;
    };

    // Installs itself as the bridge's host; puts the previous one back on destruction.
    FakeHost();
    ~FakeHost() override;
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    const std::vector<Call>& getCalls() const { return calls_; }
    std::vector<Call> callsNamed(const std::string& name) const;
    void clearCalls() { calls_.clear(); }

    void setChanceTimeFrequency(int frequency) { chanceTimeFrequency_ = frequency; }
    void setIsConnected(bool connected) { connected_ = connected; }
    void setReviewRequestAnswer(bool shown) { reviewRequestAnswer_ = shown; }
    // When set, every oauthLaunchTwitterWithImage answers at once with this result.
    void setTweetAnswer(std::optional<int> result) { tweetAnswer_ = result; }

    // The host's answers, through the bridge as a real host would send them.
    void sendHintNormCompleted(int done);
    void sendTweetCompleted(int result);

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
    // Answers setReviewRequestAnswer().
    bool showPopAdReviewRequestWithTag(const std::string& tag) override;

  private:
    void record(std::string name, std::vector<std::string> args = {});

    std::vector<Call> calls_;
    int chanceTimeFrequency_ = 0;
    bool connected_ = false;
    bool reviewRequestAnswer_ = false;
    std::optional<int> tweetAnswer_;
    HostInterface* previous_ = nullptr;
};

}  // namespace host
