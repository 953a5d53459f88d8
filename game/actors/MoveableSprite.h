#pragma once

// A prop that moves: a bed or a stretcher pushed along a path by its steering agent, or, with
// dynamic physics on, sliding under a velocity that decays by 2 % every frame.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/actors/CollisableSprite.h"
#include "game/steering/MoveEntity.h"
#include "game/steering/SpriteBinding.h"

class MoveableSprite : public CollisableSprite, public steering::SpriteBinding {
  public:
    static MoveableSprite* create(Type type) { return eng::createAndInit<MoveableSprite>(type); }

    MoveableSprite();
    ~MoveableSprite() override;

    virtual MoveEntity* getEntity() const { return entity_.get(); }
    virtual bool getDymamicPhysics() const { return dymamicPhysics_; }
    virtual void setDymamicPhysics(bool on) { dymamicPhysics_ = on; }

    // Agent first, then the sprite; no direction is derived.
    void setPosition(const eng::Vec2& p) override;
    using CollisableSprite::setPosition;

    // Runs every frame; only with dynamic physics on. The decay is per frame, not per second.
    void updateDynamicPhycis(float dt);
    // Adds f to the agent's velocity; ignored without dynamic physics.
    void applyForce(const eng::Vec2& f);
    // Copies the points into the agent's path; the first becomes current.
    void setPath(const std::vector<eng::Vec2>& points);
    // The first waypoint becomes current again; the waypoints stay.
    void resetPath();

    eng::Vec2 getSpritePosition() const override { return getPosition(); }
    void setSpritePosition(const eng::Vec2& position) override { setPosition(position); }
    void setSpriteRotation(float degrees) override { setRotation(degrees); }

  private:
    eng::RefPtr<MoveEntity> entity_;
    bool dymamicPhysics_ = false;
};
