// Thunder and photosensitive players: with reduced flashing a thunder flash is a slow fade
// under a third of today's brightness change in any third of a second; with or without it
// the world never flashes more than three times in a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "game/actors/MaskSprite.h"
#include "game/services/PlayerOptions.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

namespace {

constexpr int kWindow = 20;  // frames in a third of a second

class ThunderFlashSafety : public world_play_test::WorldPlayStage {
  protected:
    void SetUp() override {
        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
        WorldPlayStage::SetUp();
    }
    void TearDown() override {
        WorldPlayStage::TearDown();
        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
    }
    // How bright the screen is made by the flash: the floor and window flashes showing, and
    // the darkness thinning.
    int brightness() const {
        const int flash = world->getThunderLayer()->getOpacity();
        const int darkness = world->getMaskSprite()->getBorderLayers()[0]->getOpacity();
        return flash + (255 - darkness);
    }
    std::vector<int> recordThunder(float duration, int frames) {
        world->processThunder(duration);
        std::vector<int> levels;
        for (int i = 0; i < frames; ++i) {
            advance(1.0f / 60.0f);
            levels.push_back(brightness());
        }
        return levels;
    }
    static int largestChange(const std::vector<int>& levels) {
        int largest = 0;
        for (std::size_t i = 0; i < levels.size(); ++i)
            for (std::size_t j = i; j < std::min(levels.size(), i + kWindow + 1); ++j)
                largest = std::max(largest, std::abs(levels[j] - levels[i]));
        return largest;
    }
};

TEST_F(ThunderFlashSafety, ReducedFlashingThunderChangesUnderAThirdOfTodaysInAnyThirdSecond) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    for (float duration : {0.5f, 0.7f}) {
        SCOPED_TRACE(duration);
        PlayerOptions::setReducedFlashing(false);
        const int today = largestChange(recordThunder(duration, 150));
        PlayerOptions::setReducedFlashing(true);
        const std::vector<int> soft = recordThunder(duration, 150);
        EXPECT_GT(*std::max_element(soft.begin(), soft.end()), 0) << "the flash still shows";
        EXPECT_LT(largestChange(soft), today / 3.0);
        EXPECT_EQ(soft.back(), 0) << "dark again";
    }
}

TEST_F(ThunderFlashSafety, NoMoreThanThreeFlashesInAnySecondWithoutTheOption) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    std::deque<int> starts;
    int previous = 0;
    int worst = 0;
    int thunders = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Sensors and a script all asking at once: a flash every 0.1 s.
        if (frame % 6 == 0) {
            world->processThunder(0.2f);
            ++thunders;
        }
        advance(1.0f / 60.0f);
        const int level = world->getThunderLayer()->getOpacity();
        if (level > 128 && previous <= 128)
            starts.push_back(frame);
        previous = level;
        while (!starts.empty() && starts.front() <= frame - 60) starts.pop_front();
        worst = std::max(worst, static_cast<int>(starts.size()));
    }
    EXPECT_GE(worst, 2);
    EXPECT_LE(worst, 3);
    std::size_t rolls = 0;
    for (const Played& p : effectsPlayed()) rolls += p.file == "SE_Thunder.mp3" ? 1 : 0;
    EXPECT_GE(rolls, static_cast<std::size_t>(thunders - 3)) << "the thunder is still heard";
}

}  // namespace
