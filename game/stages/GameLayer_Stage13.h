#pragma once

// Stage 13: the hands hold the player harder; kind 3 screams in a cut-in.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage13 : public GameLayer {
  public:
    static GameLayer_Stage13* create(int stage) {
        return eng::createAndInit<GameLayer_Stage13>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
