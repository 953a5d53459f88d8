/*
 * Checks that PlayerOptions stores the player's settings, survives a reload from disk and passes
 * volumes to the audio device. Setters write through to the key-value store, getters fall back to
 * a default when the stored value is unusable, and volumes are kept as percentages but reach the
 * device as gains. The sound and music switches belong to SoundManager and are separate from the
 * volumes, so the last tests look at both together.
 */
#include <string>

#include "engine/audio/AudioEngine.h"
#include "game/services/PlayerOptions.h"
#include "game/services/PrivateUserDefault.h"
#include "game/services/SoundManager.h"
#include "tests/game/services/ServicesTestSupport.h"

using Kind = eng::RecordingAudioBackend::Event::Kind;

namespace {
class PlayerOptionsTest : public services_test::SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // A manager left by an earlier test would still hold the switches it read from another
        // store.
        SoundManager::destroyInstance();
    }
    void TearDown() override {
        SoundManager::destroyInstance();
        // The audio engine is shared across tests, so full volume is put back before the fixture
        // goes; otherwise a test's quiet setting could leak into the next one.
        eng::AudioEngine::getInstance().setEffectsVolume(1.0f);
        eng::AudioEngine::getInstance().setBackgroundMusicVolume(1.0f);
        SoundFixture::TearDown();
    }
    // What a restarted game reads: the file as flushed, installed as the store.
    void restart() { eng::KeyValueStore::setInstance(onDisk()); }
    // Options are stored under prefixed names, so tests that reach into the store must build the
    // key the same way.
    static std::string key(const char* name) { return PrivateUserDefault::getKeyName(name); }
};
}  // namespace

TEST_F(PlayerOptionsTest, FreshSaveGivesTheGameAsItIs) {
    EXPECT_EQ(PlayerOptions::getMusicVolume(), 100);
    EXPECT_EQ(PlayerOptions::getEffectsVolume(), 100);
    EXPECT_EQ(PlayerOptions::getBrightness(), 0);
    EXPECT_FALSE(PlayerOptions::getReducedFlashing());
    EXPECT_FALSE(PlayerOptions::getCaptions());
    EXPECT_FALSE(PlayerOptions::getNoticeSeen());
}

// The values all differ from the defaults, so an option that was not written to disk would show up
// as its default after the restart.
TEST_F(PlayerOptionsTest, EveryOptionSurvivesARestart) {
    PlayerOptions::setMusicVolume(30);
    PlayerOptions::setEffectsVolume(70);
    PlayerOptions::setBrightness(100);
    PlayerOptions::setReducedFlashing(true);
    PlayerOptions::setCaptions(true);
    PlayerOptions::setNoticeSeen(true);
    restart();
    EXPECT_EQ(PlayerOptions::getMusicVolume(), 30);
    EXPECT_EQ(PlayerOptions::getEffectsVolume(), 70);
    EXPECT_EQ(PlayerOptions::getBrightness(), 100);
    EXPECT_TRUE(PlayerOptions::getReducedFlashing());
    EXPECT_TRUE(PlayerOptions::getCaptions());
    EXPECT_TRUE(PlayerOptions::getNoticeSeen());
}

TEST_F(PlayerOptionsTest, OptionsKeepClearOfTheGamesOwnKeys) {
    PlayerOptions::setEffectsVolume(40);
    PlayerOptions::setReducedFlashing(true);
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    // Changing an effects volume or another option must not create the keys behind the sound and
    // music switches, or a volume change could be read back as a switch change.
    EXPECT_FALSE(store.hasKey("sound_state"));
    EXPECT_FALSE(store.hasKey("music_state"));
    EXPECT_FALSE(store.hasKey(key("Sound")));
    // The store holds the percentage, 40, not the gain 0.4.
    EXPECT_EQ(store.getIntegerForKey(key("OptionEffectsVolume")), 40);
}

// The values go straight into the store to bypass the setters. An unusable number gives the
// default and not the nearest bound: an effects volume of -5 reads as 100, not 0. For an on/off
// option, 7 counts as damaged and reads as off, though it is not zero.
TEST_F(PlayerOptionsTest, DamagedOrOutOfRangeValuesFallBackToTheirDefaults) {
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    store.setIntegerForKey(key("OptionMusicVolume"), 250);
    store.setIntegerForKey(key("OptionEffectsVolume"), -5);
    store.setStringForKey(key("OptionBrightness"), "bright");
    store.setIntegerForKey(key("OptionReducedFlashing"), 7);
    store.setStringForKey(key("OptionCaptions"), "");
    EXPECT_EQ(PlayerOptions::getMusicVolume(), 100);
    EXPECT_EQ(PlayerOptions::getEffectsVolume(), 100);
    EXPECT_EQ(PlayerOptions::getBrightness(), 0);
    EXPECT_FALSE(PlayerOptions::getReducedFlashing());
    EXPECT_FALSE(PlayerOptions::getCaptions());
}

TEST_F(PlayerOptionsTest, SettersKeepPercentagesInRange) {
    // Out-of-range input reads back as the nearest bound: 140 as 100 and -10 as 0.
    PlayerOptions::setMusicVolume(140);
    PlayerOptions::setBrightness(-10);
    EXPECT_EQ(PlayerOptions::getMusicVolume(), 100);
    EXPECT_EQ(PlayerOptions::getBrightness(), 0);
}

TEST_F(PlayerOptionsTest, EachVolumeReachesTheDeviceAtItsGain) {
    PlayerOptions::setMusicVolume(30);
    PlayerOptions::setEffectsVolume(80);
    // The gain is the percentage divided by 100, so 30 becomes 0.3.
    EXPECT_FLOAT_EQ(recorder->getMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), 0.8f);
    const auto music = recorder->eventsOfKind(Kind::MusicVolume);
    const auto effects = recorder->eventsOfKind(Kind::EffectsVolume);
    // back() on an empty vector is undefined, so the test stops here if no volume event was
    // recorded. The last event is the one that counts, since others may come before it.
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(effects.empty());
    EXPECT_FLOAT_EQ(music.back().volume, 0.3f);
    EXPECT_FLOAT_EQ(effects.back().volume, 0.8f);

    // Restarted, the stored volumes are handed over again; 0 silences without switching off.
    PlayerOptions::setEffectsVolume(0);
    restart();
    recorder->clearEvents();
    PlayerOptions::applyVolumes();
    EXPECT_FLOAT_EQ(recorder->getMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), 0.0f);
    EXPECT_TRUE(SoundManager::getInstance()->getSoundEnable());
}

TEST_F(PlayerOptionsTest, TheSoundSwitchStillMutesBothWhateverTheVolumes) {
    PlayerOptions::setMusicVolume(50);
    PlayerOptions::setEffectsVolume(50);
    SoundManager* sounds = SoundManager::getInstance();
    sounds->setSoundEnable(false);
    sounds->setBackgroundMusicEnable(false);
    // Clears what the switches themselves caused, leaving just the results of the two play calls.
    recorder->clearEvents();
    EXPECT_EQ(sounds->playSound("SE_Button.mp3"), 0u);
    sounds->playBackgroundMusic("BGM_Title.mp3");
    EXPECT_TRUE(recorder->eventsOfKind(Kind::PlayEffect).empty());
    EXPECT_TRUE(recorder->eventsOfKind(Kind::PlayMusic).empty());
}
