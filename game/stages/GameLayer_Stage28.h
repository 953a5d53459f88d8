#pragma once

// Stage 28: a single lying creature gets up and walks off, several only come out; attackers
// rise with a thunder flash; shakers rattle before they fall.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage28 : public GameLayer {
  public:
    static GameLayer_Stage28* create(int stage) {
        return eng::createAndInit<GameLayer_Stage28>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
