#pragma once

// Stage 11: the crawler of kind 10 comes with a thunder flash (and a cut-in when it was not
// chasing yet); kind 3 screams in a cut-in.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage11 : public GameLayer {
  public:
    static GameLayer_Stage11* create(int stage) {
        return eng::createAndInit<GameLayer_Stage11>(stage);
    }

    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
