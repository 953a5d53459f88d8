/*
 * Times both phases with one counter, which update advances and clears whenever the current
 * phase's length is exceeded.
 */
#include "game/steering/DelayComponent.h"

DelayComponent* DelayComponent::create() {
    auto* component = new DelayComponent();
    component->init();
    component->autorelease();
    return component;
}

bool DelayComponent::init() {
    elapsed_ = 0.0f;
    activeTime_ = std::numeric_limits<float>::max();
    disabledTime_ = 0.0f;
    status_ = StatusActive;
    return true;
}

void DelayComponent::update(float dt) {
    if (!enabled_)
        return;
    elapsed_ += dt;
    if (status_ == StatusActive && elapsed_ > activeTime_) {
        status_ = StatusDisabled;
        // The overshoot is dropped: with a 1 s phase and 0.4 s steps the flip comes at 1.2 s.
        elapsed_ = 0.0f;
    } else if (status_ == StatusDisabled && elapsed_ > disabledTime_) {
        status_ = StatusActive;
        elapsed_ = 0.0f;
    }
}
