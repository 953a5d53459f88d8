#pragma once

// Stage 12: the washroom mirror shows a face before the shaker falls out; kind 13 is on view
// from the start; kind 3 walks to its end point and chases.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage12 : public GameLayer {
  public:
    static GameLayer_Stage12* create(int stage) {
        return eng::createAndInit<GameLayer_Stage12>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
