#pragma once

// The headless clock: every frame lasts exactly one fixed step, so runs repeat exactly.

namespace eng {

class FixedClock {
  public:
    explicit FixedClock(float step = 1.0f / 60.0f) : step_(step) {}

    // The dt of the next frame; advances the clock by it.
    float tick() {
        ++frames_;
        return step_;
    }
    float getStep() const { return step_; }
    long long getFrames() const { return frames_; }
    double getElapsedSeconds() const { return static_cast<double>(frames_) * step_; }
    // Whole frames in a span of time, rounded to the nearest frame.
    int framesIn(float seconds) const {
        return static_cast<int>(seconds / step_ + (seconds >= 0.0f ? 0.5f : -0.5f));
    }

  private:
    float step_;
    long long frames_ = 0;
};

}  // namespace eng
