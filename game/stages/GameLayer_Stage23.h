#pragma once

// Stage 23: the used trap door fades; shakers fall after a short rattle; the kind-23 scream
// freezes the ward.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage23 : public GameLayer {
  public:
    static GameLayer_Stage23* create(int stage) {
        return eng::createAndInit<GameLayer_Stage23>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    void playerDidOpenTrapDoor(GoalSprite* goal) override;
};
