// The play scene builds each stage's own script, and the plain game layer for a number past
// the last stage.

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include "game/stages/GameLayer_Stage1.h"
#include "game/stages/GameLayer_Stage10.h"
#include "game/stages/GameLayer_Stage11.h"
#include "game/stages/GameLayer_Stage12.h"
#include "game/stages/GameLayer_Stage13.h"
#include "game/stages/GameLayer_Stage14.h"
#include "game/stages/GameLayer_Stage15.h"
#include "game/stages/GameLayer_Stage16.h"
#include "game/stages/GameLayer_Stage17.h"
#include "game/stages/GameLayer_Stage18.h"
#include "game/stages/GameLayer_Stage19.h"
#include "game/stages/GameLayer_Stage2.h"
#include "game/stages/GameLayer_Stage20.h"
#include "game/stages/GameLayer_Stage21.h"
#include "game/stages/GameLayer_Stage22.h"
#include "game/stages/GameLayer_Stage23.h"
#include "game/stages/GameLayer_Stage24.h"
#include "game/stages/GameLayer_Stage25.h"
#include "game/stages/GameLayer_Stage26.h"
#include "game/stages/GameLayer_Stage27.h"
#include "game/stages/GameLayer_Stage28.h"
#include "game/stages/GameLayer_Stage29.h"
#include "game/stages/GameLayer_Stage3.h"
#include "game/stages/GameLayer_Stage30.h"
#include "game/stages/GameLayer_Stage4.h"
#include "game/stages/GameLayer_Stage5.h"
#include "game/stages/GameLayer_Stage6.h"
#include "game/stages/GameLayer_Stage7.h"
#include "game/stages/GameLayer_Stage8.h"
#include "game/stages/GameLayer_Stage9.h"
#include "game/stages/StageLayers.h"
#include "tests/game/stages/StageScriptTest.h"

namespace {

using stage_test::StageScriptTest;

// Builds every stage through the fixture's play and compares the class of the layer that comes
// back with a table, so a stage number wired to another stage's script fails here even if both
// scripts run.
TEST_F(StageScriptTest, EachOfTheThirtyStagesPlaysOnItsOwnScript) {
    // Kept in stage order, because the loop below looks a stage up at index stage - 1: stage 10 is
    // read from expected[9]. type_index is used because a type_info itself cannot be copied into
    // an array.
    const std::type_index expected[] = {
        typeid(GameLayer_Stage1),  typeid(GameLayer_Stage2),  typeid(GameLayer_Stage3),
        typeid(GameLayer_Stage4),  typeid(GameLayer_Stage5),  typeid(GameLayer_Stage6),
        typeid(GameLayer_Stage7),  typeid(GameLayer_Stage8),  typeid(GameLayer_Stage9),
        typeid(GameLayer_Stage10), typeid(GameLayer_Stage11), typeid(GameLayer_Stage12),
        typeid(GameLayer_Stage13), typeid(GameLayer_Stage14), typeid(GameLayer_Stage15),
        typeid(GameLayer_Stage16), typeid(GameLayer_Stage17), typeid(GameLayer_Stage18),
        typeid(GameLayer_Stage19), typeid(GameLayer_Stage20), typeid(GameLayer_Stage21),
        typeid(GameLayer_Stage22), typeid(GameLayer_Stage23), typeid(GameLayer_Stage24),
        typeid(GameLayer_Stage25), typeid(GameLayer_Stage26), typeid(GameLayer_Stage27),
        typeid(GameLayer_Stage28), typeid(GameLayer_Stage29), typeid(GameLayer_Stage30),
    };
    // The bound comes from the game while the table is written by hand. A larger kStageCount needs
    // a new entry in the table too, or the lookup runs past its end.
    for (int stage = 1; stage <= stage_layers::kStageCount; ++stage) {
        SCOPED_TRACE(stage);
        GameLayer* layer = play(stage);
        ASSERT_NE(layer, nullptr);
        // typeid is applied to the object, not to the pointer, so it yields the class that was
        // really built.
        EXPECT_EQ(std::type_index(typeid(*layer)), expected[stage - 1]);
        EXPECT_EQ(layer->getStage(), stage);
        EXPECT_TRUE(stage_layers::hasScript(stage));
    }
}

// 31 is the first number after the thirty stages. The type must equal GameLayer exactly, so a
// class derived from it would not pass.
TEST_F(StageScriptTest, NumbersOutsideTheGamePlayOnThePlainLayer) {
    GameLayer* layer = play(31);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(std::type_index(typeid(*layer)), std::type_index(typeid(GameLayer)));
    // Covers both sides of the range: 0 and -1 below it, 31 above it.
    for (int stage : {0, 31, -1}) EXPECT_FALSE(stage_layers::hasScript(stage)) << stage;
}

// Calls the factory directly instead of play. A null result is how it reports the failure, so its
// callers have to check for null.
TEST_F(StageScriptTest, AStageWhoseMapIsMissingBuildsNoLayer) {
    EXPECT_EQ(stage_layers::createStageLayer(99), nullptr);
}

}  // namespace
