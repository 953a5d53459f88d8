#pragma once

// Stage 7: creatures lie on the operating tables from the start, sit up, chase and edge
// sideways.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage7 : public GameLayer {
  public:
    static GameLayer_Stage7* create(int stage) {
        return eng::createAndInit<GameLayer_Stage7>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
