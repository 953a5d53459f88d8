/*
 * Checks what sprites submit for drawing: vertex positions, texture coordinates, colours, culling
 * and the grouping of quads into calls. Each drawing test builds a scene, runs it through the
 * harness and reads the recorded draws, which hold the latest frame only. Sizes are in points,
 * half the texture's pixels, and texture coordinates run from 0 at the top of the image to 1 at
 * the bottom, opposite to scene y.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Texture coordinates span only 0 to 1, so they get a tighter tolerance than positions.
void expectVertex(const Vertex& v, Vec2 position, Vec2 uv) {
    EXPECT_NEAR(v.position.x, position.x, 1e-4f);
    EXPECT_NEAR(v.position.y, position.y, 1e-4f);
    EXPECT_NEAR(v.texCoord.x, uv.x, 1e-5f);
    EXPECT_NEAR(v.texCoord.y, uv.y, 1e-5f);
}

// The four corners of a recorded quad: bottom-left, bottom-right, top-left, top-right
// (indices 0 1 2 / 2 1 3).
struct Quad {
    Vertex bl, br, tl, tr;
};
// Six vertices make a quad, and entries 3 and 4 repeat corners 2 and 1, so the top right corner is
// at 5. Only the first quad of a call is read.
Quad corners(const RecordedDraw& d) {
    return {d.vertices[0], d.vertices[1], d.vertices[2], d.vertices[5]};
}

}  // namespace

class SpriteDraw : public ::testing::Test {
  protected:
    TestHarness harness;
    Scene* scene = nullptr;
    // Runs after the harness member is constructed, so the scene is created inside a working
    // engine.
    void SetUp() override { scene = Scene::create(); }
};

TEST_F(SpriteDraw, WholeTextureIsHalfItsPixelSizeInPoints) {
    Texture* texture = TestHarness::makeTexture(64, 32, Color4B::WHITE);
    Sprite* sprite = Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    sprite->setPosition(100, 100);
    sprite->setOpacity(128);
    sprite->setColor({255, 0, 0});
    scene->addChild(sprite);
    harness.runScene(scene);

    ASSERT_EQ(harness.backend().getDraws().size(), 1u);
    const RecordedDraw& draw = harness.backend().getDraws()[0];
    EXPECT_EQ(draw.texture, texture);
    EXPECT_EQ(draw.blend, BlendMode::Alpha);
    ASSERT_EQ(draw.vertices.size(), 6u);
    const Quad q = corners(draw);
    // The 32 x 16 sprite is centred on (100, 100), so it spans 84 to 116 and 92 to 108. The bottom
    // edge carries v = 1.
    expectVertex(q.bl, {84, 92}, {0, 1});
    expectVertex(q.br, {116, 92}, {1, 1});
    expectVertex(q.tl, {84, 108}, {0, 0});
    expectVertex(q.tr, {116, 108}, {1, 0});
    // Tint and opacity travel in the vertex colour, while the texture stays as it is.
    EXPECT_EQ(q.bl.color, Color4B(255, 0, 0, 128));
}

TEST_F(SpriteDraw, TrimmedAndRotatedFramesMapTheirRegion) {
    Texture* texture = TestHarness::makeTexture(100, 100, Color4B::WHITE);
    // A 40 x 20 pixel picture trimmed from 60 x 40, its centre 10 px right of the original's,
    // stored rotated at (10, 30): it occupies 20 x 40 pixels there.
    SpriteFrame* frame =
        SpriteFrame::create(texture, Rect(10, 30, 40, 20), true, {10, 0}, {60, 40});
    SpriteFrameCache::getInstance().addSpriteFrame(frame, "rotated.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("rotated.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    // Drawn rectangle 20 x 10 points, 5 points right of centred.
    const Rect quad = sprite->getQuadRect();
    // The content centre (15, 10) moved right by 5 is (20, 10), and taking off half of 20 x 10
    // leaves the corner (10, 5).
    EXPECT_EQ(quad, Rect(10, 5, 20, 10));

    // With a zero anchor and the default position, scene coordinates equal the sprite's own, so
    // the vertices can be compared with the quad rectangle directly.
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    harness.runScene(scene);
    ASSERT_EQ(harness.backend().getDraws().size(), 1u);
    const Quad q = corners(harness.backend().getDraws()[0]);
    // Texture edges in a 100-pixel texture: x from 10 to 30 and y from 30 to 70.
    const float l = 0.10f, r = 0.30f, t = 0.30f, b = 0.70f;
    // In a rotated frame the sprite's x axis runs down the texture and its y axis runs across it,
    // so moving from bottom left to bottom right changes v and not u.
    expectVertex(q.bl, {10, 5}, {l, t});
    expectVertex(q.br, {30, 5}, {l, b});
    expectVertex(q.tl, {10, 15}, {r, t});
    expectVertex(q.tr, {30, 15}, {r, b});

    // Flipping x mirrors the trim offset and swaps the frame's left and right.
    sprite->setFlippedX(true);
    // The offset changes sign: the centre moves to 15 - 5 = 10, and the left edge to 10 - 10 = 0.
    EXPECT_EQ(sprite->getQuadRect(), Rect(0, 5, 20, 10));
    harness.advanceFrames(1);
    const Quad f = corners(harness.backend().getDraws()[0]);
    expectVertex(f.bl, {0, 5}, {l, b});
    expectVertex(f.br, {20, 5}, {l, t});
}

TEST_F(SpriteDraw, UnrotatedFrameFlipsBothWays) {
    Texture* texture = TestHarness::makeTexture(64, 64, Color4B::WHITE);
    Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(texture, {0, 32, 32, 32}));
    sprite->setAnchorPoint({0, 0});
    sprite->setFlippedY(true);
    scene->addChild(sprite);
    harness.runScene(scene);
    const Quad q = corners(harness.backend().getDraws()[0]);
    // The frame covers v from 0.5 to 1. Flipping y gives the bottom edge the smaller value, which
    // would normally belong to the top.
    expectVertex(q.bl, {0, 0}, {0, 0.5f});
    expectVertex(q.tr, {16, 16}, {0.5f, 1.0f});
}

// An unknown frame name, an unreadable file and a null frame each give a null sprite, so callers
// have to check the result before using it.
TEST_F(SpriteDraw, MissingFrameOrFileGivesNull) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(Sprite::create("no/such/file.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteDraw, DrawOrderFollowsZAndSpritesOutsideTheScreenAreCulled) {
    // Separate textures let each sprite be recognised in the recorded draws and keep neighbouring
    // quads from sharing a call.
    Texture* back = TestHarness::makeTexture(8, 8, Color4B::WHITE);
    Texture* front = TestHarness::makeTexture(8, 8, Color4B::WHITE);
    Texture* away = TestHarness::makeTexture(8, 8, Color4B::WHITE);
    Sprite* frontSprite = Sprite::createWithTexture(front);
    frontSprite->setPosition(50, 50);
    Sprite* backSprite = Sprite::createWithTexture(back);
    backSprite->setPosition(50, 50);
    Sprite* awaySprite = Sprite::createWithTexture(away);
    awaySprite->setPosition(-20, 50);  // 4 points wide: entirely left of the screen
    // Added front before back, so the order checked below can only come from the z-order.
    scene->addChild(frontSprite, 2);
    scene->addChild(backSprite, 1);
    scene->addChild(awaySprite, 3);
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 100), 10, 10);
    scene->addChild(shade, -1);
    harness.runScene(scene);

    // A reference, not a copy: after the next frame it shows that frame's draws.
    const auto& draws = harness.backend().getDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].texture, nullptr) << "colour layer first (z -1)";
    EXPECT_EQ(draws[0].vertices[0].color, Color4B(0, 0, 0, 100));
    EXPECT_EQ(draws[1].texture, back);
    EXPECT_EQ(draws[2].texture, front);

    // Centred at -1 and 4 points wide, it spans -3 to 1, and a partial overlap is enough to be
    // drawn.
    awaySprite->setPositionX(-1);  // now overlaps the left edge
    frontSprite->setVisible(false);
    harness.advanceFrames(1);
    // Still three: the hidden front sprite drops out and the one at the edge takes its place.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[2].texture, away);
}

TEST_F(SpriteDraw, ClearSpritesSubmitNothingButAMultiplyShade) {
    Texture* texture = TestHarness::makeTexture(8, 8, Color4B::WHITE);
    struct Case {
        BlendMode blend;
        std::uint8_t opacity;
        bool drawn;
    };
    // Whether a sprite can be skipped depends on opacity and blend mode together. At opacity 0
    // alpha and additive submit nothing but multiply still does, and opacity 1 is already enough
    // for the other two.
    const Case cases[] = {
        {BlendMode::Alpha, 0, false},   {BlendMode::Additive, 0, false},
        {BlendMode::Multiply, 0, true}, {BlendMode::Alpha, 1, true},
        {BlendMode::Additive, 1, true},
    };
    for (const Case& c : cases) {
        Scene* s = Scene::create();
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(50, 50);
        sprite->setBlendMode(c.blend);
        sprite->setOpacity(c.opacity);
        s->addChild(sprite);
        harness.runScene(s);
        // The casts make the message print numbers, since an 8-bit value would otherwise be
        // streamed as a character.
        EXPECT_EQ(harness.backend().getDraws().size(), c.drawn ? 1u : 0u)
            << "blend " << static_cast<int>(c.blend) << ", opacity " << int(c.opacity);
    }
}

TEST_F(SpriteDraw, RunsOfOneTextureAndBlendShareACallInDrawingOrder) {
    Texture* a = TestHarness::makeTexture(8, 8, Color4B::WHITE);
    Texture* b = TestHarness::makeTexture(8, 8, Color4B::RED);
    struct Piece {
        Texture* texture;
        BlendMode blend;
    };
    // Seven sprites form four runs: three of a, one of b, one of a, then two additive of a. The
    // fifth cannot join the first three because b is drawn between them.
    const Piece pieces[] = {{a, BlendMode::Alpha},   {a, BlendMode::Alpha},
                            {a, BlendMode::Alpha},   {b, BlendMode::Alpha},
                            {a, BlendMode::Alpha},   {a, BlendMode::Additive},
                            {a, BlendMode::Additive}};
    int z = 0;
    for (const Piece& p : pieces) {
        Sprite* sprite = Sprite::createWithTexture(p.texture);
        // Placing each sprite 10 points further right lets x stand for the drawing order. At 4
        // points wide they never overlap, yet calls are still not merged across b.
        sprite->setPosition(static_cast<float>(20 + 10 * z), 50);
        sprite->setBlendMode(p.blend);
        scene->addChild(sprite, z++);
    }
    harness.runScene(scene);

    const auto& draws = harness.backend().getDraws();
    ASSERT_EQ(draws.size(), 4u) << harness.backend().describeFrame();
    const std::size_t quads[] = {3, 1, 1, 2};
    const Texture* textures[] = {a, b, a, a};
    float lastX = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].vertices.size(), quads[i] * 6) << "draw " << i;
        EXPECT_EQ(draws[i].texture, textures[i]) << "draw " << i;
        for (std::size_t q = 0; q < quads[i]; ++q) {
            // Every sixth vertex is the bottom left corner of the next quad, giving 18, 28, 38 and
            // so on, which must keep rising within a call and from one call to the next.
            const float x = draws[i].vertices[q * 6].position.x;
            EXPECT_GT(x, lastX) << "quads keep the order they were drawn in";
            lastX = x;
        }
    }
    EXPECT_EQ(draws[3].blend, BlendMode::Additive);
}
