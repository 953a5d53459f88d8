#pragma once

// Stage 19: blood holds hardest in the lower-right quarter; the mirror shows the shaker behind
// the player; the lying ones wait before they get up.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage19 : public GameLayer {
  public:
    static GameLayer_Stage19* create(int stage) {
        return eng::createAndInit<GameLayer_Stage19>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
