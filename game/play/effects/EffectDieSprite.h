#pragma once

// The burst shown in the middle of the screen when the player dies. Plays once and stays on
// its last frame; the scene that shows it removes it.

#include "engine/scene/Sprite.h"

class EffectDieSprite : public eng::Sprite {
  public:
    static constexpr const char* kFirstFrame = "main_effect_die_1.png";
    static constexpr const char* kFrameFormat = "main_effect_die_%d.png";
    static constexpr int kFrameCount = 8;
    static constexpr float kStartDelay = 0.05f;
    static constexpr float kFrameDelay = 0.1f;

    static EffectDieSprite* create() { return eng::createAndInit<EffectDieSprite>(); }
    // False when the first frame is not loaded.
    bool init() override;
    void startAction();
};
