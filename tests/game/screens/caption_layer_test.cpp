// Captions of the sounds that carry the scares: every effect the table names shows its line
// while it plays, loops until they stop, and nothing shows while captions are off.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ScreensTestSupport.h"
#include "game/screens/CaptionLayer.h"
#include "game/services/PlayerOptions.h"
#include "game/services/SoundCaptions.h"
#include "game/services/SoundManager.h"

namespace {

using screens_test::ScreensFixture;

// Plays effects through SoundManager by file name, steps the headless engine, and reads back the
// text that a CaptionLayer in the running scene shows. The tests never hand the layer a line
// themselves, so sound and caption meet only through SoundManager. Set-up switches the captions
// option on, and a test that wants it off must do so itself.
class CaptionLayerTest : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        eng::Scene* scene = eng::Scene::create();
        captions = CaptionLayer::create();
        ASSERT_NE(captions, nullptr);
        scene->addChild(captions, 304, 309);
        harness->runScene(scene);
        PlayerOptions::setCaptions(true);
    }
    // Rounds because a float product can land just under a whole number, where a plain cast would
    // lose a frame: 0.1 s gives 6 frames, 2.5 s gives 150.
    void advance(float seconds) {
        harness->advanceFrames(static_cast<int>(std::lround(seconds * 60.0f)));
    }
    unsigned play(std::string_view file, bool loop) {
        return SoundManager::getInstance()->playSound(std::string(file).c_str(), loop);
    }

    CaptionLayer* captions = nullptr;
};

TEST_F(CaptionLayerTest, EveryCaptionedEffectShowsItsLineWhileItPlays) {
    for (const sound_captions::Caption& caption : sound_captions::all()) {
        SCOPED_TRACE(std::string(caption.file));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(MW_CONTENT_ROOT) / "sounds" /
                                            std::string(caption.file)))
            << "a caption for a sound the game has";
        const std::string text(caption.text);
        EXPECT_EQ(text.front(), '[');
        EXPECT_EQ(text.back(), ']');
        // A length of zero or less marks a sound that has no end of its own, so it is played
        // looped and stopped by its id.
        const bool loop = caption.seconds <= 0.0f;
        const unsigned id = play(caption.file, loop);
        advance(0.1f);
        EXPECT_EQ(captions->getShownText(), text);
        if (loop) {
            advance(10.0f);
            EXPECT_EQ(captions->getShownText(), text) << "a loop is captioned until it stops";
            SoundManager::getInstance()->stopSound(id);
        } else {
            // 0.1 s has already passed, so a 2 s caption is checked at 1.9 s and again at 2.1 s,
            // just either side of its end.
            advance(caption.seconds - 0.2f);
            EXPECT_EQ(captions->getShownText(), text);
            advance(0.2f);
        }
        // No frame runs between stopSound and this check, so a loop's line must go with the stop
        // itself.
        EXPECT_EQ(captions->getShownText(), "");
    }
}

TEST_F(CaptionLayerTest, UncaptionedSoundsAndCaptionsOffShowNothing) {
    play("SE_Button.mp3", false);
    advance(0.1f);
    EXPECT_EQ(captions->getShownText(), "");
    PlayerOptions::setCaptions(false);
    play("SE_CutIn_Horror4.mp3", false);
    advance(0.1f);
    EXPECT_EQ(captions->getShownText(), "");
}

TEST_F(CaptionLayerTest, TwoSoundsShareTheStripAndStoppingAllClearsIt) {
    play("SE_LockerLoop.mp3", true);
    play("SE_Thunder.mp3", false);
    advance(0.1f);
    EXPECT_EQ(captions->getShownText(), "[a locker rattles]\n[thunder rumbles]");
    advance(2.5f);
    EXPECT_EQ(captions->getShownText(), "[a locker rattles]");
    // This stops by file name, where the table test stops by id.
    SoundManager::getInstance()->stopSound("SE_LockerLoop.mp3");
    EXPECT_EQ(captions->getShownText(), "");
    play("SE_LockerLoop.mp3", true);
    SoundManager::getInstance()->stopAllSound();
    EXPECT_EQ(captions->getShownText(), "");
}

TEST_F(CaptionLayerTest, TheLayerStopsListeningWhenItLeaves) {
    captions->removeFromParent();
    EXPECT_EQ(SoundManager::getInstance()->getEffectObserver(), nullptr);
}

}  // namespace
