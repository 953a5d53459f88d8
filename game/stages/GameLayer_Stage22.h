#pragma once

// Stage 22: the used trap door fades; the patrols move smoothly; an empty release shows the
// kind-20 ones, wherever they hide; the kind-19 ones come at the player from either half.

#include <vector>

#include "game/play/GameLayer.h"

class GameLayer_Stage22 : public GameLayer {
  public:
    static GameLayer_Stage22* create(int stage) {
        return eng::createAndInit<GameLayer_Stage22>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    void playerDidOpenTrapDoor(GoalSprite* goal) override;
};
