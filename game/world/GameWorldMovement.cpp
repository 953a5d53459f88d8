// The player's step: resolving it against walls and props, moving the player and the mask,
// and every contact of the new place (items, doors, sensors, floor effects, room doors); and
// the scripted push that sensor events give the player.
// The contacts with furniture and scare props are in GameWorldPropContacts.cpp, the sensors
// and the hidden enemies' strikes in GameWorldSensorChecks.cpp.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "game/actors/DoorMessageSprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/RoomDoorSprite.h"
#include "game/actors/Sensor.h"
#include "game/services/SoundManager.h"
#include "game/services/VisibleRect.h"
#include "game/world/GameWorldNode.h"

using eng::Rect;
using eng::Vec2;

namespace {

// The gap between 1.0 and the next float, about 1.2e-7; movement below it counts as none, and so
// does a scene length.
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
constexpr float kBumpSoundPause = 1.5f;
// Faster than this upwards into a padlocked door without a key, and the player rattles it.
constexpr float kRattleSpeed = 1.0f;

Vec2 centreOf(const Rect& r) {
    return {r.getMidX(), r.getMidY()};
}

// How far the feet may slide sideways into a doorway: a few points past where they fit.
constexpr float kDoorwayReach = 8.0f;
// How near a door the feet must be for the slide: the door's picture may stand a little
// above or beside its opening.
constexpr float kDoorwayNear = 16.0f;

}  // namespace

// Returns either the step the walls allowed, unchanged, or a sideways slide that replaces it. It
// changes no state: it only tries places with processObjectMoveWithTiles, so the caller still has
// to test the result against the props.
Vec2 GameWorldNode::assistIntoDoorway(Vec2 velocity, const Rect& leg, Vec2 resolved) const {
    // An exact diagonal counts as vertical, so upward doors win a tie.
    const bool vertical = std::fabs(velocity.y) >= std::fabs(velocity.x);
    const float ahead = vertical ? velocity.y : velocity.x;
    const float got = vertical ? resolved.y : resolved.x;
    // Only a step that the walls stopped along its main direction.
    if (std::fabs(ahead) < kEpsilon || std::fabs(got) >= kEpsilon)
        return resolved;
    bool nearDoor = false;
    // The rectangle is taken by value because it is grown here: 16 points on each side, hence 32
    // on the size.
    const auto near = [&](Rect door) {
        door.origin -= Vec2{kDoorwayNear, kDoorwayNear};
        door.size = door.size + eng::Size{2 * kDoorwayNear, 2 * kDoorwayNear};
        return door.intersectsRect(leg);
    };
    for (const RoomDoorSprite* door : roomDoorObjects_)
        nearDoor = nearDoor || near(door->getCollisionRect());
    // Only the real exit helps the feet in; a trap door gives no slide.
    for (const GoalSprite* goal : goalObjects_)
        if (goal->getType() == TerrainSprite::TypeGoal)
            nearDoor = nearDoor || near(goal->getCollisionRect());
    if (!nearDoor)
        return resolved;
    const Vec2 forward = vertical ? Vec2{0.0f, ahead} : Vec2{ahead, 0.0f};
    const Vec2 across = vertical ? Vec2{1.0f, 0.0f} : Vec2{0.0f, 1.0f};
    // The nearest sideways place, either way, from which the step goes through.
    for (float shift = 1.0f; shift <= kDoorwayReach; shift += 1.0f) {
        // Both sides are tried at each distance before going further: 1, -1, 2, -2 and so on up to
        // 8, so the shortest slide wins and the positive side wins a tie.
        for (const float side : {shift, -shift}) {
            const Vec2 aside = across * side;
            // The shift must survive the walls whole. A shortened one would test the forward step
            // from a place the feet cannot reach.
            if (!(processObjectMoveWithTiles(aside, leg) == aside))
                continue;
            Rect there = leg;
            there.origin += aside;
            const Vec2 on = processObjectMoveWithTiles(forward, there);
            if (std::fabs(vertical ? on.y : on.x) < kEpsilon)
                continue;
            // No faster than the player walks, and never past that place.
            const float speed = std::min(std::fabs(ahead), shift);
            // With a blocked step of 3 upwards and an opening 4 points to the right, shift is 4
            // and this step slides 3. The next one finds shift 1 and slides 1, and after that the
            // forward step passes by itself.
            return processObjectMoveWithTiles(across * (side > 0 ? speed : -speed), leg);
        }
    }
    return resolved;
}

