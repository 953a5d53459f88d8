#pragma once

// Stage 15: rows of pop-ups come in and out of the floor in turn; lying creatures roll off their
// beds by the way they lie; the big patrolling ones steer tightly.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage15 : public GameLayer {
  public:
    static GameLayer_Stage15* create(int stage) {
        return eng::createAndInit<GameLayer_Stage15>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
