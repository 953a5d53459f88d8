#pragma once

// Stage 26: creatures lying askew get up with a thunder flash; upright ones walk to their end
// point first; the kind-16 one screams in a cut-in.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage26 : public GameLayer {
  public:
    static GameLayer_Stage26* create(int stage) {
        return eng::createAndInit<GameLayer_Stage26>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
