/*
 * Stage 8 reveals type 10 at the start and reacts to a release only when a small ghost leads the
 * list. Its end position chooses between a screaming cut-in and a dash that ends with its removal.
 */
#include "game/stages/GameLayer_Stage8.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "game/actors/EnemySprite.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kSmallGhost = 2;
}  // namespace

float GameLayer_Stage8::beginOfGame() {
    for (EnemySprite* enemy : moves::hiddenOfTypes(*getGameWorld(), {10})) moves::reveal(*enemy);
    return 0.0f;
}

float GameLayer_Stage8::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    if (lead->getType() != kSmallGhost)
        return 0.0f;
    // The zero vector stands for having no end point, so a real end point at the origin would take
    // this branch too.
    if (lead->getEndPosition() == eng::Vec2::ZERO)
        return moves::cutInFreeze(*this, kSmallGhost);
    // It rushes off and is gone for good: off the map and out of the world's lists.
    GameWorldNode* world = getGameWorld();
    lead->setScale(1.2f);
    lead->runAction(eng::Sequence::create(
        moves::moveToEndAction(*lead, 0.75f), eng::FadeOut::create(0.1f),
        eng::CallFunc::create([world, lead] {
            // The list is copied, trimmed and set back. This comes before RemoveSelf, while the
            // ghost is still attached, so the world lets go of it first.
            std::vector<EnemySprite*> appeared = world->getAppearedEnemyObjects();
            std::erase(appeared, lead);
            world->setAppearedEnemyObjects(std::move(appeared));
            world->removePathRequest(lead);
        }),
        eng::RemoveSelf::create()));
    return 0.0f;
}
