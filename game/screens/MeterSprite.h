#pragma once

// The loading gauge: the empty picture with a progress timer of the full picture on top
// (child tag 1) that fills from the left.

#include "engine/scene/Sprite.h"

namespace eng {
class ProgressTimer;
}

class MeterSprite : public eng::Sprite {
  public:
    static constexpr int kProgressTag = 1;

    // Null when a name is null or a frame cannot be made into a sprite.
    static MeterSprite* create(const char* backgroundFrame, const char* barFrame);
    bool init(const char* backgroundFrame, const char* barFrame);
    using eng::Sprite::init;

    // Clamped to [0, 100].
    void setPercentage(float percentage);
    // 0 without a timer.
    float getPercentage() const;
    eng::ProgressTimer* getProgress() const;
};
