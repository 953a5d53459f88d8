/*
 * Answers the game's host calls on a desktop by logging them, with real work behind a few: scores
 * go into and come out of the local leader board, and a share copies its picture into a folder.
 * What the player should see goes back to the game as custom events, dispatched before the call
 * returns. The settings are fixed at construction, so the answers to the game's questions do not
 * change during the host's life.
 */
#include "host/desktop/DesktopHost.h"

#include <cerrno>
#include <cstring>

#include <ctime>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/FileUtils.h"
#include "host/bridge/NativeInterface.h"
#include "host/desktop/PicturesFolder.h"

namespace host {

// Starts from the defaults and replaces what the lookup finds. A lookup given by the caller stands
// in for the environment in all three settings, the folder search included.
DesktopHostSettings DesktopHostSettings::fromEnvironment(const Lookup& getenv) {
    DesktopHostSettings settings;
    // The match is exact and case-sensitive: "TRUE" or "yes" means not connected.
    if (const char* connected = getenv("MW_HOST_CONNECTED"))
        settings.connected =
            std::strcmp(connected, "1") == 0 || std::strcmp(connected, "true") == 0;
    if (const char* frequency = getenv("MW_HOST_CHANCE_TIME_FREQUENCY")) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an older error would
        // make a good number look bad.
        errno = 0;
        const long n = std::strtol(frequency, &end, 10);
        // The text must be a number to its end: "12" is taken, "12x" stops at the x, and an empty
        // text leaves end at the start, so the last two are refused and the default 0 stays. The
        // upper bound also keeps the cast to int lossless.
        if (end != frequency && *end == '\0' && errno == 0 && n >= 0 && n <= 1000000)
            settings.chanceTimeFrequency = static_cast<int>(n);
        else
            ENG_LOG_WARN(kLogTag, "MW_HOST_CHANCE_TIME_FREQUENCY=%s ignored", frequency);
    }
    // Qualified because the plain name would find the struct's own data member here.
    settings.picturesFolder = host::picturesFolder(getenv);
    return settings;
}

namespace {

// Listeners run at once: every caller is on the game loop (a button's handler).
void dispatch(const char* event, eng::Value value) {
    // The value belongs to this call and is gone when it returns, so a listener must copy what it
    // wants to keep.
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(event, &value);
}

}  // namespace

// An empty folder has to give an empty path, which the board takes as memory only; the bare file
// name would land in the working directory.
DesktopHost::DesktopHost(const std::string& saveFolder, DesktopHostSettings settings)
    : settings_(settings),
      leaderBoard_(saveFolder.empty() ? std::string() : saveFolder + kLeaderBoardFile) {}

void DesktopHost::setWindowSize(float width, float height) {
    ENG_LOG_INFO(kLogTag, "setWindowSize %f x %f", width, height);
}

void DesktopHost::onSceneEnter(int sceneCode) {
    ENG_LOG_INFO(kLogTag, "onSceneEnter %d", sceneCode);
}

void DesktopHost::rankingShowLeaderBoard(int board) {
    // Each score brings its own leading space, so 900 and 700 on board 3 are logged as "3: 900
    // 700".
    std::string list;
    eng::ValueVector scores;
    for (long long score : leaderBoard_.getScores(board)) {
        list += " " + std::to_string(score);
        // A double is exact up to 2^53; a larger score may be rounded in the event, while the log
        // and the board keep the full integer.
        scores.emplace_back(static_cast<double>(score));
    }
    ENG_LOG_INFO(kLogTag, "rankingShowLeaderBoard %d:%s", board,
                 list.empty() ? " (empty)" : list.c_str());
    // Sent for an empty board too, so listeners must accept an empty list.
    dispatch(kLocalRankingEvent, eng::Value(std::move(scores)));
}

void DesktopHost::rankingReportScore(long long score, int board) {
    ENG_LOG_INFO(kLogTag, "rankingReportScore %lld to board %d", score, board);
    // The result can be dropped: the board logs a failed write itself and holds the scores in
    // memory either way.
    leaderBoard_.report(board, score);
}

void DesktopHost::launchWebView(const std::string& page) {
    ENG_LOG_INFO(kLogTag, "launchWebView %s", page.c_str());
}

void DesktopHost::reportFlurryWithEvent(const std::string& event) {
    ENG_LOG_INFO(kLogTag, "reportFlurryWithEvent %s", event.c_str());
}

void DesktopHost::reportFlurryWithGameCount(int playCount) {
    ENG_LOG_INFO(kLogTag, "reportFlurryWithGameCount %d", playCount);
}

void DesktopHost::launchTwitterWithImage(const std::string& text, const std::string& image) {
    ENG_LOG_INFO(kLogTag, "launchTwitterWithImage \"%s\" %s", text.c_str(), image.c_str());
    savePicture(image);
}

void DesktopHost::oauthLaunchTwitterWithImage(const std::string& text, const std::string& image) {
    // No answer: a "not done" answer would still block the game's touches for a second.
    ENG_LOG_INFO(kLogTag, "oauthLaunchTwitterWithImage \"%s\" %s: no answer", text.c_str(),
                 image.c_str());
    savePicture(image);
}

// Without a folder this ends silently; otherwise the player gets one notice, for success or for
// failure.
void DesktopHost::savePicture(const std::string& image) {
    if (settings_.picturesFolder.empty())
        return;
    // The name used when the local time cannot be had, so the copy still gets a usable file name.
    char stamp[32] = "picture";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    // If this comes back empty, savePictureCopy() treats it as a failure and the notice below says
    // so.
    const std::string source = eng::FileUtils::getInstance().fullPathForFilename(image);
    const std::string saved = savePictureCopy(source, settings_.picturesFolder, stamp);
    if (saved.empty()) {
        ENG_LOG_WARN(kLogTag, "cannot save %s into %s", image.c_str(),
                     settings_.picturesFolder.c_str());
        dispatch(kHostNoticeEvent, eng::Value(std::string("The picture could not be saved")));
        return;
    }
    ENG_LOG_INFO(kLogTag, "saved the share picture as %s", saved.c_str());
    dispatch(kHostNoticeEvent, eng::Value("Picture saved to " + saved));
}

void DesktopHost::showInterstitialAdWithCount(int playCount) {
    ENG_LOG_INFO(kLogTag, "showInterstitialAdWithCount %d", playCount);
}

void DesktopHost::showInterstitialAdEveryTime() {
    ENG_LOG_INFO(kLogTag, "showInterstitialAdEveryTime");
}

void DesktopHost::showReviewPopup() {
    ENG_LOG_INFO(kLogTag, "showReviewPopup");
}

void DesktopHost::showWallAd() {
    ENG_LOG_INFO(kLogTag, "showWallAd");
}

int DesktopHost::getChanceTimeFrequency() {
    ENG_LOG_INFO(kLogTag, "getChanceTimeFrequency %d", settings_.chanceTimeFrequency);
    return settings_.chanceTimeFrequency;
}

bool DesktopHost::getIsConnected() {
    ENG_LOG_INFO(kLogTag, "getIsConnected %s", settings_.connected ? "true" : "false");
    return settings_.connected;
}

}  // namespace host
