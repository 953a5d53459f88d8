/*
 * Checks the typed settings that PrivateUserDefault keeps in the key-value store. Names passed
 * through getKeyName gain a product prefix, setters write the value and flush it, and getters
 * return a default for a missing key. To prove the flush, the tests compare the getter's answer
 * with onDisk(), which shows the file's contents apart from the live store. Integers of the long
 * long kind are cut to 32 bits, and this holds for stored scores and for fallback values alike.
 */
#include <climits>
#include <functional>

#include "game/services/PrivateUserDefault.h"
#include "tests/game/services/ServicesTestSupport.h"

using services_test::FileStoreFixture;
using PUD = PrivateUserDefault;

namespace {
class PrivateUserDefaultTest : public FileStoreFixture {};

// Ties a getter and a setter to the literal key they must use, so one loop can test them all and a
// renamed key fails. Changing such a key would orphan the values players have already saved.
struct IntSetting {
    const char* storedKey;
    std::function<int()> get;
    std::function<void(int)> set;
};
}  // namespace

TEST_F(PrivateUserDefaultTest, KeyNamesCarryTheProductPrefix) {
    EXPECT_EQ(PUD::getKeyName("playCount"), "Vespermoorlander_playCount");
    // Further arguments fill in the name as in printf: %d with 2 ends in Point_2.
    EXPECT_EQ(PUD::getKeyName("BestScore_Point_%d", 2), "Vespermoorlander_BestScore_Point_2");
    EXPECT_EQ(PUD::getKeyName("BestScore_Premium_Point_%d", 3),
              "Vespermoorlander_BestScore_Premium_Point_3");
}

TEST_F(PrivateUserDefaultTest, FreshStoreGivesEveryDefault) {
    EXPECT_TRUE(PUD::getSound());
    EXPECT_EQ(PUD::getPlayCount(), 0);
    EXPECT_EQ(PUD::getLastViewDateMoreApps(), 0);
    EXPECT_EQ(PUD::getCurrentStage(), 0);
    EXPECT_EQ(PUD::getUnlockedStage(), 0);
    EXPECT_EQ(PUD::getSelectionMode(), 0);
    // Ranks count from 1 to 3.
    for (int rank = 1; rank <= 3; ++rank) {
        EXPECT_EQ(PUD::getNormalBestScore(rank), 0);
        EXPECT_EQ(PUD::getPremiumBestScore(rank), 0);
    }
}

TEST_F(PrivateUserDefaultTest, EachIntegerSettingIsFlushedUnderItsKey) {
    const IntSetting settings[] = {
        {"Vespermoorlander_playCount", PUD::getPlayCount, PUD::setPlayCount},
        {"Vespermoorlander_LastViewDateMoreApps", PUD::getLastViewDateMoreApps,
         PUD::setLastViewDateMoreApps},
        {"Vespermoorlander_CurrentStageNumber", PUD::getCurrentStage, PUD::setCurrentStage},
        {"Vespermoorlander_UnlockedStageNumber", PUD::getUnlockedStage, PUD::setUnlockedStage},
        {"Vespermoorlander_SelectionSceneMode", PUD::getSelectionMode, PUD::setSelectionMode},
    };
    // The value grows by 1000 per setting: 7, 1007, 2007 and so on. A getter that read another
    // setting's key would return an earlier number and fail.
    int value = 7;
    for (const IntSetting& setting : settings) {
        SCOPED_TRACE(setting.storedKey);
        setting.set(value);
        EXPECT_EQ(setting.get(), value);
        // The file alone must hold it: the setter flushed.
        EXPECT_EQ(onDisk()->getIntegerForKey(setting.storedKey, -1), value);
        value += 1000;
    }
}

TEST_F(PrivateUserDefaultTest, SoundSettingIsABoolUnderItsKey) {
    PUD::setSound(false);
    EXPECT_FALSE(PUD::getSound());
    // The fallback is the opposite of what was set, so false can come only from the file.
    EXPECT_FALSE(onDisk()->getBoolForKey("Vespermoorlander_Sound", true));
}

