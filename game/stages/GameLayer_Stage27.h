#pragma once

// Stage 27: lying creatures get up sideways or upwards; the kind-17 one screams in a cut-in.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage27 : public GameLayer {
  public:
    static GameLayer_Stage27* create(int stage) {
        return eng::createAndInit<GameLayer_Stage27>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
