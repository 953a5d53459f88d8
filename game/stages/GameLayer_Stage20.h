#pragma once

// Stage 20: creatures stand still until their sensor fires; blood and hands hold harder; the
// kind-23 one screams in a cut-in.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage20 : public GameLayer {
  public:
    static GameLayer_Stage20* create(int stage) {
        return eng::createAndInit<GameLayer_Stage20>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
