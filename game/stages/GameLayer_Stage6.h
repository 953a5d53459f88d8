#pragma once

// Stage 6: creatures behind plain sensors are on view from the start; mobs pop up out of the
// floor and chase.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage6 : public GameLayer {
  public:
    static GameLayer_Stage6* create(int stage) {
        return eng::createAndInit<GameLayer_Stage6>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