TEST_F(PrivateUserDefaultTest, BestScoresOfBothTablesAndEveryRankAreSeparate) {
    // All six scores are written before any is read. If two ranks or the two tables shared a key,
    // the later write would replace the earlier one and a check below would fail.
    for (int rank = 1; rank <= 3; ++rank) {
        PUD::setNormalBestScore(rank, 10 + rank);
        PUD::setPremiumBestScore(rank, 20 + rank);
    }
    auto disk = onDisk();
    for (int rank = 1; rank <= 3; ++rank) {
        EXPECT_EQ(PUD::getNormalBestScore(rank), 10 + rank);
        EXPECT_EQ(PUD::getPremiumBestScore(rank), 20 + rank);
        EXPECT_EQ(
            disk->getIntegerForKey("Vespermoorlander_BestScore_Point_" + std::to_string(rank)),
            10 + rank);
        EXPECT_EQ(disk->getIntegerForKey("Vespermoorlander_BestScore_Premium_Point_" +
                                         std::to_string(rank)),
                  20 + rank);
    }
}

TEST_F(PrivateUserDefaultTest, ScoresKeepOnlyTheirLow32BitsSignExtended) {
    struct Case {
        long long written;
        long long readBack;
    };
    // INT_MAX + 1 sets just the top one of the 32 bits kept, which reads as INT_MIN. 2^32 + 5
    // loses its high bit and leaves 5, while 2^32 - 1 is 32 one bits and reads as -1. The cast
    // comes before the addition so that the sum does not overflow int.
    const Case cases[] = {
        {12, 12},
        {0, 0},
        {-1, -1},
        {INT_MAX, INT_MAX},
        {static_cast<long long>(INT_MAX) + 1, INT_MIN},
        {(1LL << 32) + 5, 5},
        {(1LL << 32) - 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        PUD::setNormalBestScore(1, c.written);
        EXPECT_EQ(PUD::getNormalBestScore(1), c.readBack);
        // The file holds the narrowed number as well, so the cut does not happen on reading alone.
        EXPECT_EQ(onDisk()->getIntegerForKey("Vespermoorlander_BestScore_Point_1"), c.readBack);
    }
}

TEST_F(PrivateUserDefaultTest, WideDefaultIsNarrowedTo32Bits) {
    // No such key is stored, so the fallback itself is returned, cut in the same way: 2^32 + 7
    // becomes 7.
    EXPECT_EQ(PUD::getValue(PUD::getKeyName("missing"), (1LL << 32) + 7), 7);
    EXPECT_EQ(PUD::getValue(PUD::getKeyName("missing"), -3LL), -3);
}

TEST_F(PrivateUserDefaultTest, TypedValuesRoundTripAndFlush) {
    const std::string key = PUD::getKeyName("typed");
    // Overloads pick the stored type from the argument, so the suffixes keep the three types under
    // separate keys.
    PUD::setValue(key + "_f", 2.5f);
    PUD::setValue(key + "_s", std::string("night"));
    PUD::setValue(key + "_b", true);
    EXPECT_FLOAT_EQ(PUD::getValue(key + "_f", 0.0f), 2.5f);
    EXPECT_EQ(PUD::getValue(key + "_s", std::string()), "night");
    EXPECT_TRUE(PUD::getValue(key + "_b", false));
    auto disk = onDisk();
    EXPECT_FLOAT_EQ(disk->getFloatForKey(key + "_f"), 2.5f);
    EXPECT_EQ(disk->getStringForKey(key + "_s"), "night");
    EXPECT_TRUE(disk->getBoolForKey(key + "_b"));
}

TEST_F(PrivateUserDefaultTest, StringLiteralsAreStoredAsStringsNotBools) {
    const std::string key = PUD::getKeyName("literal");
    // A literal converts to bool by a standard conversion, which C++ prefers to building a
    // std::string. Without handling of its own, this call would choose the bool overload and store
    // true.
    PUD::setValue(key, "ward");
    EXPECT_EQ(PUD::getValue(key, "none"), "ward");
    EXPECT_EQ(PUD::getValue(PUD::getKeyName("absent"), "none"), "none");
}
