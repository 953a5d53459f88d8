#pragma once

// Stage 1: the admission ward. Creatures lie still on their beds from the start; mobs in pairs
// only whisper, a lone mob or a crowd screams; anything else sits up and turns.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage1 : public GameLayer {
  public:
    static GameLayer_Stage1* create(int stage) {
        return eng::createAndInit<GameLayer_Stage1>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
};
