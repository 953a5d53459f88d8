#pragma once

// A prop that blocks or touches the player: a collision rectangle in the picture's own
// coordinates (origin at its lower-left corner) and a squared range fixed per kind.

#include "engine/base/Geometry.h"
#include "game/actors/TerrainSprite.h"

class CollisableSprite : public TerrainSprite {
  public:
    static CollisableSprite* create(Type type);
    // Registers nothing; kept so every prop class can be asked the same way.
    static void makeAnimation() {}

    // The rectangle carried into the parent's coordinates (the map layer).
    virtual eng::Rect getCollisionRect() const;
    virtual float getCheckCollisonRangeSQ() const { return checkCollisonRangeSQ_; }

    using TerrainSprite::init;
    // The kind's picture, rectangle and range; a kind without collision data keeps an empty
    // rectangle and range 0.
    bool init(Type type) override;

  protected:
    // For subclasses that choose their own rectangle and range.
    void setCollisionRectInPicture(const eng::Rect& rect) { collisionRect_ = rect; }
    const eng::Rect& getCollisionRectInPicture() const { return collisionRect_; }
    void setCheckCollisonRangeSQ(float rangeSQ) { checkCollisonRangeSQ_ = rangeSQ; }

  private:
    eng::Rect collisionRect_;
    float checkCollisonRangeSQ_ = 0.0f;
};
