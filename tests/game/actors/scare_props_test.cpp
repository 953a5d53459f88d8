/*
 * Drives stage props frame by frame and checks what they show, where they collide and which
 * actions they run. ScarePropsTest adds a picture check and a jump to an absolute time to
 * ActorStage; MouthTest goes further and sets up a mouth at a known corner, with two sample points
 * read from its collision mask. The mouth tests share one timeline on the stage clock, so they
 * step forward through it. The plant test reseeds the shared random generator before each plant,
 * which makes its random placements repeatable.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/base/Random.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/actors/BloodSprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/MouthSprite.h"
#include "game/actors/PlantSprite.h"
#include "game/collision/CollisionData.h"
#include "game/collision/CollisionManager.h"
#include "tests/game/actors/ActorTestStage.h"

namespace {

using actors_test::ActorStage;
using eng::Vec2;

class ScarePropsTest : public ActorStage {
  protected:
    // Compares pointers, so the sprite must hold the very frame object the cache keeps under that
    // name; an equal copy would not pass.
    bool shows(const eng::Sprite* sprite, const char* frame) const {
        return sprite->getSpriteFrame() ==
               eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }
    // Takes an absolute time on the stage clock, not a step, so successive calls must go forward.
    // Rounding matters because the division can fall just short of a whole number: 11.9999 frames
    // becomes 12, where a bare cast would give 11 and leave the stage one frame behind.
    void advanceTo(double t) { advanceFrames(static_cast<int>(std::lround((t - now()) / kFrame))); }
};

// --- mirror --------------------------------------------------------------------------------

TEST_F(ScarePropsTest, AMirrorShowsItsReflectionOnlyWhileSeenAndAllowedTo) {
    MirrorSprite* mirror = MirrorSprite::create();
    ASSERT_NE(mirror, nullptr);
    layer->addChild(mirror);
    EXPECT_EQ(mirror->getType(), TerrainSprite::TypeMirror);
    EXPECT_EQ(mirror->getSensorCoordinate(), Vec2(-1, -1));
    eng::Sprite* reflection = mirror->getReflection();
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(mirror->getChildByTag(MirrorSprite::kReflectionTag), reflection);
    EXPECT_TRUE(shows(reflection, "main_mirror_2.png"));
    EXPECT_EQ(reflection->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(reflection->getOpacity(), 0);

    // Not allowed to reflect: nothing, and it never counts as seen.
    mirror->processOnSight();
    EXPECT_FALSE(mirror->getOnSight());
    mirror->processOutSight();
    advance(0.3f);
    EXPECT_EQ(reflection->getOpacity(), 0);
    // Opacity alone could hide a fade that had started and ended at zero; the action count shows
    // that neither call started anything.
    EXPECT_EQ(reflection->getNumberOfRunningActions(), 0u);

    mirror->setShouldReflect(true);
    mirror->processOnSight();
    // The repeated call is deliberate: sight may be reported again while the mirror is already
    // seen, and that must not stack a second fade on the reflection.
    mirror->processOnSight();
    EXPECT_TRUE(mirror->getOnSight());
    EXPECT_EQ(reflection->getNumberOfRunningActions(), 1u);
    // The fade has to be complete within 0.25 s in both directions, hence the exact 255 here and
    // the exact 0 after the mirror goes out of sight.
    advance(0.25f);
    EXPECT_EQ(reflection->getOpacity(), 255);

    mirror->processOutSight();
    EXPECT_FALSE(mirror->getOnSight());
    advance(0.25f);
    EXPECT_EQ(reflection->getOpacity(), 0);
}

// --- mouth ---------------------------------------------------------------------------------

class MouthTest : public ScarePropsTest {
  protected:
    // Runs before any frame is advanced for the mouth, so the times in the tests below count from
    // its first moment. A fatal failure here keeps gtest from running the test body, which is why
    // the tests can dereference both optionals without checking them.
    void SetUp() override {
        ScarePropsTest::SetUp();
        mouth = MouthSprite::create();
        ASSERT_NE(mouth, nullptr);
        // With the anchor at the corner, the mouth's position is also the origin of its mask, so
        // turning a mask pixel into a parent point needs just an addition.
        mouth->setAnchorPoint({0, 0});
        mouth->setPosition(kCorner);
        layer->addChild(mouth);
        CollisionData* open = CollisionManager::getInstance()->getCollisionData("mouth3");
        ASSERT_NE(open, nullptr);
        ASSERT_GT(open->getWidth(), 0) << "mask picture missing";
        // A point over an opaque pixel of the open mask and one over a transparent pixel, in
        // the parent's coordinates (a mask pixel covers 2 x 2 points).
        for (int y = 0; y < open->getHeight(); ++y) {
            for (int x = 0; x < open->getWidth(); ++x) {
                // The added 1 aims at the middle of the 2 x 2 block, away from its edges. Pixel
                // (3, 2) becomes (40 + 7, 60 + 5) = (47, 65). In both branches value_or keeps the
                // first point found, so later pixels do not replace it.
                const Vec2 point = kCorner + Vec2(2.0f * x + 1, 2.0f * y + 1);
                if (open->haveCollisionAtCoord(x, y))
                    opaque = opaque.value_or(point);
                else
                    transparent = transparent.value_or(point);
            }
        }
        ASSERT_TRUE(opaque && transparent);
    }

    const Vec2 kCorner{40, 60};
    MouthSprite* mouth = nullptr;
    std::optional<Vec2> opaque;
    std::optional<Vec2> transparent;
};

TEST_F(MouthTest, StartsClosedOnItsFirstMask) {
    EXPECT_EQ(mouth->getType(), TerrainSprite::TypeMouth);
    EXPECT_EQ(mouth->getStatus(), MouthSprite::StatusClosed);
    EXPECT_EQ(mouth->getIDx(), 1);
    // The mouth must use the manager's own shared mask object, so pointers are compared.
    EXPECT_EQ(mouth->getCollisionData(),
              CollisionManager::getInstance()->getCollisionData("mouth1"));
    // The rectangle is given in the parent's coordinates: the corner (40, 60) plus (30, 21) puts
    // its origin at (70, 81).
    EXPECT_EQ(mouth->getCollisionRect(), eng::Rect(kCorner + Vec2(30, 21), {98, 18}));
    EXPECT_FLOAT_EQ(mouth->getCheckCollisonRangeSQ(), 2756);
    auto& cache = eng::AnimationCache::getInstance();
    // The animations are looked up by name in the shared cache, where creating the mouth must have
    // left them.
    for (const char* name : {"mouth_open", "mouth_close", "mouth_close_special"})
        EXPECT_NE(cache.getAnimation(name), nullptr) << name;
}

TEST_F(MouthTest, SwallowsOnAnOpaquePixelOnlyWhileOpen) {
    // Status is 1 in just those rows where the opaque point is swallowed. Mask 3 is already in use
    // at 0.5 s and still at 3.7 s while status is 0, so those rows show that having the open mask
    // is not enough to swallow.
    struct Moment {
        double t;
        int status;
        int mask;
        bool swallowsOpaque;
    };
    // Opening 0 to 0.6 s, open to 3.6 s, closing to 4.2 s, shut to 5.2 s, and again.
    const Moment moments[] = {
        {0.1, 0, 1, false},  {0.3, 0, 2, false}, {0.5, 0, 3, false}, {0.7, 1, 3, true},
        {2.0, 1, 3, true},   {3.5, 1, 3, true},  {3.7, 0, 3, false}, {3.9, 0, 2, false},
        {4.05, 0, 1, false}, {4.5, 0, 1, false}, {5.9, 1, 3, true},
    };
    // The rows must stay in ascending time, since advanceTo cannot go back. Opening and closing
    // each spend 0.2 s on a mask, so the samples sit inside those slots: 0.1, 0.3 and 0.5 s for
    // masks 1, 2 and 3. The cycle lasts 5.2 s, so the last row, 5.9 s, is 0.7 s into the second
    // round and matches the row at 0.7 s.
    for (const Moment& m : moments) {
        advanceTo(m.t);
        EXPECT_EQ(mouth->getStatus(), m.status) << m.t;
        EXPECT_EQ(mouth->getIDx(), m.mask) << m.t;
        EXPECT_EQ(mouth->swallowsPoint(*opaque), m.swallowsOpaque) << m.t;
        EXPECT_FALSE(mouth->swallowsPoint(*transparent)) << m.t;
    }
}

// Checks the drawn picture at times when the mask number is known from the timeline, so that what
// the player sees and what collides change together.
TEST_F(MouthTest, ThePictureFollowsTheMasks) {
    advanceTo(0.1);
    EXPECT_TRUE(shows(mouth, "main_mouth_1.png"));
    advanceTo(0.5);
    EXPECT_TRUE(shows(mouth, "main_mouth_3.png"));
    advanceTo(3.9);
    EXPECT_TRUE(shows(mouth, "main_mouth_2.png"));
    advanceTo(4.1);
    EXPECT_TRUE(shows(mouth, "main_mouth_1.png"));
}

TEST_F(MouthTest, TheMaskFollowsTheMouthWhereverItIsPut) {
    advanceTo(2.0);
    ASSERT_TRUE(mouth->swallowsPoint(*opaque));
    // A shift of 100 points is 50 mask pixels. The old point now falls on a different part of the
    // mask or outside it, while the same point moved by 100 meets the same opaque pixel again.
    mouth->setPosition(kCorner + Vec2(100, 0));
    EXPECT_FALSE(mouth->swallowsPoint(*opaque));
    EXPECT_TRUE(mouth->swallowsPoint(*opaque + Vec2(100, 0)));
}

// Closes the mouth in the middle of its open phase. The status must change within the call itself,
// before another frame runs, and the open picture stays although the mouth no longer swallows.
TEST_F(MouthTest, ClosingNowShutsItForGood) {
    advanceTo(2.0);
    EXPECT_FLOAT_EQ(mouth->closeNow(), 1.2f);
    EXPECT_EQ(mouth->getStatus(), MouthSprite::StatusClosed);
    EXPECT_TRUE(shows(mouth, "main_mouth_3.png"));
    EXPECT_FALSE(mouth->swallowsPoint(*opaque));
    // Runs to 13.5 s to outlast the normal cycle: left alone, the mouth would be open again from
    // 5.8 to 8.8 s and from 11.0 s on, so a cycle that was still running would be caught here.
    for (double t = 2.5; t < 14.0; t += 0.5) {
        advanceTo(t);
        EXPECT_EQ(mouth->getStatus(), MouthSprite::StatusClosed) << t;
        EXPECT_TRUE(shows(mouth, "main_mouth_3.png")) << t;
    }
    EXPECT_EQ(mouth->getNumberOfRunningActions(), 0u);
}

// --- hands, blood ----------------------------------------------------------------------------

TEST_F(ScarePropsTest, HandsGropeOverTheirWholePictureAndSlowByHalf) {
    HandsSprite* hands = HandsSprite::create();
    ASSERT_NE(hands, nullptr);
    layer->addChild(hands);
    EXPECT_EQ(hands->getType(), TerrainSprite::TypeHands);
    EXPECT_FLOAT_EQ(hands->getSlowEffect(), 0.5f);
    hands->setAnchorPoint({0, 0});
    const eng::Size size = hands->getContentSize();
    EXPECT_EQ(hands->getCollisionRect(), eng::Rect({0, 0}, size));
    EXPECT_FLOAT_EQ(hands->getCheckCollisonRangeSQ(), size.width * size.width);

    eng::Animation* grope = eng::AnimationCache::getInstance().getAnimation("hand_animation");
    ASSERT_NE(grope, nullptr);
    EXPECT_EQ(grope->getFrames().size(), 6u);
    EXPECT_FLOAT_EQ(grope->getDelayPerUnit(), 0.15f);
    // A set counts distinct frame objects, however long each is shown. One pass takes 6 x 0.15 =
    // 0.9 s and its last picture appears after 0.75 s, so the loop must cover at least that long.
    // A picture from outside the animation would raise the count to 7.
    std::set<eng::SpriteFrame*> seen;
    for (int i = 0; i < 60; ++i) {
        advanceFrames(1);
        seen.insert(hands->getSpriteFrame());
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(ScarePropsTest, BloodPoolsSlowByHalfAndKeepTheirKindsRectangle) {
    BloodSprite* pool = BloodSprite::create(TerrainSprite::TypeBlood2);
    ASSERT_NE(pool, nullptr);
    EXPECT_FLOAT_EQ(pool->getSlowEffect(), 0.5f);
    pool->setAnchorPoint({0, 0});
    EXPECT_EQ(pool->getCollisionRect(), eng::Rect(13, 23, 61, 28));
    // A terrain type that is not a blood pool is refused with null, so callers that pass a
    // variable type must check the result.
    EXPECT_EQ(BloodSprite::create(TerrainSprite::TypeChair), nullptr);
}

// --- plant ---------------------------------------------------------------------------------

TEST_F(ScarePropsTest, GhostsTakeTheTopRowThenALowerOneOnAlternateSides) {
    // Placement is random, so several seeds are tried; seeding the shared generator just before
    // each plant makes a failure repeatable from the seed printed with it.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        eng::Random::shared().seed(seed);
        PlantSprite* plant = PlantSprite::create();
        ASSERT_NE(plant, nullptr);
        EXPECT_EQ(plant->getType(), TerrainSprite::TypePlant);
        plant->setAnchorPoint({0, 0});
        EXPECT_EQ(plant->getCollisionRect(), eng::Rect(2, 2, 28, 30));
        const float half = plant->getContentSize().width * 0.5f;

        plant->enableGhost(2);
        const std::vector<eng::Sprite*>& ghosts = plant->getGhosts();
        ASSERT_EQ(ghosts.size(), 2u);
        EXPECT_EQ(plant->getChildrenCount(), 2u);
        for (int i = 0; i < 2; ++i) {
            // Tags and drawing order both start at 1: the ghost at index 0 has tag 1 and z-order
            // 1, so it is drawn behind the second where they overlap.
            EXPECT_EQ(plant->getChildByTag(i + 1), ghosts[static_cast<std::size_t>(i)]);
            EXPECT_EQ(ghosts[static_cast<std::size_t>(i)]->getLocalZOrder(), i + 1);
            EXPECT_TRUE(shows(ghosts[static_cast<std::size_t>(i)], "main_ghost_face.png"));
            // Within ten units of the centre line, mirrored on the left.
            const float x = ghosts[static_cast<std::size_t>(i)]->getPositionX();
            EXPECT_LE(std::fabs(x - half), 10.0f);
            EXPECT_EQ(ghosts[static_cast<std::size_t>(i)]->isFlippedX(), x < half);
            EXPECT_GT(ghosts[static_cast<std::size_t>(i)]->getNumberOfRunningActions(), 0u);
        }
        EXPECT_FLOAT_EQ(ghosts[0]->getPositionY(), 51.0f) << seed;
        const float second = ghosts[1]->getPositionY();
        EXPECT_TRUE(second == 33.0f || second == 16.0f) << seed;
        // Opposite sides: one at or right of the line, one left of it, or both on it.
        const float a = ghosts[0]->getPositionX() - half;
        // The product of the two offsets is negative when the ghosts are on opposite sides: 4 and
        // -7 give -28. Offsets of 3 and 5 give 15 and fail. A ghost exactly on the centre line
        // gives 0, which passes.
        const float b = ghosts[1]->getPositionX() - half;
        EXPECT_LE(a * b, 0.0f) << seed;

        plant->removeAllGhost();
        EXPECT_TRUE(plant->getGhosts().empty());
        // The list empties at once, but both nodes are still children right after the call, so the
        // child count cannot be used to tell whether a plant has active ghosts.
        EXPECT_EQ(plant->getChildrenCount(), 2u);
    }
}

TEST_F(ScarePropsTest, NoGhostsAreMadeForACountOfZero) {
    PlantSprite* plant = PlantSprite::create();
    plant->enableGhost(0);
    EXPECT_TRUE(plant->getGhosts().empty());
    EXPECT_EQ(plant->getChildrenCount(), 0u);
}

}  // namespace
