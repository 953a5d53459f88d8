#pragma once

// Stage 21: the first trap doors. Walking through one shows the exit and the trap doors fade
// away; the standing ones get up with a thunder flash or walk to their end point.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage21 : public GameLayer {
  public:
    static GameLayer_Stage21* create(int stage) {
        return eng::createAndInit<GameLayer_Stage21>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    void playerDidOpenTrapDoor(GoalSprite* goal) override;
};
