/*
 * Stage 3 sends the first released enemy to its end point and then after the player. Ordinary
 * types do this in one sequence of their own, while the crawler is driven from the game container
 * so that it can rest before it chases.
 */
#include "game/stages/GameLayer_Stage3.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/stages/StageMoves.h"
#include "game/steering/DelayComponent.h"
#include "game/steering/MoveEntity.h"

namespace moves = stage_moves;

namespace {
constexpr int kCrawler = 10;
// The crawler's stop-and-go once it chases.
constexpr float kCrawlActive = 1.0f;
constexpr float kCrawlRest = 0.2f;
}  // namespace

float GameLayer_Stage3::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    if (lead->getType() != kCrawler) {
        lead->runAction(
            eng::Sequence::create(moves::moveToEndAction(*lead, 1.0f), moves::chaseAction(*lead)));
        return 0.0f;
    }
    lead->goDown();
    // The counted reference keeps the crawler alive for the delayed callbacks.
    moves::KeptEnemies kept = moves::keep({lead});
    getGameContainer()->runAction(eng::Sequence::create(
        eng::CallFunc::create(
            [kept] { kept.front()->runAction(moves::moveToEndAction(*kept.front(), 1.0f)); }),
        eng::DelayTime::create(2.0f), eng::CallFunc::create([kept] {
            // The move takes 1 of the 2 seconds waited, so the crawler rests about one second at
            // its end point before this runs.
            EnemySprite& crawler = *kept.front();
            moves::chase(crawler);
            DelayComponent* pace = crawler.getEntity()->getDelayComp();
            pace->setEnabled(true);
            pace->setActiveTime(kCrawlActive);
            pace->setDisabledTime(kCrawlRest);
        })));
    return 0.0f;
}
