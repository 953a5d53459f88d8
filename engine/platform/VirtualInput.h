#pragma once

// Controls that are not touches: keyboard and game controller. The platform writes them, the
// joystick package reads the stick as if a thumb pushed it, and the game reads the buttons.

#include "engine/base/Geometry.h"

namespace eng {

struct VirtualInput {
    Vec2 stick;                 // each axis -1..1, after the dead zone; zero when released
    bool pausePressed = false;  // set for one frame by Esc / P / controller Start
    bool tapPressed = false;    // set for one frame by Enter / Space / controller A

    static VirtualInput& shared();
    // Clears the one-frame flags; the director calls it after each frame.
    void endFrame() { pausePressed = tapPressed = false; }
};

}  // namespace eng
