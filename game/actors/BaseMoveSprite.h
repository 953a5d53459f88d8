#pragma once

// Base of the characters that walk (the player and the enemies). The sprite owns its steering
// agent and keeps the agent's position equal to its own; a move up or down the screen is
// reported to shouldUpdateAnimateByDirection so the character can turn its walk animation.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace eng {
class Animation;
class Speed;
}  // namespace eng
#include "game/steering/MoveEntity.h"
#include "game/steering/SpriteBinding.h"

class BaseMoveSprite : public eng::Sprite, public steering::SpriteBinding {
  public:
    enum MoveDirection : int {
        MoveNone = 0,
        MoveUp = 3,  // towards larger y
        MoveDown = 4,
    };

    // The walk animation action; whatever animation a character shows runs under this tag.
    static constexpr int kWalkAnimationTag = 1001;

    static BaseMoveSprite* create() { return eng::createAndInit<BaseMoveSprite>(); }

    // Shows "main_player_1.png" (subclasses replace it) and starts the per-frame update that
    // drives the components. False when the frame is not loaded.
    bool init() override;
    // The same with a subclass's own first picture.
    bool initWithFrameName(const std::string& frameName);

    virtual MoveDirection getDirection() const { return direction_; }
    // Stores d and returns true when it differs from the current direction.
    virtual bool shouldUpdateAnimateByDirection(MoveDirection d);
    virtual MoveEntity* getEntity() const { return entity_.get(); }
    virtual float getSpeedEffect() const { return speedEffect_; }
    // Also changes the rate of a running walk animation at once.
    virtual void setSpeedEffect(float s);

    // Moves the agent too; a move of at least 0.1 up or down reports its direction, a
    // horizontal or tiny one keeps the current direction.
    void setPosition(const eng::Vec2& p) override;
    using eng::Sprite::setPosition;

    // Runs the cached animation `name` for ever at the speed effect's rate, replacing the
    // walk animation. An unknown name only stops the old one. The action made for each
    // animation is kept and restarted the next time, so turning to and fro allocates nothing.
    void runAnimateWithName(const std::string& name);
    // Makes and keeps the walk action of animation `name` now, so that its first run during
    // play allocates nothing either. Unknown names are passed over.
    void prepareAnimateWithName(const std::string& name);
    // Copies the points into the agent's path; the first becomes current.
    void setPath(const std::vector<eng::Vec2>& points);

    // steering::SpriteBinding: the agent moves its character through these.
    eng::Vec2 getSpritePosition() const override { return getPosition(); }
    void setSpritePosition(const eng::Vec2& position) override { setPosition(position); }
    void setSpriteRotation(float degrees) override { setRotation(degrees); }

    BaseMoveSprite();
    ~BaseMoveSprite() override;

  protected:
    // Changes the direction without reporting it.
    void setDirection(MoveDirection d) { direction_ = d; }

  private:
    struct WalkAction {
        const eng::Animation* animation;
        eng::RefPtr<eng::Speed> action;  // holds the animation, so the key stays valid
    };
    // The kept walk action for the animation, or a new one when that is still running here
    // (an action runs on one node once at a time).
    eng::Speed* walkActionFor(eng::Animation* animation);

    MoveDirection direction_ = MoveNone;
    std::vector<WalkAction> walkActions_;
    eng::RefPtr<MoveEntity> entity_;
    float speedEffect_ = 1.0f;
};
