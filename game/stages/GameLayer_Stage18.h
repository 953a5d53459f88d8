#pragma once

// Stage 18: mobs file off to the left before they chase; pop-ups in rows of three.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage18 : public GameLayer {
  public:
    static GameLayer_Stage18* create(int stage) {
        return eng::createAndInit<GameLayer_Stage18>(stage);
    }

    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
