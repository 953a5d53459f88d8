#pragma once

// Stage 16: lying creatures get up towards the player or roll off to the left; pop-ups in
// rows of three; hands hold harder; a release comes out all at once.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage16 : public GameLayer {
  public:
    static GameLayer_Stage16* create(int stage) {
        return eng::createAndInit<GameLayer_Stage16>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    float delayBeginForEnemyAppear(const std::vector<EnemySprite*>& enemies) override;
    float delayBetweenEnemyAppear(const std::vector<EnemySprite*>& enemies) override;
};
