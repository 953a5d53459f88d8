#pragma once

// Stage 2: mobs pop up out of the floor and come after the player.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage2 : public GameLayer {
  public:
    static GameLayer_Stage2* create(int stage) {
        return eng::createAndInit<GameLayer_Stage2>(stage);
    }

    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
