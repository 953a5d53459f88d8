/*
 * Checks SoundManager against a backend that records what reaches the audio device. The manager
 * reads its switches from the key-value store on creation and filters play and resume calls
 * through them. It also keeps a table from file name to the id of the latest play, which stops by
 * name rely on. Many tests compare that table with the state of the device, since the two can
 * differ. The later fixture adds alternative takes of one sound and a fixed random seed, so that
 * varied playback can be repeated.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "game/services/SoundManager.h"
#include "tests/game/services/ServicesTestSupport.h"

using Kind = eng::RecordingAudioBackend::Event::Kind;
using State = eng::RecordingAudioBackend::State;

namespace {
class SoundManagerTest : public services_test::SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Destroying the manager makes the next getInstance() build one that reads this test's
        // store instead of keeping the switches of an earlier test.
        SoundManager::destroyInstance();
    }
    void TearDown() override {
        // Comes before the base TearDown, so the manager is gone when the fixture it worked with
        // is taken down.
        SoundManager::destroyInstance();
        SoundFixture::TearDown();
    }
    // Looks the instance up on each call, so the manager is first created when a test first uses
    // it. A test can therefore prepare the store beforehand or destroy the manager midway.
    SoundManager& sound() { return *SoundManager::getInstance(); }
    std::size_t count(Kind kind) const { return recorder->eventsOfKind(kind).size(); }
};
}  // namespace

TEST_F(SoundManagerTest, FreshStoreStartsWithEverythingOn) {
    EXPECT_TRUE(sound().getSoundEnable());
    EXPECT_TRUE(sound().getBackgroundMusicEnable());
    EXPECT_TRUE(sound().getVibrateEnable());
}

TEST_F(SoundManagerTest, SwitchesAreReadBackFromTheStoreOnCreation) {
    // The stored flags are inverted: true means switched off. A stored true for sound_state
    // therefore gives a disabled sound, and a false for music_state gives enabled music. The store
    // must be filled before the first sound() call, because the manager reads it on creation.
    eng::KeyValueStore::getInstance().setBoolForKey("sound_state", true);
    eng::KeyValueStore::getInstance().setBoolForKey("music_state", false);
    eng::KeyValueStore::getInstance().setBoolForKey("vibrate_state", true);
    EXPECT_FALSE(sound().getSoundEnable());
    EXPECT_TRUE(sound().getBackgroundMusicEnable());
    EXPECT_FALSE(sound().getVibrateEnable());
}

TEST_F(SoundManagerTest, PlaySoundStartsAtUnitPitchCentredFullGain) {
    const unsigned id = sound().playSound("SE_Door.mp3", true);
    const auto plays = recorder->eventsOfKind(Kind::PlayEffect);
    // The test must stop here on a wrong count, as plays[0] is read next.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].id, id);
    EXPECT_EQ(plays[0].path, soundPath("SE_Door.mp3"));
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[0].pan, 0.0f);
    EXPECT_EQ(plays[0].gain, 1.0f);
}

// The table has one entry per file name, so the second play replaces the first id. The first
// effect goes on playing and can no longer be stopped by name, just by its own id.
TEST_F(SoundManagerTest, SameFileTwiceKeepsOnlyTheSecondIdAndStopsOnlyIt) {
    const unsigned first = sound().playSound("SE_Door.mp3");
    const unsigned second = sound().playSound("SE_Door.mp3");
    ASSERT_NE(first, second);
    ASSERT_EQ(sound().getPlaying().count("SE_Door.mp3"), 1u);
    EXPECT_EQ(sound().getPlaying().find("SE_Door.mp3")->second, second);

    sound().stopSound("SE_Door.mp3");
    EXPECT_EQ(recorder->getEffectState(first), State::Playing);
    EXPECT_EQ(recorder->getEffectState(second), State::Stopped);
    EXPECT_TRUE(sound().getPlaying().empty());
}

TEST_F(SoundManagerTest, StopByIdForgetsEveryEntryWithThatId) {
    const unsigned door = sound().playSound("SE_Door.mp3");
    const unsigned scream = sound().playSound("SE_Scream.mp3");
    // Stopping by id also removes the matching entry from the table, so a later stop by name finds
    // nothing. The other effect keeps both its entry and its playback.
    sound().stopSound(door);
    EXPECT_EQ(recorder->getEffectState(door), State::Stopped);
    EXPECT_EQ(sound().getPlaying().count("SE_Door.mp3"), 0u);
    EXPECT_EQ(sound().getPlaying().count("SE_Scream.mp3"), 1u);
    EXPECT_EQ(recorder->getEffectState(scream), State::Playing);
    // Stopping what is gone, or a file never played, is harmless.
    sound().stopSound(door);
    sound().stopSound("SE_Button.mp3");
    EXPECT_EQ(recorder->getEffectState(scream), State::Playing);
}

TEST_F(SoundManagerTest, EffectsOffIgnoresPlayAndStopByFileButNotStopById) {
    const unsigned door = sound().playSound("SE_Door.mp3");
    sound().setSoundEnable(false);
    // Switching off stops what was playing but keeps the bookkeeping.
    EXPECT_EQ(recorder->getEffectState(door), State::Stopped);
    EXPECT_EQ(sound().getPlaying().count("SE_Door.mp3"), 1u);

    // Drops the events of the first play and of switching off, so the counts below show what the
    // following calls send.
    recorder->clearEvents();
    // A refused play returns 0 and leaves no entry in the table.
    EXPECT_EQ(sound().playSound("SE_Scream.mp3"), 0u);
    EXPECT_EQ(sound().getPlaying().count("SE_Scream.mp3"), 0u);
    // With effects off, a stop by name is ignored completely: no event is sent and the entry
    // stays.
    sound().stopSound("SE_Door.mp3");
    EXPECT_EQ(count(Kind::StopEffect), 0u);
    EXPECT_EQ(sound().getPlaying().count("SE_Door.mp3"), 1u);
    // A stop by id does not look at the switch. It reaches the device and clears the entry, even
    // though the effect has already stopped.
    sound().stopSound(door);
    EXPECT_EQ(count(Kind::StopEffect), 1u);
    EXPECT_TRUE(sound().getPlaying().empty());
    EXPECT_EQ(count(Kind::PlayEffect), 0u);
}

TEST_F(SoundManagerTest, EffectsStoppedByTheSwitchStayStoppedWhenItComesBackOn) {
    // A looping effect is used, since it would not end by itself and a wrong revival would show.
    const unsigned door = sound().playSound("SE_Door.mp3", true);
    sound().setSoundEnable(false);
    sound().setSoundEnable(true);
    // Neither the switch nor a general resume brings the old effect back, because it was stopped
    // and not paused. Sound returns with a new play, which gets its own id.
    sound().resumeAllSound();
    EXPECT_EQ(recorder->getEffectState(door), State::Stopped);
    const unsigned again = sound().playSound("SE_Door.mp3");
    EXPECT_NE(again, 0u);
    EXPECT_EQ(recorder->getEffectState(again), State::Playing);
}

TEST_F(SoundManagerTest, ResumeOfEffectsIsSkippedWhileTheyAreOff) {
    sound().playSound("SE_Door.mp3");
    // Pausing before the switch goes off gives a resume something to act on, so the missing event
    // comes from the switch.
    sound().pauseAllSound();
    sound().setSoundEnable(false);
    recorder->clearEvents();
    sound().resumeAllSound();
    EXPECT_EQ(count(Kind::ResumeAllEffects), 0u);
}

TEST_F(SoundManagerTest, MusicOffIgnoresPlayAndResumeButPauseAndStopStillWork) {
    sound().setBackgroundMusicEnable(false);
    sound().playBackgroundMusic("BGM_Title.mp3");
    EXPECT_EQ(count(Kind::PlayMusic), 0u);
    sound().resumeBackgroundMusic();
    EXPECT_EQ(count(Kind::ResumeMusic), 0u);
    // Pause and stop are passed on even with music off and nothing playing. Play and resume are
    // the two calls that the switch holds back.
    sound().pauseBackgroundMusic();
    sound().stopBackgroundMusic();
    EXPECT_EQ(count(Kind::PauseMusic), 1u);
    EXPECT_EQ(count(Kind::StopMusic), 1u);
}

TEST_F(SoundManagerTest, PlayBackgroundMusicLoopsByDefault) {
    sound().playBackgroundMusic("BGM_Title.mp3");
    EXPECT_EQ(recorder->getMusicPath(), soundPath("BGM_Title.mp3"));
    EXPECT_TRUE(recorder->getMusicLoop());
    // The second argument turns looping off; left out, it is on.
    sound().playBackgroundMusic("BGM_InGame.mp3", false);
    EXPECT_FALSE(recorder->getMusicLoop());
}

TEST_F(SoundManagerTest, MusicSwitchedOffWhileSilentPausesNothing) {
    // With no music playing, the switch has nothing to pause and sends no pause event. This
    // differs from a direct pauseBackgroundMusic(), which is passed on regardless.
    sound().setBackgroundMusicEnable(false);
    EXPECT_EQ(count(Kind::PauseMusic), 0u);
}

TEST_F(SoundManagerTest, MusicSwitchedBackOnResumesRatherThanRestarts) {
    sound().playBackgroundMusic("BGM_Title.mp3");
    // Switching music off pauses the track where effects would be stopped, so its place is kept.
    sound().setBackgroundMusicEnable(false);
    EXPECT_EQ(recorder->getMusicState(), State::Paused);
    sound().setBackgroundMusicEnable(true);
    EXPECT_EQ(recorder->getMusicState(), State::Playing);
    // A single play event in the whole test proves that the track was resumed and not started
    // again.
    EXPECT_EQ(count(Kind::PlayMusic), 1u);
    EXPECT_EQ(count(Kind::ResumeMusic), 1u);
}

TEST_F(SoundManagerTest, PauseAllAndResumeAllFollowTheSwitches) {
    sound().playBackgroundMusic("BGM_Title.mp3");
    const unsigned door = sound().playSound("SE_Door.mp3", true);
    // Pausing and resuming cover the music and the effects together.
    sound().pauseAll();
    EXPECT_EQ(recorder->getMusicState(), State::Paused);
    EXPECT_EQ(recorder->getEffectState(door), State::Paused);

    sound().resumeAll();
    EXPECT_EQ(recorder->getMusicState(), State::Playing);
    EXPECT_EQ(recorder->getEffectState(door), State::Playing);

    sound().pauseAll();
    // The switch goes off while both are paused, so resumeAll() wakes the effect but leaves the
    // music paused. The two switches act independently.
    sound().setBackgroundMusicEnable(false);
    sound().resumeAll();
    EXPECT_EQ(recorder->getMusicState(), State::Paused);
    EXPECT_EQ(recorder->getEffectState(door), State::Playing);

    sound().stopAll();
    EXPECT_EQ(recorder->getMusicState(), State::Stopped);
    EXPECT_EQ(recorder->getEffectState(door), State::Stopped);
    // Stopping leaves the bookkeeping alone.
    EXPECT_EQ(sound().getPlaying().count("SE_Door.mp3"), 1u);
}

// The sound and music switches change the store in memory without writing the file, so they reach
// the disk with the next flush. Setting the vibration switch flushes at once, and since that
// writes the whole store, it saves the other two as well.
TEST_F(SoundManagerTest, OnlyTheVibrationSwitchIsFlushedAtOnce) {
    sound().setSoundEnable(false);
    sound().setBackgroundMusicEnable(false);
    auto& shared = eng::KeyValueStore::getInstance();
    // True stands for off here, as the stored flags are inverted.
    EXPECT_TRUE(shared.getBoolForKey("sound_state"));
    EXPECT_TRUE(shared.getBoolForKey("music_state"));
    // hasKey is used because reading a missing flag could look the same as a stored false.
    EXPECT_FALSE(onDisk()->hasKey("sound_state"));
    EXPECT_FALSE(onDisk()->hasKey("music_state"));

    sound().setVibrateEnable(false);
    auto disk = onDisk();
    EXPECT_TRUE(disk->getBoolForKey("vibrate_state"));
    // The flush carries the pending switches along.
    EXPECT_TRUE(disk->getBoolForKey("sound_state"));
    EXPECT_TRUE(disk->getBoolForKey("music_state"));
}

TEST_F(SoundManagerTest, PassThroughsReachTheDevice) {
    // These calls are forwarded with the file name resolved to its full path or with the volume
    // unchanged.
    sound().preLoadSound("SE_Button.mp3");
    sound().preLoadBackgroundMusic("BGM_Title.mp3");
    sound().setSoundVolume(0.25f);
    sound().setBackgroundMusicVolume(0.5f);
    EXPECT_TRUE(recorder->isPreloaded(soundPath("SE_Button.mp3")));
    EXPECT_TRUE(recorder->isPreloaded(soundPath("BGM_Title.mp3")));
    EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(recorder->getMusicVolume(), 0.5f);
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
    sound().playBackgroundMusic("BGM_Title.mp3");
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());
}

// A file that cannot be found gives id 0, the same result as a play refused by the switch. The
// table tells them apart: here an entry with id 0 is recorded, while a refused play leaves none.
TEST_F(SoundManagerTest, MissingFileIdIsStillRecorded) {
    const unsigned id = sound().playSound("SE_Nowhere.mp3");
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(sound().getPlaying().count("SE_Nowhere.mp3"), 1u);
    EXPECT_EQ(sound().getPlaying().find("SE_Nowhere.mp3")->second, 0u);
}

namespace {
// Footsteps in takes, each a resolvable file.
class VariedSoundTest : public SoundManagerTest {
  protected:
    void SetUp() override {
        // The base comes first, since it prepares the folder that the takes are written into.
        // Writing one character is enough, because the files need to exist for the name lookup and
        // are not decoded by the recorder.
        SoundManagerTest::SetUp();
        for (const char* name :
             {"SE_FootL.mp3", "SE_FootL_b.mp3", "SE_FootL_c.mp3", "SE_FootL_d.mp3"})
            std::ofstream(folder_.path() / "sounds" / name) << "x";
        // A fixed seed makes the choice of takes and gains repeatable, so these tests do not pass
        // or fail by chance.
        eng::Random::shared().seed(3);
    }
    // The takes and gains of `count` varied plays of `file`.
    std::vector<std::pair<std::string, float>> play(const char* file, int count) {
        // Without this, plays from an earlier call would be counted in the result.
        recorder->clearEvents();
        for (int i = 0; i < count; ++i) sound().playSoundVaried(file);
        std::vector<std::pair<std::string, float>> out;
        for (const auto& e : recorder->eventsOfKind(Kind::PlayEffect))
            out.emplace_back(std::filesystem::path(e.path).filename().string(), e.gain);
        return out;
    }
};
}  // namespace

// Forty plays are enough for this seed to bring up all four takes. The choice is random but
// depends on the one before it: two neighbouring plays must not use the same take, while the same
// take may return later.
TEST_F(VariedSoundTest, PlaysEveryTakeButNeverOneTwiceRunningEachALittleUnderFullGain) {
    const auto played = play("SE_FootL.mp3", 40);
    ASSERT_EQ(played.size(), 40u);
    std::set<std::string> takes;
    std::set<float> gains;
    for (std::size_t i = 0; i < played.size(); ++i) {
        takes.insert(played[i].first);
        gains.insert(played[i].second);
        // The gain varies between kVariedMinGain and full volume, so a varied play is never louder
        // than a plain one.
        EXPECT_GE(played[i].second, SoundManager::kVariedMinGain);
        EXPECT_LE(played[i].second, 1.0f);
        if (i > 0) {
            EXPECT_NE(played[i].first, played[i - 1].first) << i;
        }
    }
    EXPECT_EQ(takes, (std::set<std::string>{"SE_FootL.mp3", "SE_FootL_b.mp3", "SE_FootL_c.mp3",
                                            "SE_FootL_d.mp3"}));
    // More than 30 different gains in 40 plays shows that the gain is drawn anew and not picked
    // from a few steps.
    EXPECT_GT(gains.size(), 30u);
    // play() leaves its events in the recorder, so they can be read again here. Varied plays do
    // not loop and change neither pitch nor pan.
    for (const auto& e : recorder->eventsOfKind(Kind::PlayEffect)) {
        EXPECT_FALSE(e.loop);
        EXPECT_EQ(e.pitch, 1.0f);
        EXPECT_EQ(e.pan, 0.0f);
    }
}

TEST_F(VariedSoundTest, TheSameSeedGivesTheSameSteps) {
    const auto first = play("SE_FootL.mp3", 12);
    // Reseeding alone is not enough, because what the manager recalls of the last take would limit
    // the first choice of the second run. A new manager and the same seed give both runs the same
    // start.
    SoundManager::destroyInstance();
    eng::Random::shared().seed(3);
    EXPECT_EQ(play("SE_FootL.mp3", 12), first);
}

TEST_F(VariedSoundTest, IsRecordedAndStoppedUnderTheNameAskedFor) {
    const unsigned first = sound().playSoundVaried("SE_FootL.mp3");
    const unsigned second = sound().playSoundVaried("SE_FootL.mp3");
    // The entry uses the name asked for, whichever take was played. A caller can therefore stop a
    // varied sound without knowing the take, and as with plain plays the latest id replaces the
    // earlier one.
    ASSERT_EQ(sound().getPlaying().count("SE_FootL.mp3"), 1u);
    EXPECT_EQ(sound().getPlaying().find("SE_FootL.mp3")->second, second);
    sound().stopSound("SE_FootL.mp3");
    // The first step plays on, since its id was replaced in the table.
    EXPECT_EQ(recorder->getEffectState(first), State::Playing);
    EXPECT_EQ(recorder->getEffectState(second), State::Stopped);
}

TEST_F(VariedSoundTest, ASoundWithoutTakesVariesOnlyInGainAndNothingPlaysWhileEffectsAreOff) {
    // The door sound has no other takes, so the rule against repeating one cannot apply and the
    // same file plays five times running.
    const auto played = play("SE_Door.mp3", 5);
    ASSERT_EQ(played.size(), 5u);
    for (const auto& [take, gain] : played) {
        EXPECT_EQ(take, "SE_Door.mp3");
        EXPECT_GE(gain, SoundManager::kVariedMinGain);
    }
    sound().setSoundEnable(false);
    recorder->clearEvents();
    // The switch is honoured as in playSound: the result is 0, nothing reaches the device and the
    // table gets no entry.
    EXPECT_EQ(sound().playSoundVaried("SE_FootL.mp3"), 0u);
    EXPECT_EQ(count(Kind::PlayEffect), 0u);
    EXPECT_EQ(sound().getPlaying().count("SE_FootL.mp3"), 0u);
}
