#pragma once

// Stage 25: every trap door fades once one is used; releases come out quickly unless they are
// mobs, whose scare zooms in on them with a long thunder flash.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage25 : public GameLayer {
  public:
    static GameLayer_Stage25* create(int stage) {
        return eng::createAndInit<GameLayer_Stage25>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    void playerDidOpenTrapDoor(GoalSprite* goal) override;
    float delayBeginForEnemyAppear(const std::vector<EnemySprite*>& enemies) override;
    float delayBetweenEnemyAppear(const std::vector<EnemySprite*>& enemies) override;
};
