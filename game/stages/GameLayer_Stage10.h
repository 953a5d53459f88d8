#pragma once

// Stage 10: the small ones stand still, enlarged; kind 8 attacks on the spot from the start and
// chases after its cut-in; the small ones slide down and chase.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage10 : public GameLayer {
  public:
    static GameLayer_Stage10* create(int stage) {
        return eng::createAndInit<GameLayer_Stage10>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
