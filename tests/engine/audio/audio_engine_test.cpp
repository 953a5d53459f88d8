/*
 * Drives the audio engine against a backend that plays nothing and records what it is asked to do,
 * so the tests can check states, parameters and times without sound. The fixture builds a
 * temporary resource folder, points the file lookup at it and installs the recorder. Calls go in
 * through the engine, which resolves names to full paths, and come out as events and states of the
 * recorder. The engine and the file lookup are shared singletons, so each test must put back what
 * it changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

using namespace eng;
namespace fs = std::filesystem;
using State = RecordingAudioBackend::State;
using Kind = RecordingAudioBackend::Event::Kind;

namespace {
class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string and gives
        // each run a folder of its own.
        std::string pattern = (fs::temp_directory_path() / "mw_audio_XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(root_ / "sounds");
        // The recorder decodes nothing, so a single byte is enough; the files just have to exist
        // for the lookup to find them.
        for (const char* name : {"BGM_Title.mp3", "BGM_InGame.mp3", "SE_Button.mp3", "SE_Door.mp3"})
            std::ofstream(root_ / "sounds" / name) << "x";
        auto& files = FileUtils::getInstance();
        oldRoot_ = files.getResourceRoot();
        oldPaths_ = files.getSearchPaths();
        files.setResourceRoot(root_.string());
        files.setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The recorder stamps its events with the fixture's now, so a test sets the time of a call
        // simply by assigning to it first.
        backend->setTimeSource([this] { return now; });
        // The plain pointer is taken before the move, since the engine owns the backend from then
        // on. It is valid until TearDown takes the backend away.
        recorder = backend.get();
        audio.setBackend(std::move(backend));
        // Drops whatever installing the backend may have recorded, so that event counts and
        // indexes begin with the test's own calls.
        recorder->clearEvents();
    }
    void TearDown() override {
        // The engine outlives the fixture, while the backend's time source points into it, so the
        // backend has to go before the fixture does.
        audio.setBackend(nullptr);
        FileUtils::getInstance().setResourceRoot(oldRoot_);
        FileUtils::getInstance().setSearchPaths(oldPaths_);
        fs::remove_all(root_);
    }
    // The recorder receives resolved paths, so the expected ones are brought to the same absolute,
    // normalised form before comparing.
    std::string full(const char* name) const {
        return fs::absolute(root_ / "sounds" / name).lexically_normal().string();
    }

    AudioEngine& audio = AudioEngine::getInstance();
    RecordingAudioBackend* recorder = nullptr;
    double now = 0.0;

  protected:
    fs::path root_;

  private:
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
};
}  // namespace

TEST_F(Audio, MusicChannelPlaysPausesResumesAndStopsKeepingTheFile) {
    audio.preloadBackgroundMusic("BGM_Title.mp3");
    EXPECT_TRUE(recorder->isPreloaded(full("BGM_Title.mp3")));
    now = 1.5;
    audio.playBackgroundMusic("BGM_Title.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->getMusicPath(), full("BGM_Title.mp3"));
    EXPECT_TRUE(recorder->getMusicLoop());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->getMusicState(), State::Paused);
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    now = 3.0;
    // Stopping ends the playback but not the preload: the file is still marked as loaded for the
    // next play.
    audio.stopBackgroundMusic();
    EXPECT_EQ(recorder->getMusicState(), State::Stopped);
    EXPECT_TRUE(recorder->isPreloaded(full("BGM_Title.mp3")));
    audio.playBackgroundMusic("BGM_InGame.mp3", true);
    recorder->finishMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // looping music never ends
    // The same track again without looping. Now reaching its end does stop it, and a later resume
    // must do nothing, as there is no paused music to continue.
    audio.playBackgroundMusic("BGM_InGame.mp3", false);
    recorder->finishMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Resuming stopped music does not restart it.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Volumes are limited to the range 0 to 1, and the backend is given the limited value: 1.7
    // arrives as 1.
    audio.setBackgroundMusicVolume(1.7f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(recorder->getMusicVolume(), 1.0f);

    const auto plays = recorder->eventsOfKind(Kind::PlayMusic);
    // One event for each of the three play calls; the resume calls add none. The first carries the
    // time 1.5 that was set before it.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_DOUBLE_EQ(plays[0].time, 1.5);
    EXPECT_DOUBLE_EQ(recorder->eventsOfKind(Kind::StopMusic).at(0).time, 3.0);
}

TEST_F(Audio, EffectsGetIdsAndAreControlledOneByOneOrAllTogether) {
    const unsigned door = audio.playEffect("SE_Door.mp3", true, 1.2f, -0.5f, 0.8f);
    const unsigned button = audio.playEffect("SE_Button.mp3");
    // Ids of playing effects are above 0, because 0 is what playEffect returns when it has nothing
    // to play.
    EXPECT_GT(door, 0u);
    EXPECT_NE(door, button);
    const auto play = recorder->eventsOfKind(Kind::PlayEffect).at(0);
    EXPECT_EQ(play.path, full("SE_Door.mp3"));
    EXPECT_EQ(play.id, door);
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 1.2f);
    EXPECT_FLOAT_EQ(play.pan, -0.5f);
    EXPECT_FLOAT_EQ(play.gain, 0.8f);

    audio.pauseEffect(door);
    EXPECT_EQ(recorder->getEffectState(door), State::Paused);
    EXPECT_EQ(recorder->getEffectState(button), State::Playing);
    audio.pauseAllEffects();
    EXPECT_EQ(recorder->getEffectState(button), State::Paused);
    // Also wakes the door sound, which was paused on its own before all were paused: resuming all
    // makes no difference between the two.
    audio.resumeAllEffects();
    EXPECT_EQ(recorder->getEffectState(door), State::Playing);
    audio.stopEffect(button);
    EXPECT_EQ(recorder->getEffectState(button), State::Stopped);
    EXPECT_EQ(recorder->getEffectState(door), State::Playing);
    audio.stopAllEffects();
    EXPECT_EQ(recorder->getEffectState(door), State::Stopped);
    // A sound that plays to its end stops without a request.
    const unsigned once = audio.playEffect("SE_Button.mp3");
    recorder->finishEffect(once);
    EXPECT_EQ(recorder->getEffectState(once), State::Stopped);
    // The one event comes from stopEffect(button). Stopping all effects isn't recorded under this
    // kind, and neither is a sound that runs out by itself.
    EXPECT_EQ(recorder->eventsOfKind(Kind::StopEffect).size(), 1u);
    audio.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), 0.0f);
}

TEST_F(Audio, AMissingFileIsSilentAndLoggedOnce) {
    std::vector<std::string> lines;
    // Collects the messages while the test runs. The sink refers to the local list, so the old one
    // must be back in place before the test returns.
    LogSink old = setLogSink(
        [&](LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
    audio.playBackgroundMusic("BGM_Title.mp3");
    EXPECT_EQ(audio.playEffect("SE_Missing.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("SE_Missing.mp3"), 0u);
    audio.preloadEffect("SE_Missing.mp3");
    // Asking for a track that is not there ends the one that was playing.
    audio.playBackgroundMusic("BGM_Missing.mp3");
    setLogSink(std::move(old));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(recorder->eventsOfKind(Kind::PlayEffect).empty());
    EXPECT_TRUE(recorder->eventsOfKind(Kind::PreloadEffect).empty());
    // Four requests failed but two lines were logged, one for each missing name: the effect was
    // asked for three times, twice to play and once to preload.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("SE_Missing.mp3"), std::string::npos);
    EXPECT_NE(lines[1].find("BGM_Missing.mp3"), std::string::npos);
}

// Paths are kept per name once found; a change of search paths or root looks them up again,
// a missing one included, so that nothing stale plays.
TEST_F(Audio, KeptPathsFollowChangesOfTheSearchPathsAndTheRoot) {
    // The second folder holds another door sound and one that exists nowhere else, so the tests
    // below can see both a changed hit and a miss that becomes a hit.
    fs::create_directories(root_ / "alt");
    std::ofstream(root_ / "alt" / "SE_Door.mp3") << "y";
    std::ofstream(root_ / "alt" / "SE_Late.mp3") << "y";
    const std::string alt = fs::absolute(root_ / "alt" / "SE_Door.mp3").lexically_normal().string();
    auto& files = FileUtils::getInstance();
    // Needs at least one recorded effect, so it is called only after a play that succeeded. A
    // failed one records nothing and would leave the previous path at the back.
    const auto lastPlayed = [&] { return recorder->eventsOfKind(Kind::PlayEffect).back().path; };

    EXPECT_NE(audio.playEffect("SE_Door.mp3"), 0u);
    EXPECT_EQ(lastPlayed(), full("SE_Door.mp3"));
    EXPECT_EQ(audio.playEffect("SE_Late.mp3"), 0u);

    // With alt listed first, the door name must now lead to the other file although it was already
    // resolved once, and the late sound must be found although it was missing a moment ago.
    files.setSearchPaths({"alt", "sounds"});
    EXPECT_NE(audio.playEffect("SE_Door.mp3"), 0u);
    EXPECT_EQ(lastPlayed(), alt);
    EXPECT_NE(audio.playEffect("SE_Late.mp3"), 0u);

    // The same search paths under another root find nothing there.
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    // Here only the root changes, so watching the search paths alone wouldn't be enough to drop
    // the kept path. Going back to the old root must also clear the miss that this step leaves
    // behind.
    files.setResourceRoot(elsewhere.string());
    EXPECT_EQ(audio.playEffect("SE_Door.mp3"), 0u);
    files.setResourceRoot(root_.string());
    EXPECT_NE(audio.playEffect("SE_Door.mp3"), 0u);
    EXPECT_EQ(lastPlayed(), alt);
}