// The step is cut down in stages: walls first, then the doorway slide, then props. Only what is
// left moves the player, and the contacts run after that move, in a fixed order. They use the
// rectangles taken before it, so they trail the drawn position by one step.
bool GameWorldNode::processPlayerMove(const Vec2& velocity) {
    PlayerSprite* player = playerSprite_;
    if (velocity.isZero()) {
        stopPlayerMove();
        return false;
    }
    // Feet and body as the step begins: every contact below is judged on them.
    const Rect leg = player->getCollisionLegRect();
    const Rect body = player->getCollisionRect();
    const Rect head = player->getCollisionHeadRect();
    const Vec2 u = assistIntoDoorway(velocity, leg, processObjectMoveWithTiles(velocity, leg));
    // The push gets u, the step before props shorten it; after the prop test, a step against a
    // prop could already be zero.
    pushStretchers(leg, u);
    const Vec2 w = processObjectMoveWithColiObjects(u, leg);
    // A step cut to nothing ends here, so none of the contacts below run for it. About one such
    // step in ten still asks the chasers for new paths, rather than every frame the player leans
    // on a wall.
    if (w.isZero()) {
        player->stay(false);
        if (eng::Random::shared().next() % 10 == 0)
            refreshChasePaths_ = true;
        return true;
    }

    // The agent is given the step really taken, not the one asked for, so it does not report
    // motion into a wall.
    player->getEntity()->setVeloc(w, true);
    const Vec2 target = player->getPosition() + w;
    player->setPosition(target);
    maskSprite_->setPosition(target);
    // A walk already running is left alone, as restarting it each step would hold it at its first
    // frame. The choice follows the step asked for, and a purely sideways step starts the downward
    // walk.
    if (!player->getActionByTag(BaseMoveSprite::kWalkAnimationTag)) {
        if (velocity.y > 0)
            player->goUp();
        else
            player->goDown();
    }
    reportPlayerTile(leg);
    player->setLocalZOrder(getZOrderForPosition(body.origin));

    // Items come before the sensors, so a key picked up in this step is already counted when the
    // sensor checks run.
    collectItems(leg);
    // Goals get the step asked for, since walls may have cut w to a crawl just where the rattle of
    // a locked door needs the wished speed.
    touchGoals(velocity, body);
    runSensorChecks();
    scareGhostPlants();
    checkCutInAndThunderSensors();
    updateMirrors();
    strikeFromHiddenEnemies(head);
    updateFloorEffects(leg);
    openRoomDoors(body);
    return true;
}

// Runs on every zero step, so its work must be harmless when repeated: once the agent's velocity
// is zero, no further path refresh is requested.
void GameWorldNode::stopPlayerMove() {
    PlayerSprite* player = playerSprite_;
    MoveEntity* agent = player->getEntity();
    if (!agent->getVelocity().isZero()) {
        refreshChasePaths_ = true;
        agent->setVeloc(Vec2::ZERO, true);
    }
    // Facing down, or nowhere, the player returns to the resting pose; in other directions only
    // the animation stops and he keeps his facing. During a scripted push the downward case is
    // also left to the second branch.
    const auto direction = player->getDirection();
    if ((direction == BaseMoveSprite::MoveDown && !specialMoveActive_) ||
        direction == BaseMoveSprite::MoveNone)
        player->stay(true);
    else
        player->stopActionByTag(BaseMoveSprite::kWalkAnimationTag);
}

