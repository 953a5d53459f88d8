#pragma once

// A horizontal bar timer: draws the left part of its picture, percentage / 100 of its width,
// at full height. Stands in for the engine's progress timer, which does not exist yet.

#include <string>

#include "engine/scene/Sprite.h"

class ProgressBarSprite : public eng::Sprite {
  public:
    // Null when the frame is not in the sprite-frame cache.
    static ProgressBarSprite* createWithSpriteFrameName(const std::string& name);

    float getPercentage() const { return percentage_; }
    // Clamped to [0, 100].
    void setPercentage(float percentage);

    void draw(eng::RenderContext& context, const eng::AffineTransform& nodeToWorld) override;

  private:
    float percentage_ = 100.0f;
};
