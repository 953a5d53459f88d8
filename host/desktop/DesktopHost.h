#pragma once

// The host on a desktop: no advertising, network or sharing. Every call is logged under
// "NativeInterface"; reported scores go to a local leader board in the save folder. A share
// is never reported as done: the desktop cannot share, so it sends no tweetCompleted at all.

#include <cstdlib>
#include <functional>
#include <string>

#include "host/bridge/HostInterface.h"
#include "host/desktop/LocalLeaderBoard.h"

namespace host {

// Answers the desktop gives to the game's questions. From the environment:
// MW_HOST_CONNECTED ("1" or "true": online) and MW_HOST_CHANCE_TIME_FREQUENCY (a whole
// number >= 0); both off / 0 when unset or unreadable.
struct DesktopHostSettings {
    bool connected = false;
    int chanceTimeFrequency = 0;
    // Where sharing saves its picture; empty: nowhere (the share is only logged).
    std::string picturesFolder;

    using Lookup = std::function<const char*(const char*)>;
    static DesktopHostSettings fromEnvironment(const Lookup& getenv = std::getenv);
};

class DesktopHost : public HostInterface {
  public:
    static constexpr const char* kLeaderBoardFile = "leaderboard.txt";

    // `saveFolder` ends with a separator; empty keeps the leader board in memory only.
    DesktopHost(const std::string& saveFolder, DesktopHostSettings settings);

    const LocalLeaderBoard& getLeaderBoard() const { return leaderBoard_; }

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

  private:
    // The desktop's share: the picture copied into the pictures folder, and a notice.
    void savePicture(const std::string& image);

    DesktopHostSettings settings_;
    LocalLeaderBoard leaderBoard_;
};

}  // namespace host
