/*
 * Checks which part of a sprite a progress bar shows, both as the rectangle it reports and as the
 * positions and texture coordinates it draws. The midpoint is the fixed point the bar grows from,
 * the change rate picks the axes that shrink, and the percentage sets how far. A second test
 * repeats the drawing with a frame stored turned in its texture, where progress along x must move
 * along the texture's y.
 */
#include <gtest/gtest.h>

#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"

using namespace eng;

TEST(ProgressTimer, ABarFromTheLeftEdgeShowsThatShareOfTheSprite) {
    TestHarness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    Texture* texture = TestHarness::makeTexture(100, 20, Color4B::WHITE);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture));
    ASSERT_NE(bar, nullptr);
    // 100 x 20 pixels are 50 x 10 points at content scale 2.
    EXPECT_EQ(bar->getContentSize(), Size(50, 10));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(100, 100);  // centre: the box spans x 75..125, y 95..105
    scene->addChild(bar);
    harness.advanceFrames(1);
    const auto& draws = harness.backend().getDraws();
    ASSERT_EQ(draws.size(), 1u);
    const auto& v = draws[0].vertices;
    // Triangles list bottom-left, bottom-right, top-left, then top-left, bottom-right, top-right.
    EXPECT_EQ(v[0].position, Vec2(75, 95));
    EXPECT_EQ(v[5].position, Vec2(100, 105));
    EXPECT_EQ(v[0].texCoord, Vec2(0, 1));
    EXPECT_EQ(v[5].texCoord, Vec2(0.5f, 0));

    // On an axis with rate 1 the shown length is the full length times the percentage; with rate 0
    // it stays full. The origin is the midpoint times the hidden length. For the third case the
    // width is 50 * 0.2 = 10 and x is 1 * (50 - 10) = 40; for the fourth, x is 0.5 * (50 - 25) =
    // 12.5.
    const struct {
        Vec2 midpoint, rate;
        float percentage;
        Rect shown;
    } cases[] = {
        {{0, 0}, {1, 0}, 100, {0, 0, 50, 10}},
        {{0, 0}, {1, 0}, 250, {0, 0, 50, 10}},  // clamped to 100
        {{1, 0}, {1, 0}, 20, {40, 0, 10, 10}},  // grows from the right
        {{0.5f, 0.5f}, {1, 1}, 50, {12.5f, 2.5f, 25, 5}},
        {{0, 0}, {0, 1}, 30, {0, 0, 50, 3}},  // bottom up
    };
    for (const auto& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        // The rectangle is up to date as soon as the setters return, so the loop needs no frames.
        const Rect r = bar->getVisibleRect();
        SCOPED_TRACE(c.percentage);
        EXPECT_NEAR(r.origin.x, c.shown.origin.x, 1e-4f);
        EXPECT_NEAR(r.origin.y, c.shown.origin.y, 1e-4f);
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-4f);
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-4f);
    }
    // Values below zero are clamped too, and an empty bar issues no draw call at all.
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0.0f);
    harness.advanceFrames(1);
    EXPECT_TRUE(harness.backend().getDraws().empty());
}

TEST(ProgressTimer, AFrameStoredRotatedIsSampledTurned) {
    TestHarness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    Texture* texture = TestHarness::makeTexture(100, 100, Color4B::WHITE);
    // 40 x 20 picture stored turned: it occupies 20 x 40 pixels at (10, 30).
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(10, 30, 40, 20), true);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    scene->addChild(bar);
    harness.advanceFrames(1);
    const auto& v = harness.backend().getDraws().at(0).vertices;
    // The picture's left edge is the stored region's top row: bottom-left maps to the
    // region's top-left, and half the width reaches halfway down the region.
    EXPECT_EQ(v[0].texCoord, Vec2(0.1f, 0.3f));
    EXPECT_NEAR(v[1].texCoord.x, 0.1f, 1e-6f);
    // The stored region runs from row 30 to row 70, so half of it ends at 30 + 40 * 0.5 = 50, or
    // 0.5 of the 100-pixel texture.
    EXPECT_NEAR(v[1].texCoord.y, 0.5f, 1e-6f);
}
