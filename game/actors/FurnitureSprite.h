#pragma once

// What the movable bed and the stretcher share: a piece of furniture that rolls along a path
// of its own once the player sees it, can strike the player, and may carry the sensor that
// starts it. The two differ in their picture and in what losing sight of them does.

#include <string>

#include "engine/base/RefPtr.h"
#include "game/actors/MoveableSprite.h"
#include "game/actors/Sensor.h"

class FurnitureSprite : public MoveableSprite {
  public:
    static constexpr float kMaxForce = 10.0f;
    static constexpr float kMaxSpeed = 100.0f;

    // Set by the world when the piece has struck the player.
    virtual bool getHitPlayer() const { return hitPlayer_; }
    virtual void setHitPlayer(bool hit) { hitPlayer_ = hit; }
    // Retained; the old one is released.
    virtual Sensor* getSensor() const { return sensor_.get(); }
    virtual void setSensor(Sensor* sensor) { sensor_ = sensor; }

    // Starts following the path the first time the piece comes into sight.
    void processOnSight() override;

    // Whether the steering follows the path (on from the first sight).
    bool getFollowsPath() const;

  protected:
    bool initWithFrame(const std::string& frameName);

  private:
    bool hitPlayer_ = false;
    eng::RefPtr<Sensor> sensor_;
};
