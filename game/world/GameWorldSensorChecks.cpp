// The position checks of the sensors, run after every step of the player: which sensors the
// player has reached, which hidden enemies they release, and the lockers, beds and stretchers
// they open, shake, turn back or start. The releases themselves are in
// GameWorldSensorRelease.cpp.

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "game/actors/BedSprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"
#include "game/actors/StretcherSprite.h"
#include "game/steering/Component.h"
#include "game/steering/Path.h"
#include "game/world/GameWorldNode.h"

using eng::Rect;
using eng::Vec2;

namespace {

constexpr float kVisibleAppear = 0.1f;
constexpr float kNormalAppear = 0.1f;
constexpr float kLockerAppear = 0.25f;

Vec2 centreOf(const Rect& r) {
    return {r.getMidX(), r.getMidY()};
}

bool inCircle(const Sensor& sensor, Vec2 position) {
    return sensor.getCenter().distanceSquared(position) < sensor.getRangeSQ();
}

bool hasSensorOfType(const EnemySprite* enemy, Sensor::Type type) {
    return enemy->getSensor() && enemy->getSensor()->getType() == type;
}

// Visits in order the hidden enemies whose own sensor is of that kind; those `visit` answers
// true for are taken out of the list. No copy of the list is made, so a step on which nothing
// fires allocates nothing. `visit` must not change the list itself.
template <class Visit>
void takeHidden(std::vector<EnemySprite*>& hidden, Sensor::Type type, Visit&& visit) {
    for (std::size_t i = 0; i < hidden.size();) {
        if (hasSensorOfType(hidden[i], type) && visit(hidden[i]))
            hidden.erase(hidden.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

}  // namespace

// --- trigger rules ------------------------------------------------------------------------

bool GameWorldNode::firesByArea(const Sensor& sensor, Vec2 position, Vec2 foot) {
    return (inCircle(sensor, position) && sensor.getBound().containsPoint(foot)) ||
           sensor.getActivated();
}

bool GameWorldNode::firesByTouch(const Sensor& sensor, Vec2 position, const Rect& box) {
    return (inCircle(sensor, position) && sensor.getBound().intersectsRect(box)) ||
           sensor.getActivated();
}

bool GameWorldNode::firesByRange(const Sensor& sensor, Vec2 position) {
    return inCircle(sensor, position) || sensor.getActivated();
}

bool GameWorldNode::playerHoldsKey() const {
    return playerSprite_->getItemKey() && playerSprite_->getItemKey()->getCurrentQuantity() >= 1;
}

void GameWorldNode::runSensorChecks() {
    checkStretcherWithSensor();
    checkBedWithSensor();
    checkEnemyWithSensor_BedManual();
    checkEnemyWithSensor_Visible();
    checkEnemyWithSensor_Normal();
    checkEnemyWithSensor_LockerManual();
    checkEnemyWithSensor_LockerShake();
}

// --- furniture ----------------------------------------------------------------------------

void GameWorldNode::checkStretcherWithSensor() {
    const Vec2 position = playerSprite_->getPosition();
    for (StretcherSprite* stretcher : stretcherObjects_) {
        Sensor* sensor = stretcher->getSensor();
        if (!sensor || !inCircle(*sensor, position))
            continue;
        if (!sensor->getActivated() &&
            stretcher->getPosition().distanceSquared(position) < MaskSprite::getDefaultRangeSQ())
            playFurnitureBumpSound();
        sensor->setActivated(true);
        // Stage 6's stretchers roll only for a player who carries the key.
        if (stage_ != 6 || playerHoldsKey())
            stretcher->processOnSight();
    }
}

void GameWorldNode::checkBedWithSensor() {
    const Vec2 position = playerSprite_->getPosition();
    for (BedSprite* bed : bedObjects_) {
        Sensor* sensor = bed->getSensor();
        if (!sensor || !inCircle(*sensor, position))
            continue;
        bed->processOnSight();
        const bool firstTime = !sensor->getActivated();
        if (firstTime &&
            bed->getPosition().distanceSquared(position) < MaskSprite::getDefaultRangeSQ())
            playFurnitureBumpSound();
        sensor->setActivated(true);
        const steering::Path* path = bed->getEntity()->getComp()->getPath();
        if (stage_ != 4 || !firstTime || (path && path->getLooped()))
            continue;
        // Stage 4: the bed rolling away uncovers the ward's type-3 enemies lying still. Once
        // per bed: a reveal queued on every step would keep stopping a walk that a later
        // release starts.
        for (EnemySprite* enemy : hideEnemyObjects_) {
            if (enemy->getType() != 3 || !hasSensorOfType(enemy, Sensor::SensorNormal))
                continue;
            eng::RefPtr<EnemySprite> lying(enemy);
            runAction(eng::Sequence::create(
                eng::DelayTime::create(kBedRevealDelay), eng::CallFunc::create([this, lying] {
                    // Released in the meantime: its own scene decides how it moves.
                    if (std::find(hideEnemyObjects_.begin(), hideEnemyObjects_.end(),
                                  lying.get()) == hideEnemyObjects_.end())
                        return;
                    lying->appear(kNormalAppear);
                    lying->stopActionByTag(BaseMoveSprite::kWalkAnimationTag);
                    lying->faceDown();
                })));
        }
    }
}

// --- hidden enemies that act on something else ----------------------------------------------

void GameWorldNode::checkEnemyWithSensor_BedManual() {
    const Vec2 position = playerSprite_->getPosition();
    const Rect box = playerSprite_->getBoundingBox();
    takeHidden(hideEnemyObjects_, Sensor::SensorBed, [&](EnemySprite* owner) {
        Sensor* sensor = owner->getSensor();
        if (!firesByTouch(*sensor, position, box))
            return false;
        sensor->setActivated(true);
        for (BedSprite* bed : bedObjects_)
            if (bed->getBoundingBox().containsPoint(sensor->getEnemyStartPos()))
                bed->processOutSight();
        return true;
    });
}

void GameWorldNode::checkEnemyWithSensor_Visible() {
    const Vec2 position = playerSprite_->getPosition();
    const Rect box = playerSprite_->getBoundingBox();
    takeHidden(hideEnemyObjects_, Sensor::SensorVisible, [&](EnemySprite* owner) {
        Sensor* sensor = owner->getSensor();
        if (!firesByTouch(*sensor, position, box))
            return false;
        sensor->setActivated(true);
        // What it uncovers shows itself but stays hidden-listed: it strikes from where it is.
        for (EnemySprite* other : hideEnemyObjects_) {
            if (other->getSensor() == sensor || other->getStatus() == EnemySprite::StatusActive ||
                !other->getBoundingBox().containsPoint(sensor->getEnemyStartPos()))
                continue;
            other->appear(kVisibleAppear);
            other->goDown();
        }
        return true;
    });
}

void GameWorldNode::checkEnemyWithSensor_LockerShake() {
    const Vec2 position = playerSprite_->getPosition();
    const Rect box = playerSprite_->getBoundingBox();
    takeHidden(hideEnemyObjects_, Sensor::SensorLock3, [&](EnemySprite* owner) {
        Sensor* sensor = owner->getSensor();
        if (!firesByTouch(*sensor, position, box))
            return false;
        sensor->setActivated(true);
        for (LockerSprite* locker : lockerObjects_)
            if (locker->getStatus() == LockerSprite::StatusClosed &&
                locker->getBoundingBox().containsPoint(sensor->getEnemyStartPos()))
                locker->shake();
        return true;
    });
}

// --- hidden enemies released ----------------------------------------------------------------

void GameWorldNode::checkEnemyWithSensor_Normal() {
    PlayerSprite* player = playerSprite_;
    const Vec2 position = player->getPosition();
    const Vec2 foot = centreOf(player->getCollisionLegRect());
    const bool key = playerHoldsKey();
    std::vector<EnemySprite*> released;
    auto take = [this, &released](EnemySprite* enemy) {
        enemy->getSensor()->setActivated(true);
        startPursuit(enemy);
        released.push_back(enemy);
        return true;
    };

    takeHidden(hideEnemyObjects_, Sensor::SensorNormal, [&](EnemySprite* enemy) {
        if (!firesByArea(*enemy->getSensor(), position, foot))
            return false;
        // Held back sensors stay unmarked: the player must come back to set them off.
        if (stage_ == 8 && enemy->getType() == 10 && !key)
            return false;
        if (stage_ == 14 && enemy->getType() == 3 && !stretcherObjects_.empty() &&
            stretcherObjects_.front()->getFollowsPath())
            return false;
        return take(enemy);
    });

    // Sub-sensors wake enemies that are already about; they lose the sub-sensor.
    auto wakeBySubSensor = [&](Sensor::Type type) {
        for (EnemySprite* enemy : appearedEnemyObjects_) {
            Sensor* sub = enemy->getSensorSub();
            if (!sub || sub->getType() != type || !firesByArea(*sub, position, foot))
                continue;
            sub->setActivated(true);
            enemy->setSensorSub(nullptr);
            released.push_back(enemy);
        }
    };
    if (key) {
        takeHidden(hideEnemyObjects_, Sensor::SensorHaveKey, [&](EnemySprite* enemy) {
            return firesByRange(*enemy->getSensor(), position) && take(enemy);
        });
        wakeBySubSensor(Sensor::SensorHaveKey);
    }
    wakeBySubSensor(Sensor::SensorNormal);

    if (released.empty())
        return;
    const float fright = player->scareEnemy(released);
    releaseWithScare(released, fright, kNormalAppear, false, fright);
}

GameWorldNode::LockerOpening GameWorldNode::lockerOpeningFor(int stage, int enemyType,
                                                             bool followsPlayer, bool holdsKey) {
    const LockerOpening keyed = holdsKey ? LockerOpening::FastOpen : LockerOpening::StayShut;
    switch (stage) {
        case 3:
        case 10:
        case 12:
        case 13:
        case 17:
        case 21:
        case 22:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
            return LockerOpening::FastOpen;
        case 6:
            return keyed;
        case 18:
        case 19:
            if (enemyType == 18)
                return keyed;
            break;
        case 24:
            if (enemyType == 19)
                return followsPlayer ? LockerOpening::FastOpen : keyed;
            break;
        default:
            break;
    }
    if (stage == 18 && enemyType == 3)
        return LockerOpening::FastOpen;
    return LockerOpening::Open;
}

float GameWorldNode::lockerReleaseDelay(int stage) {
    switch (stage) {
        case 3:
            return 0.0f;
        case 24:
            return 1.5f;
        default:
            return 0.75f;
    }
}

void GameWorldNode::checkEnemyWithSensor_LockerManual() {
    PlayerSprite* player = playerSprite_;
    const Vec2 position = player->getPosition();
    const Rect box = player->getBoundingBox();
    const bool key = playerHoldsKey();
    std::vector<EnemySprite*> released;
    bool anyOpened = false;
    float opening = 0.0f;  // the last open(0)'s rattle

    takeHidden(hideEnemyObjects_, Sensor::SensorLock2, [&](EnemySprite* enemy) {
        Sensor* sensor = enemy->getSensor();
        if (!firesByTouch(*sensor, position, box))
            return false;
        const LockerOpening how =
            lockerOpeningFor(stage_, enemy->getType(), enemy->getShouldFollowPlayer(), key);
        bool openedHere = false;
        bool heldShut = false;
        for (LockerSprite* locker : lockerObjects_) {
            if (locker->getStatus() != LockerSprite::StatusClosed ||
                !locker->getBoundingBox().containsPoint(sensor->getEnemyStartPos()))
                continue;
            switch (how) {
                case LockerOpening::Open:
                    opening = locker->open(0.0f);
                    openedHere = true;
                    break;
                case LockerOpening::FastOpen:
                    locker->fastOpen();
                    openedHere = true;
                    break;
                case LockerOpening::StayShut:
                    heldShut = true;
                    break;
            }
        }
        // A locker kept shut for want of the key leaves its sensor unmarked, so that it opens
        // on the first touch after the key is found, not wherever the player then stands.
        if (heldShut && !openedHere && !anyOpened)
            return false;
        sensor->setActivated(true);
        anyOpened = anyOpened || openedHere;
        if (!anyOpened)
            return false;
        startPursuit(enemy);
        released.push_back(enemy);
        return true;
    });
    if (released.empty())
        return;
    player->scareEnemy(released);
    releaseWithScare(released, opening + lockerReleaseDelay(stage_), kLockerAppear, true, opening);
}

// --- hidden enemies that strike ---------------------------------------------------------------

void GameWorldNode::strikeFromHiddenEnemies(const Rect& head) {
    PlayerSprite* player = playerSprite_;
    // By index: a strike reports to the game layer, whose scripts may change the list.
    for (std::size_t i = 0; i < hideEnemyObjects_.size(); ++i) {
        EnemySprite* enemy = hideEnemyObjects_[i];
        if (enemy->getStatus() == EnemySprite::StatusHidden || !enemy->getShouldHarmPlayer() ||
            player->getIsHarmless() || player->getStatus() == PlayerSprite::StatusHit ||
            !enemy->getCollisionAttackRect().intersectsRect(head))
            continue;
        const float duration = enemy->attack(player->getPosition());
        enemy->setLocalZOrder(getZOrderForPosition(enemy->getPosition()));
        // An enemy already attacking cannot strike again.
        if (duration > 0.0f)
            player->hitAttack(duration);
    }
}
