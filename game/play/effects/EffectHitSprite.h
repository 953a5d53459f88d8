#pragma once

// The flash of the blow at the player's position when the player dies: two quick frames, then
// it fades away. It stays in the scene, invisible, once faded.

#include "engine/scene/Sprite.h"

class EffectHitSprite : public eng::Sprite {
  public:
    static constexpr const char* kFirstFrame = "main_effect_hit_1.png";
    static constexpr const char* kFrameFormat = "main_effect_hit_%d.png";
    static constexpr int kFrameCount = 2;
    static constexpr float kFrameDelay = 0.05f;
    static constexpr float kFadeSeconds = 1.0f;

    static EffectHitSprite* create() { return eng::createAndInit<EffectHitSprite>(); }
    // False when the first frame is not loaded.
    bool init() override;
    void startAction();
};
