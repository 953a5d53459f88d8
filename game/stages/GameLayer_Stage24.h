#pragma once

// Stage 24: trap doors as on stage 21; shakers fall without harming; a kind-19 one that already
// chases screams in a cut-in while the others come out.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage24 : public GameLayer {
  public:
    static GameLayer_Stage24* create(int stage) {
        return eng::createAndInit<GameLayer_Stage24>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    void playerDidOpenTrapDoor(GoalSprite* goal) override;
};
