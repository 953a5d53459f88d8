/*
 * Passes the game's free-function calls on to a single installed host object. Every forwarding
 * function first reads one shared pointer: with a host it makes the matching virtual call, turning
 * C strings into std::string on the way; without one it returns at once, with 0 or false where an
 * answer is due. Nothing is queued, so installHost() has to run before a call that should reach
 * the host. The window size alone is also kept here, for the host to read back.
 */
#include "host/bridge/NativeInterface.h"

#include <atomic>

#include "engine/base/Log.h"
#include "host/bridge/HostInterface.h"

namespace {
// Returns a reference to the pointer itself, so that installHost() can assign through it. The
// pointer is plain and has no lock, which is why it must be set before other threads can come in.
host::HostInterface*& installed() {
    static host::HostInterface* current = nullptr;
    return current;
}

// The size told to the host at start-up, which it may ask for again from its own thread.
std::atomic<float> windowWidth{0.0f};
std::atomic<float> windowHeight{0.0f};

// A null text stands for an empty one, as a failed string conversion would give.
std::string text(const char* s) {
    // Building a std::string from null is undefined, hence the test. In the calls below the result
    // is a temporary that ends with the forwarding call, so a host that works on later needs its
    // own copy.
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
    // Stored before the host is told: a host that asks windowSizeX() from inside its own
    // setWindowSize() already gets the new width. The size is kept without a host too.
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

// The parameter is called message, unlike in the header, because one called text would hide the
// text() helper the body needs.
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
    // 0 means the chance time is never offered, so the game can run without a host.
    return h ? h->getChanceTimeFrequency() : 0;
}

bool getIsConnected() {
    auto* h = installed();
    return h ? h->getIsConnected() : false;
}

bool getIsNeedToDisplay() {
    return true;
}

void launchTwitter(int number, long long value, const char* message) {
    if (auto* h = installed())
        h->launchTwitter(number, value, text(message));
}

void launchTwitterWithMessage(const char* message) {
    if (auto* h = installed())
        h->launchTwitterWithMessage(text(message));
}

void oauthLaunchTwitterWithMessage(const char* message) {
    if (auto* h = installed())
        h->oauthLaunchTwitterWithMessage(text(message));
}

void cancelFelloLocalNotification(const char* tag) {
    if (auto* h = installed())
        h->cancelFelloLocalNotification(text(tag));
}

void showPopAdInterstitialWithTag(const char* tag) {
    if (auto* h = installed())
        h->showPopAdInterstitialWithTag(text(tag));
}

void addWebViewJNI(const char* page) {
    if (auto* h = installed())
        h->addWebView(text(page));
}

void closeWebViewJNI() {
    if (auto* h = installed())
        h->closeWebView();
}

void showExitAd() {
    if (auto* h = installed())
        h->showExitAd();
}

void showIndicator() {
    if (auto* h = installed())
        h->showIndicator();
}

void hideIndicator() {
    if (auto* h = installed())
        h->hideIndicator();
}

void showFelloLocalNotification(const char* message, int number, const char* tag) {
    if (auto* h = installed())
        h->showFelloLocalNotification(text(message), number, text(tag));
}

void showHintAlert(const char* message, int number) {
    if (auto* h = installed())
        h->showHintAlert(text(message), number);
}

// False comes back both without a host and from a host that keeps the interface's default.
bool showPopAdReviewRequestWithTag(const char* tag) {
    auto* h = installed();
    return h ? h->showPopAdReviewRequestWithTag(text(tag)) : false;
}

float windowSizeX() {
    ENG_LOG_DEBUG(host::kLogTag, "windowSizeX");
    // One read of the atomic into a plain float, so the logged and the returned value cannot
    // differ; %f also needs a number, not the atomic object. It is 0 before the first
    // setWindowSize().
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
