#pragma once

// Stage 30: the last ward; releases come out all at once, most of them with a thunder flash.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage30 : public GameLayer {
  public:
    static GameLayer_Stage30* create(int stage) {
        return eng::createAndInit<GameLayer_Stage30>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    float delayBeginForEnemyAppear(const std::vector<EnemySprite*>& enemies) override;
    float delayBetweenEnemyAppear(const std::vector<EnemySprite*>& enemies) override;
};
