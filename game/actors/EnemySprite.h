#pragma once

// A ghost or creature of a stage. The world drives its steering agent along a patrol path or
// after the player and reads its flags to decide what it does each frame; the enemy itself
// keeps its kind, status, rectangles and animations, and runs its timed moves (appearing,
// hiding, popping in and out of the floor, attacking).

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/actors/BaseMoveSprite.h"
#include "game/actors/EnemyKinds.h"
#include "game/actors/Sensor.h"

namespace eng {
class Action;
}
class GameWorldNode;

class EnemySprite : public BaseMoveSprite {
  public:
    // Kinds 0 to 23; 0 is the mob. 12 has no pictures and cannot be created.
    enum Type : int {
        TypeMob = 0,
        TypeLast = 23,
    };
    enum Status : int {
        StatusHidden = 0,  // invisible, takes no part
        StatusActive = 1,
        StatusAttacking = 2,
    };

    // A running attack; the walk animation keeps BaseMoveSprite's tag 1001.
    static constexpr int kAttackTag = 1008;
    // The pop loop of spawnInOutLoop.
    static constexpr int kPopLoopTag = 1009;

    // Null (with one log line) for a kind outside 0..23, for kind 12, and when the kind's
    // pictures are not loaded.
    static EnemySprite* create(Type type);
    static EnemySprite* create(int type) { return create(static_cast<Type>(type)); }
    // Registers every kind's animations unless the cache already has them.
    static void makeAnimation();

    virtual bool init(Type type);

    virtual eng::Vec2 getEndPosition() const { return endPosition_; }
    virtual void setEndPosition(eng::Vec2 position) { endPosition_ = position; }
    virtual Status getStatus() const { return status_; }
    virtual float getAppearRangeSQ() const { return appearRangeSQ_; }
    virtual void setAppearRangeSQ(float rangeSQ) { appearRangeSQ_ = rangeSQ; }
    virtual Type getType() const { return type_; }
    // Retained; setting the sensor already held changes nothing.
    virtual Sensor* getSensor() const { return sensor_.get(); }
    virtual void setSensor(Sensor* sensor);
    virtual Sensor* getSensorSub() const { return sensorSub_.get(); }
    virtual void setSensorSub(Sensor* sensor);
    // Chase the player (read by the world each frame).
    virtual bool getShouldFollowPlayer() const { return shouldFollowPlayer_; }
    virtual void setShouldFollowPlayer(bool follow) { shouldFollowPlayer_ = follow; }
    // The attack can hit the player.
    virtual bool getShouldHarmPlayer() const { return shouldHarmPlayer_; }
    virtual void setShouldHarmPlayer(bool harm) { shouldHarmPlayer_ = harm; }
    // False keeps the walking animation whatever the direction.
    virtual bool getShouldMove() const { return shouldMove_; }
    virtual void setShouldMove(bool move) { shouldMove_ = move; }
    virtual bool getIsOnAnim() const { return isOnAnim_; }
    virtual void setIsOnAnim(bool onAnim) { isOnAnim_ = onAnim; }
    virtual bool getIsScared() const { return isScared_; }
    virtual void setIsScared(bool scared) { isScared_ = scared; }
    // The behaviour the enemy returns to after a scripted pause: its path, the player.
    virtual bool getBaseFollowPath() const { return baseFollowPath_; }
    virtual void setBaseFollowPath(bool follow) { baseFollowPath_ = follow; }
    virtual bool getBaseFollowPlayer() const { return baseFollowPlayer_; }
    virtual void setBaseFollowPlayer(bool follow) { baseFollowPlayer_ = follow; }

    // Stores the direction; turns the walk animation only when the enemy walks (shouldMove).
    bool shouldUpdateAnimateByDirection(MoveDirection d) override;

    // In the parent's coordinates.
    eng::Rect getCollisionLegRect() const;
    eng::Rect getCollisionAttackRect() const;

    // Walk animations; an attacking enemy keeps its attack.
    void goUp();
    void goDown();
    // The first walking-down picture, still.
    void faceDown();
    // From hidden only: fades in over `duration`, then takes part.
    void appear(float duration);
    // Invisible and out of play at once.
    void hide();
    // Strikes at the player standing at `target`: stands over him facing him, plays the
    // attack once and walks on. Returns the attack's length, 0 when hidden or already
    // attacking.
    float attack(eng::Vec2 target);
    // The attack played for ever where the enemy stands, with the knife sound whenever the
    // player is within the default light. The world is the nearest ancestor of type World.
    template <class World = GameWorldNode>
    void showAttack() {
        World* world = nullptr;
        for (eng::Node* n = getParent(); n && !world; n = n->getParent())
            world = dynamic_cast<World*>(n);
        showAttackNear([world]() -> std::optional<eng::Vec2> {
            if (world && world->getPlayerSprite())
                return world->getPlayerSprite()->getPosition();
            return std::nullopt;
        });
    }
    // The same, with the player's position asked of `player` each time (none: silent).
    void showAttackNear(std::function<std::optional<eng::Vec2>()> player);
    // Kinds 0 and 15 pop up out of the floor (returns the time it takes); other kinds do
    // nothing and return 0.
    float spawnUp();
    // Kind 15 sinks into the floor (returns the time it takes); other kinds do nothing.
    float spawnDown();
    // Up for upTime, down for downTime, for ever; the first pop up comes after firstDelay
    // (until then the enemy stays down, unless firstDelay is 0).
    void spawnInOutLoop(float upTime, float downTime, float firstDelay);

    // The first part of this enemy's animation names ("enemy_mob", "enemy_%d").
    const std::string& getAnimationPrefix() const { return names_->animationPrefix; }
    const std::string& getAttackAnimationName() const { return names_->attack; }

    EnemySprite();
    ~EnemySprite() override;

  private:
    void setStatus(Status status) { status_ = status; }
    // The animation's length in seconds, 0 when it is not in the cache.
    static float durationOf(const std::string& animation);

    eng::Vec2 endPosition_;
    Status status_ = StatusHidden;
    float appearRangeSQ_ = 1.0f;
    // The kind's, shared by every enemy of it.
    const enemy_kinds::Names* names_ = &enemy_kinds::names(-1);
    Type type_ = TypeMob;
    eng::Rect legRect_;
    eng::Rect attackRect_;
    float attackPlacement_ = 0.4f;
    bool attackMoves_ = true;
    eng::RefPtr<Sensor> sensor_;
    eng::RefPtr<Sensor> sensorSub_;
    bool shouldFollowPlayer_ = false;
    bool shouldHarmPlayer_ = false;
    bool shouldMove_ = false;
    bool isOnAnim_ = false;
    bool isScared_ = false;
    bool baseFollowPath_ = false;
    bool baseFollowPlayer_ = false;
    // The repeating part of spawnInOutLoop, kept to restart after the first pop up.
    eng::RefPtr<eng::Action> popLoop_;
};
