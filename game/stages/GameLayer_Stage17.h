#pragma once

// Stage 17: creatures lying still get up sideways, shakers rattle unseen and fall out, the
// kind-19 one screams before it walks to its end point; hands hold harder.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage17 : public GameLayer {
  public:
    static GameLayer_Stage17* create(int stage) {
        return eng::createAndInit<GameLayer_Stage17>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
