#pragma once

// Stage 9: the flying creature crosses the screen; big ones and hanging ones are on view from
// the start.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage9 : public GameLayer {
  public:
    static GameLayer_Stage9* create(int stage) {
        return eng::createAndInit<GameLayer_Stage9>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
