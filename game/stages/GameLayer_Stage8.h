#pragma once

// Stage 8: crawlers are on view from the start; a small ghost with an end point rushes there and
// vanishes, one without screams in a cut-in.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage8 : public GameLayer {
  public:
    static GameLayer_Stage8* create(int stage) {
        return eng::createAndInit<GameLayer_Stage8>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
