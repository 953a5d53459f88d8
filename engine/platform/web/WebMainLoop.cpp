#include "engine/platform/web/WebMainLoop.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <utility>

namespace eng::web {

namespace {

struct LoopState {
    std::function<bool()> pass;
    std::function<int()> frames;
    bool held = false;
    int grantedUpTo = 0;  // held: run passes until this many frames have run
    bool firstFrameReported = false;
    double busyMs = 0.0;  // spent inside passes: the game's own share of each refresh
};

LoopState& state() {
    static LoopState s;
    return s;
}

void reportFirstFrame() {
    // The page keeps its loading screen up until the game has drawn.
    EM_ASM({
        if (Module["mwFirstFrame"])
            Module["mwFirstFrame"]();
    });
}

void onRefresh(void*) {
    LoopState& s = state();
    if (s.held && s.frames() >= s.grantedUpTo)
        return;
    const double start = emscripten_get_now();
    const bool goesOn = s.pass();
    s.busyMs += emscripten_get_now() - start;
    if (!goesOn) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!s.firstFrameReported && s.frames() > 0) {
        s.firstFrameReported = true;
        reportFirstFrame();
    }
}

}  // namespace

bool framesAreHeld() {
    static const bool held = EM_ASM_INT({ return Module["mwHoldFrames"] ? 1 : 0; }) != 0;
    return held;
}

void runMainLoop(std::function<bool()> pass, std::function<int()> frames) {
    LoopState& s = state();
    s.pass = std::move(pass);
    s.frames = std::move(frames);
    s.held = framesAreHeld();
    // 0 frames per second: the browser's refresh paces the loop.
    emscripten_set_main_loop_arg(onRefresh, nullptr, 0, true);
    __builtin_unreachable();
}

}  // namespace eng::web

extern "C" {

// Frames run, one per refresh, until `frame` frames have run in all; then they hold again.
EMSCRIPTEN_KEEPALIVE void mw_web_run_frames_until(int frame) {
    eng::web::LoopState& s = eng::web::state();
    s.grantedUpTo = std::max(s.grantedUpTo, frame);
}

EMSCRIPTEN_KEEPALIVE int mw_web_frames_run() {
    eng::web::LoopState& s = eng::web::state();
    return s.frames ? s.frames() : 0;
}

// Milliseconds spent running the game since it started (the rest of each refresh is the
// browser's).
EMSCRIPTEN_KEEPALIVE double mw_web_busy_ms() {
    return eng::web::state().busyMs;
}
}