// Takes the tile under the centre of the feet and acts only when it differs from the last one, so
// walking about inside one tile does not make the chasers search again.
void GameWorldNode::reportPlayerTile(const Rect& legBefore) {
    const Vec2 tile = tileCoordinateForPosition(centreOf(legBefore));
    if (tile == lastPlayerTile_)
        return;
    refreshChasePaths_ = true;
    lastPlayerTile_ = tile;
    playerSprite_->reportChangeTilePosition(tile);
}

void GameWorldNode::collectItems(const Rect& leg) {
    // Most steps touch nothing: the list is copied (collected items leave it while it is
    // walked) only on a step that does.
    if (std::none_of(itemObjects_.begin(), itemObjects_.end(), [&](const ItemSprite* item) {
            return item->getCollisionRect().intersectsRect(leg);
        }))
        return;
    PlayerSprite* player = playerSprite_;
    PlayerDelegate* delegate = player->getDelegate();
    const std::vector<ItemSprite*> items = itemObjects_;
    for (ItemSprite* item : items) {
        // Tested again for each item, because one step may touch several and the check above only
        // says that at least one is touched.
        if (!item->getCollisionRect().intersectsRect(leg))
            continue;
        // Everything that is not a key counts as a power item.
        if (item->isKey()) {
            ItemComponent* keys = player->getItemKey();
            keys->setCurrentQuantity(keys->getCurrentQuantity() + 1);
            if (delegate)
                delegate->playerDidCollectItemKey();
            SoundManager::getInstance()->playSound("SE_GetKey.mp3");
            checkEnemyWithSensor_AfterGetKey();
        } else {
            ItemComponent* power = player->getItemPower();
            power->setCurrentQuantity(power->getCurrentQuantity() + 1);
            if (delegate)
                delegate->playerDidCollectItemPower();
        }
        item->disappear(item->getPosition());
        // Leaving the list at once keeps the next step from collecting the same item again,
        // however long its disappearance takes.
        std::erase(itemObjects_, item);
    }
}

// Goals react only while the player faces up, so brushing past a door sideways or walking away
// from it does nothing.
void GameWorldNode::touchGoals(const Vec2& velocity, const Rect& body) {
    if (playerSprite_->getDirection() != BaseMoveSprite::MoveUp)
        return;
    const auto touched = [&](const GoalSprite* goal) {
        return goal->getVisibilityStatus() == GoalSprite::VisibilityShown &&
               goal->getCollisionRect().intersectsRect(body);
    };
    // A copy, as touching a goal may change the list; only on a step that touches one.
    if (std::none_of(goalObjects_.begin(), goalObjects_.end(), touched))
        return;
    const std::vector<GoalSprite*> goals = goalObjects_;
    // Each goal is tested again right before its turn, as touching an earlier one may have hidden
    // it.
    for (GoalSprite* goal : goals)
        if (touched(goal))
            touchGoal(goal, velocity);
}

