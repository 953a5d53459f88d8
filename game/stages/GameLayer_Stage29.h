#pragma once

// Stage 29: thunder runs through most releases; pop-ups in rows of up to 21; the kind-16 ones
// answer their first sensor and their second one differently.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage29 : public GameLayer {
  public:
    static GameLayer_Stage29* create(int stage) {
        return eng::createAndInit<GameLayer_Stage29>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
