#pragma once

// Stop-and-go timer of an agent: while enabled it alternates an active phase (moving
// allowed) and a disabled phase (the agent stands still). The agent advances it.

#include <limits>

#include "engine/base/Ref.h"

class DelayComponent : public eng::Ref {
  public:
    enum Status : int {
        StatusActive = 0,
        StatusDisabled = 1,
    };

    static DelayComponent* create();
    // Back to the start of an active phase that never ends.
    bool init();
    // Does nothing while the component is disabled.
    void update(float dt);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    float getActiveTime() const { return activeTime_; }
    void setActiveTime(float seconds) { activeTime_ = seconds; }
    float getDisabledTime() const { return disabledTime_; }
    void setDisabledTime(float seconds) { disabledTime_ = seconds; }
    int getStatus() const { return status_; }

  private:
    DelayComponent() = default;

    bool enabled_ = true;
    float elapsed_ = 0.0f;
    float activeTime_ = std::numeric_limits<float>::max();
    float disabledTime_ = 0.0f;
    int status_ = StatusActive;
};
