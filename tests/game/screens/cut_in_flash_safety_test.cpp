// The cut-ins' flashes: with reduced flashing a scare eases in at under a third of the
// brightness, and with or without it no more than three flash up in any second.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/scene/Sprite.h"
#include "game/screens/CutInLayer.h"
#include "game/services/PlayerOptions.h"

namespace {

using screens_test::ScreensFixture;

// Frames in a third of a second.
constexpr int kWindow = 20;

class CutInFlashSafetyTest : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        auto& frames = eng::SpriteFrameCache::getInstance();
        for (const char* atlas : {"main_gameimage_4.plist", "main_gameimage_5.plist"})
            ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
        eng::Scene* scene = eng::Scene::create();
        layer = CutInLayer::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer, 304, 304);
        harness->runScene(scene);
    }
    // The picture's opacity, frame by frame, for `frames` frames.
    std::vector<int> record(int frames) {
        std::vector<int> opacities;
        for (int i = 0; i < frames; ++i) {
            harness->advanceFrames(1);
            opacities.push_back(layer->getPicture()->getOpacity());
        }
        return opacities;
    }
    // The largest change of the picture's brightness between two frames a third of a second
    // apart or closer.
    static int largestChange(const std::vector<int>& opacities) {
        int largest = 0;
        for (std::size_t i = 0; i < opacities.size(); ++i)
            for (std::size_t j = i; j < std::min(opacities.size(), i + kWindow + 1); ++j)
                largest = std::max(largest, std::abs(opacities[j] - opacities[i]));
        return largest;
    }

    CutInLayer* layer = nullptr;
};

TEST_F(CutInFlashSafetyTest, ReducedFlashingChangesUnderAThirdOfTodaysFlashInAnyThirdSecond) {
    struct Case {
        const char* name;
        float (*show)(CutInLayer&);
    };
    const Case cases[] = {
        {"showEnemy", [](CutInLayer& l) { return l.showEnemy(2); }},
        {"showMob", [](CutInLayer& l) { return l.showMob(false); }},
        {"showMob_Fast", [](CutInLayer& l) { return l.showMob_Fast(); }},
        {"showMob_SuperFast", [](CutInLayer& l) { return l.showMob_SuperFast(false); }},
        {"showMirrorLong", [](CutInLayer& l) { return l.showMirrorLong(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerOptions::setReducedFlashing(false);
        const float full = c.show(*layer);
        const int today = largestChange(record(240));
        PlayerOptions::setReducedFlashing(true);
        const float reduced = c.show(*layer);
        const std::vector<int> soft = record(240);
        EXPECT_FLOAT_EQ(reduced, full) << "the scare keeps its timing";
        EXPECT_GT(*std::max_element(soft.begin(), soft.end()), 0) << "still shown";
        EXPECT_LT(largestChange(soft), today / 3.0);
        EXPECT_EQ(soft.back(), 0);
    }
}

TEST_F(CutInFlashSafetyTest, AReducedScareStillHoldsTouchesWhileItShows) {
    PlayerOptions::setReducedFlashing(true);
    layer->showEnemy(2);
    harness->advanceFrames(40);
    EXPECT_TRUE(layer->onTouchBegan(nullptr, nullptr));
    harness->advanceFrames(120);
    EXPECT_FALSE(layer->onTouchBegan(nullptr, nullptr));
}

TEST_F(CutInFlashSafetyTest, NoMoreThanThreeFlashesInAnySecondWithoutTheOption) {
    // Four scares a second for three seconds: a script gone wild.
    std::deque<int> starts;  // frames at which the picture flashed up
    int previous = 0;
    int worst = 0;
    for (int frame = 0; frame < 180; ++frame) {
        if (frame % 15 == 0)
            layer->showMob_SuperFast(true);
        harness->advanceFrames(1);
        const int opacity = layer->getPicture()->getOpacity();
        if (opacity > 128 && previous <= 128)
            starts.push_back(frame);
        previous = opacity;
        while (!starts.empty() && starts.front() <= frame - 60) starts.pop_front();
        worst = std::max(worst, static_cast<int>(starts.size()));
    }
    EXPECT_EQ(worst, 3);
}

}  // namespace
