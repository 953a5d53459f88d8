#pragma once

// Shows part of a sprite as a bar that grows with a percentage. The midpoint is where the
// bar starts (0..1 over the sprite), the bar change rate says along which axes it grows:
// midpoint (0, 0) with rate (1, 0) fills from the left edge to the right at full height.
// The sprite is kept, not added as a child; its frame, colour and opacity are read each frame.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
  public:
    enum class Type { Bar };

    // Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setMidpoint(const Vec2& midpoint);  // clamped to 0..1
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(const Vec2& rate);  // clamped to 0..1
    float getPercentage() const { return percentage_; }
    void setPercentage(float percentage);  // clamped to 0..100

    // The shown part in the sprite's own space, points.
    Rect getVisibleRect() const;

    void draw(RenderContext& context, const AffineTransform& nodeToWorld) override;

    ProgressTimer();
    bool init(Sprite* sprite);

  private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    float percentage_ = 0.0f;
};

}  // namespace eng
