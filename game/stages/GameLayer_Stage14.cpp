/*
 * Sets up the stage, then keeps one creature placed on a moving stretcher until it leaves the
 * world's hidden list. beginOfGame picks the stretcher and the rider, and updateLogic carries the
 * rider at each step while both exist and released_ is false. Scares are answered separately, by
 * the type of the first enemy.
 */
#include "game/stages/GameLayer_Stage14.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/Sensor.h"
#include "game/actors/StretcherSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/steering/Component.h"
#include "game/steering/MoveEntity.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kLying = 3;
constexpr int kShaker = 4;
constexpr int kPopUp = 15;
constexpr float kSitUpTime = 0.15f;
constexpr float kSitUpDrop = 28.0f;
}  // namespace

float GameLayer_Stage14::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    // Without a stretcher both pointers stay null, so nothing is ever carried; the pop-ups and
    // shakers are still set up.
    if (!world.getStretcherObjects().empty()) {
        StretcherSprite* bed = world.getStretcherObjects().front();
        bed->setSpriteFrame(kBedFrame);
        for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kLying})) {
            // The comparison is of squared distances: an offset of (60, 79) gives 9841 and is
            // taken, while (60, 80) gives exactly 10000 and is left out. A creature with no sensor
            // is passed over too.
            if (!enemy->getSensor() ||
                enemy->getPosition().distanceSquared(bed->getPosition()) >= kOnBedRangeSQ)
                continue;
            moves::reveal(*enemy);
            // The last one near the bed lies on it.
            trappedEnemy_ = enemy;
        }
        bedStretcher_ = bed;
        released_ = false;
    }
    for (EnemySprite* enemy : moves::appearedOfType(world, kPopUp)) {
        MoveEntity* agent = enemy->getEntity();
        agent->setDelayWhenChangePath(1.0f);
        agent->setResetVelocWhenChangePath(true);
        // The distance is given squared, so 25 stands for 5 units.
        agent->getComp()->setWaypointSeekDistSq(25.0f);
        agent->getComp()->setSlowRadius(64.0f);
    }
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kShaker})) moves::startShaking(*enemy);
    return 0.0f;
}

void GameLayer_Stage14::updateLogic(float dt) {
    // The base step goes first, so the rider is placed by where the bed stands after it and
    // doesn't trail a step behind.
    GameLayer::updateLogic(dt);
    if (!released_ && trappedEnemy_ && bedStretcher_)
        carryRider();
}

void GameLayer_Stage14::carryRider() {
    GameWorldNode& world = *getGameWorld();
    const eng::Vec2 bed = bedStretcher_->getPosition();
    // The position is set afresh at each step, so any other movement of the rider is overwritten
    // until it is released.
    trappedEnemy_->setPosition(bed + eng::Vec2(kRiderOffsetX, 0.0f));
    // Lying on the bed, not under it.
    trappedEnemy_->setLocalZOrder(bedStretcher_->getLocalZOrder() + 1);
    if (Sensor* sensor = trappedEnemy_->getSensor()) {
        // The sensor is centred on the bed, not on the rider 32 units to its right. With the bed
        // at (200, 100) and a bound of 80 x 60, the bound's origin becomes (160, 70).
        sensor->setCenter(bed);
        eng::Rect bound = sensor->getBound();
        bound.origin = eng::Vec2(bed.x - bound.size.width * 0.5f, bed.y - bound.size.height * 0.5f);
        sensor->setBound(bound);
    }
    const std::vector<EnemySprite*>& hidden = world.getHideEnemyObjects();
    // Looked up before the sensor check, which can change the list. In the step where the rider
    // leaves the list this is still true, so released_ turns true one step later.
    const bool wasHidden = std::find(hidden.begin(), hidden.end(), trappedEnemy_) != hidden.end();
    world.checkEnemyWithSensor_Normal();
    // It rides this one frame more, then the release has it.
    released_ = !wasHidden;
}

float GameLayer_Stage14::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty()) {
        // An empty group gets a fast mob cut-in here in place of the base class's answer, and the
        // player isn't frozen.
        CutInLayer* cutIn = getCutInLayer();
        return cutIn ? cutIn->showMob_SuperFast(true) : 0.0f;
    }
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kLying:
            // The whole group gets up, not just the first: each is turned upright and moved 28
            // down in 0.15 s.
            for (EnemySprite* enemy : enemies) {
                enemy->goDown();
                enemy->setRotation(0.0f);
                enemy->runAction(eng::MoveBy::create(kSitUpTime, eng::Vec2(0.0f, -kSitUpDrop)));
            }
            return kSitUpTime;
        case kShaker: {
            // The drop runs after this call has returned, so the callback holds the enemy itself
            // and not the caller's vector.
            moves::KeptEnemies kept = moves::keep({lead});
            moves::onNextStep(*this, [kept] { moves::shakerDrop(*kept.front()); });
            return 0.0f;
        }
        case 10:
            for (EnemySprite* enemy : enemies) moves::reveal(*enemy);
            return 0.0f;
        default:
            return 0.0f;
    }
}
