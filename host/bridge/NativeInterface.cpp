#include "host/bridge/NativeInterface.h"

#include <atomic>

#include "engine/base/Log.h"
#include "host/bridge/HostInterface.h"

namespace {
host::HostInterface*& installed() {
    static host::HostInterface* current = nullptr;
    return current;
}

// The size told to the host at start-up, which it may ask for again from its own thread.
std::atomic<float> windowWidth{0.0f};
std::atomic<float> windowHeight{0.0f};

// A null text stands for an empty one, as a failed string conversion would give.
std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}
}  // namespace

namespace host {
void installHost(HostInterface* host) {
    installed() = host;
}
HostInterface* getInstalledHost() {
    return installed();
}
}  // namespace host

void setWindowSize(float width, float height) {
    windowWidth = width;
    windowHeight = height;
    if (auto* h = installed())
        h->setWindowSize(width, height);
}

void onSceneEnter(int sceneCode) {
    if (auto* h = installed())
        h->onSceneEnter(sceneCode);
}

void rankingShowLeaderBoard(int board) {
    if (auto* h = installed())
        h->rankingShowLeaderBoard(board);
}

void rankingReportScore(long long score, int board) {
    if (auto* h = installed())
        h->rankingReportScore(score, board);
}

void launchWebView(const char* page) {
    if (auto* h = installed())
        h->launchWebView(text(page));
}

void reportFlurryWithEvent(const char* event) {
    if (auto* h = installed())
        h->reportFlurryWithEvent(text(event));
}

void launchTwitterWithImage(const char* message, const char* image) {
    if (auto* h = installed())
        h->launchTwitterWithImage(text(message), text(image));
}

void oauthLaunchTwitterWithImage(const char* message, const char* image) {
    if (auto* h = installed())
        h->oauthLaunchTwitterWithImage(text(message), text(image));
}

void reportFlurryWithGameCount(int playCount) {
    if (auto* h = installed())
        h->reportFlurryWithGameCount(playCount);
}

void showInterstitialAdWithCount(int playCount) {
    if (auto* h = installed())
        h->showInterstitialAdWithCount(playCount);
}

void showInterstitialAdEveryTime() {
    if (auto* h = installed())
        h->showInterstitialAdEveryTime();
}

void showReviewPopup() {
    if (auto* h = installed())
        h->showReviewPopup();
}

void showWallAd() {
    if (auto* h = installed())
        h->showWallAd();
}

int getChanceTimeFrequency() {
    auto* h = installed();
    return h ? h->getChanceTimeFrequency() : 0;
}

bool getIsConnected() {
    auto* h = installed();
    return h ? h->getIsConnected() : false;
}

bool getIsNeedToDisplay() {
    return true;
}

float windowSizeX() {
    ENG_LOG_DEBUG(host::kLogTag, "windowSizeX");
    const float width = windowWidth;
    ENG_LOG_DEBUG(host::kLogTag, "windowSizeX %f", width);
    return width;
}

float windowSizeY() {
    ENG_LOG_DEBUG(host::kLogTag, "windowSizeY");
    const float height = windowHeight;
    ENG_LOG_DEBUG(host::kLogTag, "windowSizeY %f", height);
    return height;
}
