// The play scene builds each stage's own script, and the plain game layer for a stage that
// has none yet.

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
#include "game/stages/GameLayer_Stage2.h"
#include "game/stages/GameLayer_Stage3.h"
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

TEST_F(StageScriptTest, EachStageOfTheFirstThreeChaptersPlaysOnItsOwnScript) {
    const std::type_index expected[] = {
        typeid(GameLayer_Stage1),  typeid(GameLayer_Stage2),  typeid(GameLayer_Stage3),
        typeid(GameLayer_Stage4),  typeid(GameLayer_Stage5),  typeid(GameLayer_Stage6),
        typeid(GameLayer_Stage7),  typeid(GameLayer_Stage8),  typeid(GameLayer_Stage9),
        typeid(GameLayer_Stage10), typeid(GameLayer_Stage11), typeid(GameLayer_Stage12),
        typeid(GameLayer_Stage13), typeid(GameLayer_Stage14), typeid(GameLayer_Stage15),
    };
    for (int stage = 1; stage <= 15; ++stage) {
        SCOPED_TRACE(stage);
        GameLayer* layer = play(stage);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(std::type_index(typeid(*layer)), expected[stage - 1]);
        EXPECT_EQ(layer->getStage(), stage);
        EXPECT_TRUE(stage_layers::hasScript(stage));
    }
}

TEST_F(StageScriptTest, StagesWithoutAScriptAndNumbersOutsideTheGamePlayOnThePlainLayer) {
    for (int stage : {16, 23, 30}) {
        SCOPED_TRACE(stage);
        GameLayer* layer = play(stage);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(std::type_index(typeid(*layer)), std::type_index(typeid(GameLayer)));
        EXPECT_FALSE(stage_layers::hasScript(stage));
    }
    for (int stage : {0, 31, -1}) EXPECT_FALSE(stage_layers::hasScript(stage)) << stage;
}

TEST_F(StageScriptTest, AStageWhoseMapIsMissingBuildsNoLayer) {
    EXPECT_EQ(stage_layers::createStageLayer(99), nullptr);
}

}  // namespace