// What happens depends on the goal's status. A locked goal needs one key, or is rattled without
// any; a closed one is the exit, which compares the keys held with keyRequire_, or a trap door,
// which opens regardless of keys.
void GameWorldNode::touchGoal(GoalSprite* goal, const Vec2& velocity) {
    PlayerSprite* player = playerSprite_;
    const Vec2 centre = centreOf(goal->getCollisionRect());
    const int keys = player->getItemKey()->getCurrentQuantity();
    switch (goal->getStatus()) {
        case GoalSprite::StatusLocked:
            if (keys >= 1) {
                // The goal's unlocking time goes to the player, who answers with the time to wait;
                // the delayed part below is timed by his answer, not by the door's.
                const float unlocking = goal->unlock();
                const float wait = player->openLockDoor(centre, unlocking);
                // These actions run on the world and hold a plain pointer to the goal, so the goal
                // must outlive both delays.
                runAction(eng::Sequence::create(
                    eng::DelayTime::create(wait), eng::CallFunc::create([this, goal] {
                        const float scene = checkEnemyWithSensor_AfterHitLockedDoor_HaveKey();
                        playerSprite_->freeze(scene);
                        // When a sensor fired, its scene takes the place of the opening: the
                        // player is frozen for its length and this chain leaves the door shut.
                        if (scene >= kEpsilon)
                            return;
                        runAction(eng::Sequence::create(
                            eng::DelayTime::create(0.2f), eng::CallFunc::create([this, goal] {
                                // A padlocked trap door is still a trap: the key only
                                // opens it onto nothing, it never clears the stage.
                                if (goal->getType() == TerrainSprite::TypeTrapDoor) {
                                    walkIntoTrapDoor(goal);
                                    return;
                                }
                                goal->openDoor();
                                const Rect box = goal->getBoundingBox();
                                playerSprite_->openFinishDoor(
                                    {box.getMidX(), box.getMidY() - 10.0f});
                            })));
                    })));
            } else if (velocity.y > kRattleSpeed) {
                // Without a key the step must rise by more than 1 point: 0.8 leaves the door
                // quiet, 2.5 rattles it and shows the notice.
                player->openLockDoor(centre, goal->unlock_withoutKey());
                showLockedDoorMessage();
            }
            break;
        case GoalSprite::StatusClosed:
            if (goal->getType() == TerrainSprite::TypeGoal) {
                // With keyRequire_ at 0 a closed exit opens for anyone; at 2, a player holding one
                // key gets no reaction.
                if (keys >= keyRequire_) {
                    goal->openDoor();
                    player->openFinishDoor(centre);
                }
            } else if (goal->getType() == TerrainSprite::TypeTrapDoor) {
                walkIntoTrapDoor(goal);
            }
            break;
        default:
            // Busy or open: passed over.
            break;
    }
}

// The sensor check is timed from the length openDoor returns, 0.1 s before the opening ends: an
// opening of 0.8 s runs it at 0.7 s.
void GameWorldNode::walkIntoTrapDoor(GoalSprite* goal) {
    const float opening = goal->openDoor();
    playerSprite_->openTrapDoor(goal);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(opening - 0.1f),
        eng::CallFunc::create([this, goal] { checkEnemyWithSensor_AfterHitFakeDoor(goal); })));
}

// The tag on the scene doubles as the guard: while a notice is still there, further rattling adds
// no second one. It removes itself after 1.5 s, and then a new one may appear.
void GameWorldNode::showLockedDoorMessage() {
    eng::Scene* scene = getScene();
    if (!scene || scene->getChildByTag(kDoorMessageTag))
        return;
    DoorMessageSprite* message = DoorMessageSprite::create();
    if (!message)
        return;
    const Rect visible = VisibleRect::getVisibleRect();
    message->setPosition(visible.getMidX(),
                         visible.getMaxY() - 2.0f * message->getContentSize().height);
    scene->addChild(message, kDoorMessageTag, kDoorMessageTag);
    message->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0f), eng::FadeOut::create(0.5f), eng::RemoveSelf::create()));
    // The children fade on the same timing as the notice, so they are gone when it is removed.
    for (eng::Node* child : message->getChildren())
        child->runAction(
            eng::Sequence::create(eng::DelayTime::create(1.0f), eng::FadeOut::create(0.5f)));
}

