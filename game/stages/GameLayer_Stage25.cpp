/*
 * Sets the pace of releases and plays the scare for each kind of first enemy. Several types are
 * settled inside the switch; the rest leave it, pause the enemies and go on to the mob zoom, the
 * type 5 hold or the base class. The durations have to agree, because the pauses are ended by
 * timers built from the same constants and pace methods that time the release. An empty release
 * plays the fast mob cut-in.
 */
#include "game/stages/GameLayer_Stage25.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/stages/StageReactions.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;
namespace reactions = stage_reactions;

namespace {
constexpr int kAttacker = 8;
constexpr int kStill = 5;
constexpr int kLying = 18;
constexpr int kStanding = 19;
constexpr int kCrawler = 20;
constexpr int kFollower = 22;
// Mobs come out at the base pace, everything else quickly.
constexpr float kMobBegin = 0.5f;
constexpr float kMobBetween = 0.6f;
constexpr float kQuickPace = 0.1f;
constexpr float kRiseTime = 0.5f;
constexpr float kRise = 32.0f;
constexpr float kCrawlerScare = 0.3f;
// The mob scare: a long flash, then a zoom in on the mobs and back.
constexpr float kMobThunder = 0.9f;
constexpr float kMobZoom = 2.5f;
constexpr float kMobZoomMove = 0.3f;
constexpr float kMobZoomHold = 0.6f;
// Covers zoom in, hold and zoom out: 0.3 + 0.6 + 0.3 = 1.2 seconds. It must match the actions in
// the mob sequence, whose returned hold is built from it.
constexpr float kMobZoomLength = kMobZoomMove * 2.0f + kMobZoomHold;

bool leadIsMob(const std::vector<EnemySprite*>& enemies) {
    // Checking for an empty list first matters, as front() on an empty vector is undefined and
    // both pace methods pass their list straight in.
    return !enemies.empty() && enemies.front()->getType() == EnemySprite::TypeMob;
}
}  // namespace

// The first enemy sets the pace for the whole list: 0.5 seconds before a mob release, 0.1 before
// others, including an empty one.
float GameLayer_Stage25::delayBeginForEnemyAppear(const std::vector<EnemySprite*>& enemies) {
    return leadIsMob(enemies) ? kMobBegin : kQuickPace;
}

float GameLayer_Stage25::delayBetweenEnemyAppear(const std::vector<EnemySprite*>& enemies) {
    return leadIsMob(enemies) ? kMobBetween : kQuickPace;
}

float GameLayer_Stage25::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kFollower})) moves::reveal(*enemy);
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kStanding, kLying}))
        moves::revealStill(*enemy, 0.1f);
    // Attackers get their own reveal; the scare later stops their actions before it moves them.
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kAttacker}))
        moves::revealAttacking(*enemy, 0.1f);
    return 0.0f;
}

void GameLayer_Stage25::playerDidOpenTrapDoor(GoalSprite*) {
    reactions::hideTrapDoorsLater(*this, *getGameWorld());
}

float GameLayer_Stage25::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    CutInLayer* cutIn = getCutInLayer();
    if (enemies.empty())
        return cutIn ? cutIn->showMob_SuperFast(true) : 0.0f;
    GameWorldNode* world = getGameWorld();
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kLying:
            return 0.0f;
        case kAttacker:
            moves::thunder(*world);
            // Has to come before the rise is started, since it would otherwise stop that action
            // too.
            lead->stopAllActions();
            lead->runAction(eng::MoveBy::create(kRiseTime, eng::Vec2(0.0f, kRise)));
            lead->goUp();
            moves::chase(*lead);
            return 0.0f;
        case kStanding:
            lead->setRotation(0.0f);
            // The sensor picks the direction: up 32 units with a normal one, down 32 without.
            if (moves::hasNormalSensor(*lead)) {
                lead->goUp();
                lead->runAction(eng::MoveBy::create(kRiseTime, eng::Vec2(0.0f, kRise)));
            } else {
                lead->goDown();
                lead->runAction(eng::MoveBy::create(kRiseTime, eng::Vec2(0.0f, -kRise)));
            }
            return 0.0f;
        case kCrawler:
            // In the lower half the cut-in's length is the hold; in the upper half, or exactly at
            // the middle, a flash and 0.3 seconds take its place.
            if (lead->getPositionY() < world->getContentSize().height * 0.5f)
                return moves::cutInFreeze(*this, kCrawler);
            moves::thunder(*world);
            return kCrawlerScare;
        default:
            break;
    }
    // Reached only by types the switch did not return for. The mob and type 5 branches below each
    // schedule the resume that ends this pause.
    world->pauseAllEnemy();
    if (lead->getType() == EnemySprite::TypeMob) {
        const float length = cutIn ? cutIn->showMob(false) : 0.0f;
        // The sequence is handed to the container zoom and outlives this call, so its callback
        // holds counted references to the mobs instead of the caller's list.
        moves::KeptEnemies kept = moves::keep(enemies);
        zoomContainerAbout(
            lead->getPosition(),
            eng::Sequence::create(
                eng::DelayTime::create(length), eng::CallFunc::create([world, kept] {
                    world->processThunder(kMobThunder);
                    for (const eng::RefPtr<EnemySprite>& mob : kept) moves::reveal(*mob);
                }),
                eng::ScaleTo::create(kMobZoomMove, kMobZoom), eng::DelayTime::create(kMobZoomHold),
                eng::ScaleTo::create(kMobZoomMove, 1.0f),
                eng::CallFunc::create([world] { world->resumeAllEnemy(); })));
        // Ends together with the sequence: a cut-in of 1 second gives a hold of 2.2, the moment
        // the enemies are resumed.
        return length + kMobZoomLength;
    }
    if (lead->getType() == kStill) {
        // The ward holds still while they come out and a moment longer; nothing else would
        // ever wake the other enemies.
        const float held = delayBeginForEnemyAppear(enemies) +
                           static_cast<float>(enemies.size()) * delayBetweenEnemyAppear(enemies) +
                           kScareZoomLength;
        // Three enemies give 0.1 + 3 * 0.1 = 0.4 seconds plus the scare zoom. Zero is returned, so
        // the release goes on while this timer runs.
        moves::after(*this, held, [world] { world->resumeAllEnemy(); });
        return 0.0f;
    }
    return GameLayer::playerShouldScareEnemy(enemies);
}
