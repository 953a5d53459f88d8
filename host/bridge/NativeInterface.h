#pragma once

// The bridge between the game and its host application. Game-to-host calls forward to the
// installed host::HostInterface; without one they do nothing and queries answer false or 0.
// Host-to-game calls may arrive on any thread: their events reach listeners on the game loop.

#include <string>

namespace host {
class HostInterface;

// Not owned; null removes the host. Main thread, before the first call.
void installHost(HostInterface* host);
HostInterface* getInstalledHost();

inline constexpr const char* kLogTag = "NativeInterface";
// Custom events the host's answers post.
inline constexpr const char* kShareDeHintEvent = "ShareDeHint";
// User data: an eng::Value holding a bool, true when the share was done. It lives only for
// the dispatch.
inline constexpr const char* kChanceTimeEvent = "ChanceTime";
// A host without a leader board screen of its own asks the game to show its best scores.
// User data: an eng::Value holding a list of numbers, best first.
inline constexpr const char* kLocalRankingEvent = "LocalRanking";
// A short line for the player (where a shared picture went). User data: an eng::Value string.
inline constexpr const char* kHostNoticeEvent = "HostNotice";
}  // namespace host

// Game to host.
void setWindowSize(float width, float height);
void onSceneEnter(int sceneCode);
void rankingShowLeaderBoard(int board);
void rankingReportScore(long long score, int board);
void launchWebView(const char* page);
void reportFlurryWithEvent(const char* event);
void launchTwitterWithImage(const char* text, const char* image);
void oauthLaunchTwitterWithImage(const char* text, const char* image);
void reportFlurryWithGameCount(int playCount);
void showInterstitialAdWithCount(int playCount);
void showInterstitialAdEveryTime();
void showReviewPopup();
void showWallAd();
int getChanceTimeFrequency();
bool getIsConnected();
// Always true.
bool getIsNeedToDisplay();

// The rest of the host's interface, which the game itself never calls; a host without the method
// does nothing and the query answers false.
void launchTwitter(int number, long long value, const char* text);
void launchTwitterWithMessage(const char* text);
void oauthLaunchTwitterWithMessage(const char* text);
void cancelFelloLocalNotification(const char* tag);
void showPopAdInterstitialWithTag(const char* tag);
// The host's addWebView and closeWebView.
void addWebViewJNI(const char* page);
void closeWebViewJNI();
void showExitAd();
void showIndicator();
void hideIndicator();
void showFelloLocalNotification(const char* text, int number, const char* tag);
void showHintAlert(const char* text, int number);
bool showPopAdReviewRequestWithTag(const char* tag);

// Host to game. The window size is the one last given to setWindowSize().
float windowSizeX();
float windowSizeY();
// Non-zero: posts "ShareDeHint" without data.
void hintNormCompleted(int done);
// If a scene is running when the game loop takes it up, posts "ChanceTime" 1/60 s later.
void tweetCompleted(int result);
