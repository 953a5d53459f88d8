#pragma once

// A frame animation: frames shown for delayPerUnit seconds each, repeated `loops` times.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
  public:
    // Autoreleased. loops 0 is treated as 1.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops = 1);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    void addSpriteFrame(SpriteFrame* frame) { frames_.emplace_back(frame); }
    float getDelayPerUnit() const { return delayPerUnit_; }
    // Changing the delay changes the duration of animations built from this one afterwards.
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // One pass over the frames, loops not included.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

  private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace eng
