#pragma once

// Stage 5: the hanging ones (kind 11) face up from the start and swing down to their end point
// bleeding; any other kind freezes the ward behind a cut-in.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage5 : public GameLayer {
  public:
    static GameLayer_Stage5* create(int stage) {
        return eng::createAndInit<GameLayer_Stage5>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
