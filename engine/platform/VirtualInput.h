#pragma once

// Controls that are not touches: keyboard and game controller. The platform writes them, the
// joystick package reads the stick as if a thumb pushed it, and the game reads the buttons.

#include "engine/base/Geometry.h"

namespace eng {

struct VirtualInput {
    Vec2 stick;                 // each axis -1..1, after the dead zone; zero when released
    bool pausePressed = false;  // set for one frame by Esc / P / controller Start
    bool tapPressed = false;    // set for one frame by Enter / Space / controller A
    bool backPressed = false;   // set for one frame by Esc / Backspace / controller B
    bool lightPressed = false;  // set for one frame by L / Shift / controller X
    // One step of menu focus for one frame (arrows, WASD, D-pad, a flick of the stick):
    // (-1, 0) left, (1, 0) right, (0, 1) up, (0, -1) down; zero when none.
    Vec2 navigate;

    static VirtualInput& shared();
    // Clears the one-frame flags; the director calls it after each frame.
    void endFrame() {
        pausePressed = tapPressed = backPressed = lightPressed = false;
        navigate = Vec2{};
    }
};

}  // namespace eng
