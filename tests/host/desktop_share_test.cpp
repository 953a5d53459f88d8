// The desktop's stand-ins for the phone's leader board and share sheet: the best scores go to
// the game to show, and a shared picture is saved into the user's pictures folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/FileUtils.h"
#include "host/bridge/NativeInterface.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/PicturesFolder.h"
#include "tests/host/HostTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Owns a unique temporary folder and deletes it with its contents at the end of the scope.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "mw_share_XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Scratch() {
        // Errors end up here and are ignored, since a destructor must not throw.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

host::EnvLookup lookup(std::map<std::string, std::string> env) {
    // The map moves into the closure, so the pointers handed out stay valid as long as the closure
    // lives, even when the argument was a temporary.
    return [env = std::move(env)](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
}

}  // namespace

TEST(PicturesFolder, FollowsTheXdgUserFoldersWithHomeExpanded) {
    Scratch config;
    {
        // The block closes the stream, so the text is on disk before picturesFolder reads it.
        std::ofstream dirs(config.path / "user-dirs.dirs");
        dirs << "# written by xdg-user-dirs-update\n"
             << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
             << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    }
    const std::string cfg = config.path.string();
    // The comment and the desktop entry are passed over, and $HOME is replaced by the HOME from
    // the lookup, giving /home/ann/Bilder.
    EXPECT_EQ(host::picturesFolder(lookup({{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", cfg}})),
              "/home/ann/Bilder");
    // The environment wins over the file.
    EXPECT_EQ(host::picturesFolder(lookup(
                  {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", cfg}, {"XDG_PICTURES_DIR", "/p"}})),
              "/p");
    // No file and nothing set: ~/Pictures; no home at all: nowhere.
    EXPECT_EQ(host::picturesFolder(lookup({{"HOME", "/home/bo"}, {"XDG_CONFIG_HOME", "/none"}})),
              "/home/bo/Pictures");
    EXPECT_EQ(host::picturesFolder(lookup({})), "");
}

TEST(PicturesFolder, SavingNeverOverwritesAndFailsQuietly) {
    Scratch dir;
    const fs::path source = dir.path / "share.png";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is copied.
    std::ofstream(source) << "png";
    const std::string folder = (dir.path / "Pictures").string();  // made on the way
    const std::string first = host::savePictureCopy(source.string(), folder, "20260101-120000");
    // The same stamp forces a name clash, and the second copy gets "-2" in front of the extension.
    const std::string second = host::savePictureCopy(source.string(), folder, "20260101-120000");
    EXPECT_EQ(first, folder + "/midnight-ward-20260101-120000.png");
    EXPECT_EQ(second, folder + "/midnight-ward-20260101-120000-2.png");
    EXPECT_TRUE(fs::exists(first) && fs::exists(second));
    // A missing source and an empty target folder both give an empty path instead of an exception.
    EXPECT_EQ(host::savePictureCopy((dir.path / "missing.png").string(), folder, "x"), "");
    EXPECT_EQ(host::savePictureCopy(source.string(), "", "x"), "");
}

TEST(DesktopShare, RankingSendsTheBestScoresAndShareSavesThePictureWithANotice) {
    Scratch dir;
    eng::TestHarness harness;
    fs::create_directories(dir.path / "images");
    std::ofstream(dir.path / "images" / "share_image.png") << "png";
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string oldRoot = files.getResourceRoot();
    // images/share_image.png is now looked up in the scratch folder. FileUtils is shared by the
    // whole process, so the old root has to be put back.
    files.setResourceRoot(dir.path.string());

    host::DesktopHostSettings settings;
    settings.picturesFolder = (dir.path / "Pictures").string();
    host::DesktopHost desktop("", settings);
    host::installHost(&desktop);
    std::vector<double> shown;
    std::vector<std::string> notices;
    eng::EventDispatcher& events = eng::Director::getInstance().getEventDispatcher();
    // The cast relies on the event carrying an eng::Value that holds a list; the numbers are
    // copied out while the event is being handled.
    events.addCustomEventListener(host::kLocalRankingEvent, [&](eng::EventCustom* e) {
        for (const eng::Value& v : static_cast<eng::Value*>(e->getUserData())->asValueVector())
            shown.push_back(v.asDouble());
    });
    events.addCustomEventListener(host::kHostNoticeEvent, [&](eng::EventCustom* e) {
        notices.push_back(static_cast<eng::Value*>(e->getUserData())->asString());
    });

    host_test::CapturedLog quiet;
    rankingReportScore(7, 1);
    rankingReportScore(12, 1);
    // This test advances no frames, so the ranking and the later notice must both be dispatched
    // within the bridge calls themselves.
    rankingShowLeaderBoard(1);
    launchTwitterWithImage("text", "images/share_image.png");
    // The host and the resource root are restored before the checks, so a failing ASSERT cannot
    // leave them behind for later tests.
    host::installHost(nullptr);
    files.setResourceRoot(oldRoot);

    EXPECT_EQ(shown, (std::vector<double>{12, 7}));
    // Guards notices[0] below.
    ASSERT_EQ(notices.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the file name is left open.
    EXPECT_EQ(notices[0].rfind("Picture saved to " + settings.picturesFolder + "/", 0), 0u)
        << notices[0];
    // Counts the folder's entries: one share must leave one picture.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(settings.picturesFolder), fs::directory_iterator()),
        1);
}
