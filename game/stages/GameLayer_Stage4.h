#pragma once

// Stage 4: hidden shakers rattle unseen from the start and fall out bleeding; creatures lying
// under the rolling bed turn over and chase.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage4 : public GameLayer {
  public:
    static GameLayer_Stage4* create(int stage) {
        return eng::createAndInit<GameLayer_Stage4>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
