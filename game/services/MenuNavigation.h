#pragma once

// Keyboard and controller access for a screen or an overlay: one call adds the engine's focus
// navigator over every menu of `screen`, drawn above everything else on it.

#include <functional>

#include "engine/scene/FocusNavigator.h"

namespace eng {
class MenuItem;
class Node;
}  // namespace eng

namespace MenuNavigation {

// Above every child a screen gives itself.
constexpr int kNavigatorZOrder = 100000;

struct Options {
    std::function<void()> back;  // Esc / B; none: nothing to go back to
    bool pauseIsBack = false;    // P / Start as well (the pause overlay resumes)
    eng::MenuItem* preferred = nullptr;
};

eng::FocusNavigator* addTo(eng::Node* screen, Options options = {});

}  // namespace MenuNavigation
