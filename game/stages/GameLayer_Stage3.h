#pragma once

// Stage 3: a released creature slides to its end point and then chases; the crawler of kind 10
// comes on in stops and starts.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage3 : public GameLayer {
  public:
    static GameLayer_Stage3* create(int stage) {
        return eng::createAndInit<GameLayer_Stage3>(stage);
    }

    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
