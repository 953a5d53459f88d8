#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "game/screens/StageManager.h"
#include "game/services/PrivateUserDefault.h"

namespace {

class StageManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory()); }
    void TearDown() override { eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory()); }
};

TEST_F(StageManagerTest, FreshStoreOpensStageOneOnly) {
    EXPECT_EQ(StageManager::getUnlockedStage(), 1);
}

TEST_F(StageManagerTest, StoredValuesAtOrBelowZeroOpenStageOne) {
    for (int stored : {0, -1, -30, 1, 16, 30}) {
        PrivateUserDefault::setUnlockedStage(stored);
        EXPECT_EQ(StageManager::getUnlockedStage(), stored > 0 ? stored : 1) << stored;
    }
}

TEST_F(StageManagerTest, OnlyStageThirtyIsFinal) {
    for (int stage : {-1, 0, 1, 29, 31}) EXPECT_FALSE(StageManager::isFinalStage(stage)) << stage;
    EXPECT_TRUE(StageManager::isFinalStage(30));
}

TEST_F(StageManagerTest, UnlockNextStageRaisesOnlyFromTheHighestOpenStage) {
    struct Case {
        int stored;
        int cleared;
        bool raised;
        int after;
    };
    const Case cases[] = {
        {0, 1, true, 2},      // fresh store: stage 1 counts as open
        {-5, 1, true, 2},     // a negative value is stage 1 too
        {16, 16, true, 17},   // the highest open stage opens the next
        {16, 15, false, 16},  // a lower stage changes nothing
        {29, 29, true, 30},   // the last one opens
        {30, 30, false, 30},  // clearing the final stage never raises it
        {16, 30, false, 16},  // the final stage is refused even above the open one
    };
    for (const Case& c : cases) {
        PrivateUserDefault::setUnlockedStage(c.stored);
        EXPECT_EQ(StageManager::unlockNextStage(c.cleared), c.raised)
            << c.stored << " clearing " << c.cleared;
        EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), c.after)
            << c.stored << " clearing " << c.cleared;
    }
}

}  // namespace
