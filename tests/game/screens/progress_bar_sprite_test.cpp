/*
 * Checks which part of its picture a progress bar draws, by reading the vertices that reach the
 * headless backend. Each test places one bar at a known spot in a known texture, sets a
 * percentage, advances a frame and compares the edges on the screen and in the texture. Both have
 * to be cut by the same share, or the picture would be squeezed instead of cut off. Upright and
 * turned frames are tested apart, because the cut runs along a different texture axis.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/screens/ProgressBarSprite.h"

namespace {

struct Extent {
    float minX, maxX, minY, maxY;  // design points
    float minU, maxU, minV, maxV;
};

Extent extentOf(const eng::RecordedDraw& draw) {
    // The limits start inside out, so the first vertex replaces all of them.
    Extent e{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
    for (const eng::Vertex& v : draw.vertices) {
        e.minX = std::min(e.minX, v.position.x), e.maxX = std::max(e.maxX, v.position.x);
        e.minY = std::min(e.minY, v.position.y), e.maxY = std::max(e.maxY, v.position.y);
        e.minU = std::min(e.minU, v.texCoord.x), e.maxU = std::max(e.maxU, v.texCoord.x);
        e.minV = std::min(e.minV, v.texCoord.y), e.maxV = std::max(e.maxV, v.texCoord.y);
    }
    return e;
}

class ProgressBarSpriteTest : public ::testing::Test {
  protected:
    // A 100 x 20 point bar (200 x 40 pixels) whose left edge is at x = 10.
    ProgressBarSprite* place(bool rotated) {
        // The texture is larger than the frame and the frame starts at 100, so a bar that ignored
        // its frame's offset would give wrong coordinates.
        texture_ = eng::TestHarness::makeTexture(400, 400, eng::Color4B::RED);
        // Rotated frames occupy h x w pixels of the texture.
        eng::SpriteFrame* frame =
            eng::SpriteFrame::create(texture_, eng::Rect{100, 100, 200, 40}, rotated);
        eng::SpriteFrameCache::getInstance().addSpriteFrame(frame, "bar.png");
        ProgressBarSprite* bar = ProgressBarSprite::createWithSpriteFrameName("bar.png");
        EXPECT_NE(bar, nullptr);
        // With the anchor in the lower left corner, the position is the bar's left edge, and the
        // right edge alone shows the percentage.
        bar->setAnchorPoint({0, 0});
        bar->setPosition(10, 100);
        scene_ = eng::Scene::create();
        scene_->addChild(bar);
        harness_.runScene(scene_);
        return bar;
    }
    Extent drawnAt(ProgressBarSprite* bar, float percentage) {
        bar->setPercentage(percentage);
        harness_.advanceFrames(1);
        const auto& draws = harness_.backend().getDraws();
        // The bar must be the only draw of the frame, as the first draw is taken to be the bar.
        // This helper therefore does not suit 0 percent.
        EXPECT_EQ(draws.size(), 1u) << percentage;
        return draws.empty() ? Extent{} : extentOf(draws.front());
    }

    eng::TestHarness harness_;
    eng::Texture* texture_ = nullptr;
    eng::Scene* scene_ = nullptr;
};

TEST_F(ProgressBarSpriteTest, DrawsTheLeftPartAtFullHeight) {
    ProgressBarSprite* bar = place(false);
    const Extent half = drawnAt(bar, 50);
    EXPECT_FLOAT_EQ(half.minX, 10);
    // Half of 100 points from x = 10 ends at 60.
    EXPECT_FLOAT_EQ(half.maxX, 60);
    EXPECT_FLOAT_EQ(half.minY, 100);
    EXPECT_FLOAT_EQ(half.maxY, 120);
    // Texture pixels 100..200 of the 400-pixel texture across, all 40 rows down.
    EXPECT_FLOAT_EQ(half.minU, 0.25f);
    // Across, (100 + 100) / 400 = 0.5; down, (100 + 40) / 400 = 0.35, the full height.
    EXPECT_FLOAT_EQ(half.maxU, 0.5f);
    EXPECT_FLOAT_EQ(half.minV, 0.25f);
    EXPECT_FLOAT_EQ(half.maxV, 0.35f);

    EXPECT_FLOAT_EQ(drawnAt(bar, 100).maxX, 110);
    EXPECT_FLOAT_EQ(drawnAt(bar, 250).maxX, 110);  // clamped
    bar->setPercentage(0);
    harness_.advanceFrames(1);
    // An empty bar sends no draw at all, not one of zero width.
    EXPECT_TRUE(harness_.backend().getDraws().empty());
}

TEST_F(ProgressBarSpriteTest, RotatedFramesCutAlongTheStoredColumn) {
    ProgressBarSprite* bar = place(true);
    const Extent quarter = drawnAt(bar, 25);
    EXPECT_FLOAT_EQ(quarter.minX, 10);
    // On the screen the turned frame looks like the upright one: a quarter of 100 points ends at
    // 35.
    EXPECT_FLOAT_EQ(quarter.maxX, 35);
    EXPECT_FLOAT_EQ(quarter.maxY, 120);
    // Stored turned: the picture's width runs down 200 pixels from row 100, its height across
    // 40 pixels from column 100.
    EXPECT_FLOAT_EQ(quarter.minU, 0.25f);
    EXPECT_FLOAT_EQ(quarter.maxU, 0.35f);
    EXPECT_FLOAT_EQ(quarter.minV, 0.25f);
    // A quarter of the 200 rows is 50, so the cut is at (100 + 50) / 400 = 0.375, while the column
    // range keeps its full 40 pixels.
    EXPECT_FLOAT_EQ(quarter.maxV, 0.375f);
}

}  // namespace
