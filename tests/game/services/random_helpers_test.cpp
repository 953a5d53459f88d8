/*
 * Pins down how the random helpers turn raw generator values into results. The fixture seeds the
 * shared generator, and a reference generator with the same seed predicts the raw values, so
 * expected results can be computed draw by draw. A helper that drew one value more or less would
 * put the two out of step, so the number and order of draws are part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "engine/base/Random.h"
#include "game/services/CommonFunction.h"
#include "game/services/RandomHelper.h"

namespace {
constexpr std::uint32_t kSeed = 20130909u;

// A second generator with the same seed shows which raw value each draw consumed.
class RandomDraws : public ::testing::Test {
  protected:
    void SetUp() override { eng::Random::shared().seed(kSeed); }
    eng::Random reference{kSeed};
};
}  // namespace

TEST_F(RandomDraws, GetRandIntIsMinPlusTheRawValueModuloTheSpan) {
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t r = reference.next();
        // From -3 to 9 there are 13 values, both ends included. A raw value of 14 leaves 1 and
        // gives -2.
        EXPECT_EQ(RandomHelper::getRandInt(-3, 9), -3 + static_cast<int>(r % 13));
    }
}

TEST_F(RandomDraws, GetRandIntEdgeRanges) {
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomHelper::getRandInt(5, 5), 5);
    // Reversed ranges give the minimum instead of dividing by zero.
    EXPECT_EQ(RandomHelper::getRandInt(5, 4), 5);
    EXPECT_EQ(RandomHelper::getRandInt(7, -7), 7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(CommonFunction::getRandInt(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // The whole int range: the raw value itself, offset by INT_MIN, without overflow.
    eng::Random copy(kSeed + 1);
    eng::Random::shared().seed(kSeed + 1);
    const std::uint32_t r = copy.next();
    // The span is 2^32, one more than 32 bits can hold. Adding in long long avoids overflow, and
    // the sum fits in int again.
    EXPECT_EQ(RandomHelper::getRandInt(INT_MIN, INT_MAX),
              static_cast<int>(static_cast<long long>(INT_MIN) + r));
}

TEST_F(RandomDraws, RandomizedArraySwapsFromTheBack) {
    eng::ValueVector values{1, 2, 3, 4, 5, 6};
    std::vector<int> expected{1, 2, 3, 4, 5, 6};
    // Five draws for six elements, with count going from 6 to 2. At count 6 a raw value of 9 gives
    // index 3, so positions 5 and 3 swap. An element may be swapped with itself.
    for (std::size_t count = expected.size(); count >= 2; --count)
        std::swap(expected[count - 1], expected[reference.next() % count]);
    CommonFunction::randomizedArray(values);
    std::vector<int> got;
    for (const eng::Value& v : values) got.push_back(v.asInt());
    EXPECT_EQ(got, expected);
}

TEST_F(RandomDraws, ShortListsStayAsTheyAreAndDrawNothing) {
    eng::ValueVector empty;
    eng::ValueVector one{eng::Value("only")};
    RandomHelper::randomizedArray(empty);
    RandomHelper::randomizedArray(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, eng::ValueVector{eng::Value("only")});
    // The next shared value equals the first reference value, so nothing was drawn for the short
    // lists.
    EXPECT_EQ(eng::Random::shared().next(), reference.next());
}

TEST_F(RandomDraws, CoinTossIsTrueOnAnEvenRawValue) {
    for (int i = 0; i < 100; ++i) EXPECT_EQ(CommonFunction::coinToss(), reference.next() % 2 == 0);
}

TEST_F(RandomDraws, RandomByWeightWalksTheWeights) {
    const int weights[] = {1, 0, 2, 3};
    for (int i = 0; i < 300; ++i) {
        const std::uint32_t s = reference.next() % 6;
        // The weights add up to 6: 0 picks index 0, 1 and 2 pick index 2, and 3 to 5 pick index 3.
        // Index 1 has weight 0 and no share.
        const int expected = s < 1 ? 0 : s < 3 ? 2 : 3;
        EXPECT_EQ(CommonFunction::getRandomByWeight(weights, 4), expected);
    }
}

TEST_F(RandomDraws, RandomByWeightWithNothingToDrawGivesZero) {
    const int zeros[] = {0, 0, 0};
    // With a total of 0 there is nothing to divide by. The 0 returned is also a valid index, so a
    // caller cannot tell the two cases apart.
    EXPECT_EQ(CommonFunction::getRandomByWeight(zeros, 3), 0);
    EXPECT_EQ(CommonFunction::getRandomByWeight(zeros, 0), 0);
    EXPECT_EQ(CommonFunction::getRandomByWeight(nullptr, 2), 0);
    const int onlyLast[] = {0, 0, 4};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CommonFunction::getRandomByWeight(onlyLast, 3), 2);
}
