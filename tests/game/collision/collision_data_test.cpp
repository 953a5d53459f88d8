/*
 * Pins down how CollisionData packs a picture into 32-bit words and how it answers lookups. Each
 * pixel is one bit, set when transparent and clear when solid, starting at the top bit of the
 * first word with the bottom row first. Coordinate lookups are checked against the picture's size,
 * index lookups only against the stored words. Masks are loaded from PNG files written by the
 * fixture.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/collision/CollisionData.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/collision/MaskPictures.h"

namespace {

using collision_test::PictureFolder;
using collision_test::pictureWithAlpha;

class CollisionDataTest : public ::testing::Test {
  protected:
    // Every call writes the same file name, so a second load in one test replaces the first
    // picture. The RefPtr keeps the mask alive for the test.
    eng::RefPtr<CollisionData> load(int width, int height, const std::vector<std::uint8_t>& alpha) {
        return CollisionData::create(
            folder_.write("mask.png", pictureWithAlpha(width, height, alpha)));
    }
    PictureFolder folder_;
};

TEST_F(CollisionDataTest, BottomRowComesFirstAndOnlyTheBottomLeftPixelIsSolid) {
    // Stored top row first: the solid pixel is the first of the second row.
    auto mask = load(3, 2, {0, 0, 0, 255, 0, 0});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->getWidth(), 3);
    EXPECT_EQ(mask->getHeight(), 2);
    ASSERT_EQ(mask->getWords().size(), 1u);
    EXPECT_EQ(mask->getWords()[0], 0x7C000000u);  // bits 30 to 26: pixels 1 to 5
    EXPECT_TRUE(mask->haveCollisionAtCoord(0, 0));
    EXPECT_FALSE(mask->haveCollisionAtCoord(0, 1));
    EXPECT_FALSE(mask->haveCollisionAtCoord(2, 1));
}

TEST_F(CollisionDataTest, AFullWordIsFollowedByAnEmptyOne) {
    // The word count is pixels / 32 + 1, so 32 pixels give 2 words: the first all ones for
    // transparent pixels, the spare one left at zero.
    auto mask = load(32, 1, std::vector<std::uint8_t>(32, 0));
    ASSERT_EQ(mask->getWords().size(), 2u);
    EXPECT_EQ(mask->getWords()[0], 0xFFFFFFFFu);
    EXPECT_EQ(mask->getWords()[1], 0u);
}

TEST_F(CollisionDataTest, AlphaNineIsTransparentAndTenIsSolid) {
    auto mask = load(4, 1, {0, 9, 10, 255});
    EXPECT_FALSE(mask->haveCollisionAtCoord(0, 0));
    EXPECT_FALSE(mask->haveCollisionAtCoord(1, 0));
    EXPECT_TRUE(mask->haveCollisionAtCoord(2, 0));
    EXPECT_TRUE(mask->haveCollisionAtCoord(3, 0));
}

TEST_F(CollisionDataTest, EveryPixelMatchesItsAlphaAcrossRowAndWordBoundaries) {
    // 37 wide: rows start in the middle of words.
    const int width = 37, height = 5;
    std::mt19937 rng(5);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width * height));
    // Half the pixels get alpha 0 to 9 and half 10 to 255, so both sides of the limit are well
    // covered; evenly spread values would give few transparent ones. The fixed seed repeats the
    // same picture in every run.
    for (auto& a : alpha) a = static_cast<std::uint8_t>(rng() % 2 ? rng() % 10 : 10 + rng() % 246);
    auto mask = load(width, height, alpha);
    // 185 pixels give 185 / 32 + 1 = 6 words.
    EXPECT_EQ(mask->getWords().size(), static_cast<std::size_t>(width * height / 32 + 1));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Turns the mask's row, counted from the bottom, into the stored row, counted from the
            // top: y 0 is stored row 4.
            const int storedRow = height - 1 - y;
            const bool solid = alpha[static_cast<std::size_t>(storedRow * width + x)] > 9;
            EXPECT_EQ(mask->haveCollisionAtCoord(x, y), solid) << x << "," << y;
        }
    }
}

TEST_F(CollisionDataTest, OutsideThePictureNothingCollides) {
    // All pixels are solid, so a false answer can come only from the bounds check. Without it, (3,
    // 0) would read index 3, which is pixel (0, 1).
    auto mask = load(3, 2, std::vector<std::uint8_t>(6, 255));
    EXPECT_TRUE(mask->haveCollisionAtCoord(2, 1));
    EXPECT_FALSE(mask->haveCollisionAtCoord(3, 0));
    EXPECT_FALSE(mask->haveCollisionAtCoord(-1, 0));
    EXPECT_FALSE(mask->haveCollisionAtCoord(0, 2));
    EXPECT_FALSE(mask->haveCollisionAtCoord(0, -1));
}

TEST_F(CollisionDataTest, IndexesPastTheStoredWordsThrow) {
    // All six pixels are transparent, so a solid answer at index 31 comes from padding.
    auto mask = load(3, 2, std::vector<std::uint8_t>(6, 0));
    // Padding bits of the last word read as solid; the word after it does not exist.
    EXPECT_TRUE(mask->haveCollisionAt(31));
    EXPECT_THROW(mask->haveCollisionAt(32), std::out_of_range);
    EXPECT_THROW(mask->haveCollisionAt(-1), std::out_of_range);
}

TEST_F(CollisionDataTest, AMissingPictureGivesAnEmptyMaskThatNeverCollides) {
    auto mask = eng::RefPtr<CollisionData>(CollisionData::create(folder_.path() + "/absent.png"));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->getWidth(), 0);
    EXPECT_EQ(mask->getHeight(), 0);
    // The single zero word would read as solid by index; it is the size of 0 x 0 that makes the
    // coordinate lookup answer false.
    EXPECT_EQ(mask->getWords(), std::vector<std::uint32_t>{0u});
    EXPECT_FALSE(mask->haveCollisionAtCoord(0, 0));
}

TEST_F(CollisionDataTest, CreateHandsTheMaskToTheAutoreleasePool) {
    CollisionData* raw = CollisionData::create(folder_.write("a.png", pictureWithAlpha(1, 1, {0})));
    EXPECT_TRUE(eng::AutoreleasePool::current().contains(raw));
    // Taken before the drain, because the pool holds the only other reference; afterwards just
    // this one is left.
    eng::RefPtr<CollisionData> held(raw);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(held->getReferenceCount(), 1);
}

}  // namespace
