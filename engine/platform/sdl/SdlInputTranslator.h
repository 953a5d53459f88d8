#pragma once

// Turns SDL's input events into the engine's: touches (the mouse is finger 0, SDL fingers get
// small ids from 1 up) in design points through the letterbox view, and keyboard and game
// controller state into VirtualInput.

#include <SDL.h>

#include <map>
#include <utility>

#include "engine/events/InputQueue.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/VirtualInput.h"

namespace eng::sdl {

class SdlInputTranslator {
  public:
    static constexpr int kMouseTouchId = 0;
    // Stick deflection below this (of full travel) counts as released.
    static constexpr float kStickDeadZone = 0.25f;
    // Stick deflection that counts as one menu step.
    static constexpr float kStickFlick = 0.6f;

    SdlInputTranslator(InputQueue& queue, VirtualInput& input) : queue_(queue), input_(input) {}

    // `windowWidth` x `windowHeight` is the window in SDL's window coordinates (mouse events);
    // the view's output is in drawable pixels (differs on high-DPI screens).
    void setView(const RenderView& view, int windowWidth, int windowHeight);

    // True when the event was input this translator uses.
    bool handleEvent(const SDL_Event& event);

    // Forgets held keys, buttons and fingers (focus lost: their releases may never arrive).
    void releaseAll();
    // A controller went away: its stick and D-pad no longer push.
    void releaseController();

    Vec2 windowToDesign(float x, float y) const;

  private:
    using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;

    bool handleKey(const SDL_KeyboardEvent& key);
    bool handleMouseButton(const SDL_MouseButtonEvent& button);
    bool handleMouseMotion(const SDL_MouseMotionEvent& motion);
    bool handleFinger(const SDL_TouchFingerEvent& finger);
    bool handleControllerAxis(const SDL_ControllerAxisEvent& axis);
    bool handleControllerButton(const SDL_ControllerButtonEvent& button);
    int allocateFingerId() const;
    bool insideGameArea(Vec2 design) const;
    void updateStick();
    void flickStick();

    InputQueue& queue_;
    VirtualInput& input_;
    RenderView view_;
    float windowToPixelX_ = 1.0f;
    float windowToPixelY_ = 1.0f;
    int windowWidth_ = 0;
    int windowHeight_ = 0;

    bool mouseDown_ = false;
    std::map<FingerKey, int> fingers_;

    // Held directions: keyboard, D-pad and the analogue stick, in that order of precedence.
    bool keyLeft_ = false, keyRight_ = false, keyUp_ = false, keyDown_ = false;
    bool padLeft_ = false, padRight_ = false, padUp_ = false, padDown_ = false;
    float axisX_ = 0.0f, axisY_ = 0.0f;
    bool stickOut_ = false;  // past the flick threshold
};

}  // namespace eng::sdl