// A sensor here works once: it is marked activated, fires, and leaves its list. The copies hold
// references, which keeps a sensor alive after it has been erased from the member list.
void GameWorldNode::checkCutInAndThunderSensors() {
    PlayerSprite* player = playerSprite_;
    const Vec2 position = player->getPosition();
    // Squares are compared to spare a root, and the edge is outside: with a squared range of 2500,
    // a player 49 points away (2401) is in and one at exactly 50 is not.
    auto reached = [position](const Sensor& sensor) {
        return sensor.getActivated() ||
               position.distanceSquared(sensor.getCenter()) < sensor.getRangeSQ();
    };
    // The type is part of the test, so a sensor of another kind in this list neither fires nor
    // leaves it here.
    const auto cutInReached = [&](const eng::RefPtr<Sensor>& sensor) {
        return reached(*sensor) && sensor->getType() == Sensor::SensorCutInMob;
    };
    const auto thunderReached = [&](const eng::RefPtr<Sensor>& sensor) { return reached(*sensor); };
    // The lists are copied (a reached sensor leaves its list while it is walked) only on a
    // step that reaches one.
    if (std::any_of(cutInSensors_.begin(), cutInSensors_.end(), cutInReached)) {
        const std::vector<eng::RefPtr<Sensor>> cutIns = cutInSensors_;
        for (const eng::RefPtr<Sensor>& sensor : cutIns) {
            if (!cutInReached(sensor))
                continue;
            sensor->setActivated(true);
            player->scareEnemyLedBy({}, PlayerSprite::kNoLeadEnemy);
            std::erase(cutInSensors_, sensor);
        }
    }
    if (std::none_of(thunderSensors_.begin(), thunderSensors_.end(), thunderReached))
        return;
    const std::vector<eng::RefPtr<Sensor>> thunders = thunderSensors_;
    for (const eng::RefPtr<Sensor>& sensor : thunders) {
        if (!reached(*sensor))
            continue;
        sensor->setActivated(true);
        processThunder(0.5f);
        std::erase(thunderSensors_, sensor);
    }
}

// Opens at most one door per step. If the body meets two closed doors, the second waits for a
// later step.
void GameWorldNode::openRoomDoors(const Rect& body) {
    for (RoomDoorSprite* door : roomDoorObjects_) {
        if (door->getStatus() != RoomDoorSprite::StatusClosed ||
            !door->getCollisionRect().intersectsRect(body))
            continue;
        door->open();
        playerSprite_->freeze(0.5f);
        checkEnemyWithSensor_AfterOpenDoorRoom(door);
        return;
    }
}

// bumpSound_ is both handle and lock: any value but -1 keeps the sound from starting again until
// the delayed call resets it.
void GameWorldNode::playFurnitureBumpSound() {
    if (bumpSound_ != -1)
        return;
    bumpSound_ = SoundManager::getInstance()->playSound("SE_MoveBed.mp3");
    runAction(eng::Sequence::create(eng::DelayTime::create(kBumpSoundPause),
                                    eng::CallFunc::create([this] { bumpSound_ = -1; })));
}

// Turns the offset into a velocity in points per second: (0, -40) over 0.5 s gives (0, -80). The
// zero case is replaced first because the duration divides the offset.
void GameWorldNode::movePlayer_Special(Vec2 offset, float duration) {
    if (duration == 0.0f)
        duration = 0.1f;
    specialMoveActive_ = true;
    specialMoveVelocity_ = offset / duration;
    // The push ends by time, not by distance, so one held up by a wall or prop stops short of its
    // offset.
    runAction(eng::Sequence::create(eng::DelayTime::create(duration), eng::CallFunc::create([this] {
                                        specialMoveActive_ = false;
                                        if (playerSprite_->getStatus() != PlayerSprite::StatusWalk)
                                            playerSprite_->setStatus(PlayerSprite::StatusWalk);
                                    })));
}

// A push obeys walls and props like a walked step but gets no doorway slide and runs no contacts.
// While the player is hit or dead he is not moved, yet the push's timer keeps running.
void GameWorldNode::updatePlayerMove_Special(float dt) {
    PlayerSprite* player = playerSprite_;
    const PlayerSprite::Status status = player->getStatus();
    if (!specialMoveActive_ || status == PlayerSprite::StatusHit ||
        status == PlayerSprite::StatusDead)
        return;
    const Rect leg = player->getCollisionLegRect();
    const Vec2 s1 = processObjectMoveWithTiles(specialMoveVelocity_ * dt, leg);
    const Vec2 s2 = processObjectMoveWithColiObjects(s1, leg);
    const Vec2 target = player->getPosition() + s2;
    maskSprite_->setPosition(target);
    // Placed without the player's own position hook: a push does not turn his walk.
    player->eng::Node::setPosition(target);
    // With the position hook bypassed, the agent has to be told the new place by hand, or it would
    // stay where the push began.
    player->getEntity()->setPosition(target);
    player->setLocalZOrder(getZOrderForPosition(target));
}
