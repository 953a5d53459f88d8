#pragma once

// The browser's side of the run loop. A page cannot block in a loop of its own: the browser
// calls back once per display refresh (requestAnimationFrame), and the game's frames run
// inside those calls.
//
// A page may hold the frames (Module.mwHoldFrames = true before the game starts): then
// frames run only as the page grants them, each a fixed 1/60 s step, so a test that touches
// the screen between grants plays exactly like an input script. The granting functions are
// exported to the page as Module._mw_web_run_frames_until(n) and Module._mw_web_frames_run();
// Module._mw_web_busy_ms() tells how long the game's passes took in all.

#include <functional>

namespace eng::web {

// From now on `pass` runs once per refresh until it returns false; `frames` counts the frames
// run so far. Never returns: the caller's stack is left as it is (objects on it stay alive)
// and control goes back to the browser.
[[noreturn]] void runMainLoop(std::function<bool()> pass, std::function<int()> frames);

// True when the page holds the frames (see above).
bool framesAreHeld();

}  // namespace eng::web
