#pragma once

// A trigger area read from a stage map: a circle (centre and squared radius), the map
// object's rectangle, a kind, whether it has fired, and two positions its reaction uses.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Create.h"

class Sensor : public eng::Ref {
  public:
    enum Type : int {
        SensorNormal = 0,
        SensorLockDoor = 1,
        SensorLock1 = 2,
        SensorMirror1 = 3,
        SensorCutInMob = 4,
        SensorKey = 5,
        SensorHaveKey = 6,
        SensorFakeGoal = 7,
        SensorLock2 = 8,
        SensorLock3 = 9,
        SensorBed = 10,
        SensorVisible = 11,
        SensorThunder = 12,
        SensorRoom = 13,
    };

    // range is the radius; the sensor keeps its square.
    static Sensor* create(const eng::Vec2& center, float range);
    // Leaves the bound and the two positions as they are.
    virtual bool init(const eng::Vec2& center, float range);

    virtual const eng::Vec2& getCenter() const { return center_; }
    // For a sensor that travels with what carries it.
    virtual void setCenter(const eng::Vec2& center) { center_ = center; }
    virtual float getRangeSQ() const { return rangeSQ_; }
    virtual bool getActivated() const { return activated_; }
    // The world marks a sensor that has fired; nothing else changes the flag.
    void setActivated(bool activated) { activated_ = activated; }
    virtual Type getType() const { return type_; }
    virtual void setType(Type type) { type_ = type; }
    virtual eng::Rect getBound() const { return bound_; }
    virtual void setBound(const eng::Rect& bound) { bound_ = bound; }
    virtual const eng::Vec2& getPlayerAfterPos() const { return playerAfterPos_; }
    virtual void setPlayerAfterPos(const eng::Vec2& p) { playerAfterPos_ = p; }
    virtual const eng::Vec2& getEnemyStartPos() const { return enemyStartPos_; }
    virtual void setEnemyStartPos(const eng::Vec2& p) { enemyStartPos_ = p; }

  private:
    eng::Vec2 center_;
    float rangeSQ_ = 0.0f;
    bool activated_ = false;
    Type type_ = SensorNormal;
    eng::Rect bound_;
    eng::Vec2 playerAfterPos_;  // map object "player_after"
    eng::Vec2 enemyStartPos_;   // map object "start"
};
