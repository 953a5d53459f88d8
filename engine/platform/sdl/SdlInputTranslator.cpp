/*
 * Takes SDL events one at a time through handleEvent and splits them two ways. Mouse and finger
 * events become touches in design coordinates, pushed onto the queue; key and controller events
 * update held flags, from which updateStick recomputes the stick, and set one-shot fields of the
 * VirtualInput that nothing here resets. setView has to come first: until then the window size is
 * 0 and every finger lands on the same point.
 */
#include "engine/platform/sdl/SdlInputTranslator.h"

#include <cmath>

#include "engine/platform/sdl/Letterbox.h"

namespace eng::sdl {

namespace {

// A stick pushed into a corner can read (1, 1), length 1.41; it comes back as about (0.71, 0.71),
// so diagonals are no faster.
Vec2 clampToUnit(Vec2 v) {
    const float len = v.length();
    return len > 1.0f ? v / len : v;
}

// Opposite directions cancel out, and a diagonal such as right and up, (1, 1), is shortened to
// about (0.71, 0.71).
Vec2 directionOf(bool left, bool right, bool up, bool down) {
    const Vec2 v{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f),
                 (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)};
    return v.getNormalized();
}

// Sint16 reaches one step further below zero than above, so each side has its own divisor: -32768
// gives exactly -1 and 32767 exactly 1.
float axisValue(Sint16 raw) {
    return raw < 0 ? raw / 32768.0f : raw / 32767.0f;
}

}  // namespace

void SdlInputTranslator::setView(const RenderView& view, int windowWidth, int windowHeight) {
    view_ = view;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    // Mouse positions count window units, the view counts drawable pixels: an 800 wide window with
    // 1600 pixels of output gives a factor of 2. A window of size 0 gets 1 instead of a division
    // by zero.
    windowToPixelX_ = windowWidth > 0 ? static_cast<float>(view.outputWidth) / windowWidth : 1;
    windowToPixelY_ = windowHeight > 0 ? static_cast<float>(view.outputHeight) / windowHeight : 1;
}

Vec2 SdlInputTranslator::windowToDesign(float x, float y) const {
    return pixelToDesign(view_, {x * windowToPixelX_, y * windowToPixelY_});
}

// The edges count as inside, the letterbox bars do not. Only the start of a touch is tested, so a
// drag may leave the area.
bool SdlInputTranslator::insideGameArea(Vec2 design) const {
    return design.x >= 0.0f && design.y >= 0.0f && design.x <= view_.designSize.width &&
           design.y <= view_.designSize.height;
}

bool SdlInputTranslator::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return handleKey(event.key);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return handleMouseButton(event.button);
        case SDL_MOUSEMOTION:
            return handleMouseMotion(event.motion);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return handleFinger(event.tfinger);
        case SDL_CONTROLLERAXISMOTION:
            return handleControllerAxis(event.caxis);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return handleControllerButton(event.cbutton);
        default:
            return false;
    }
}

bool SdlInputTranslator::handleKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    // Auto-repeat sends further key-downs; without this test a held Escape would ask for a pause
    // over and over.
    const bool press = down && !key.repeat;
    Vec2 step;
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            keyLeft_ = down;
            step = {-1, 0};
            break;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            keyRight_ = down;
            step = {1, 0};
            break;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            keyUp_ = down;
            step = {0, 1};
            break;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            keyDown_ = down;
            step = {0, -1};
            break;
        case SDL_SCANCODE_ESCAPE:
            // Pauses in play; goes back, closes or resumes in menus and overlays.
            if (press)
                input_.pausePressed = input_.backPressed = true;
            return true;
        case SDL_SCANCODE_P:
            if (press)
                input_.pausePressed = true;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            if (press)
                input_.backPressed = true;
            return true;
        case SDL_SCANCODE_L:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            if (press)
                input_.lightPressed = true;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            // Alt+Enter belongs to the window (fullscreen).
            if (press && !(key.keysym.mod & KMOD_ALT))
                input_.tapPressed = true;
            return true;
        default:
            return false;
    }
    // Held keys repeat the menu step, as text fields do.
    if (down)
        input_.navigate = step;
    // Needed on release too: letting go of one key may leave another held, or hand the stick to
    // the D-pad or the analogue axes.
    updateStick();
    return true;
}

bool SdlInputTranslator::handleMouseButton(const SDL_MouseButtonEvent& button) {
    // Touches already arrive as finger events; SDL's mouse copies of them would double them.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return false;
    const Vec2 p = windowToDesign(static_cast<float>(button.x), static_cast<float>(button.y));
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        // A press over the bars is swallowed without setting mouseDown_, so its release is dropped
        // below as well.
        if (mouseDown_ || !insideGameArea(p))
            return true;
        mouseDown_ = true;
        queue_.push(TouchPhase::Began, kMouseTouchId, p);
    } else {
        if (!mouseDown_)
            return true;
        mouseDown_ = false;
        // The release counts wherever it lands, even over the bars, so that no Began is left
        // without its end.
        queue_.push(TouchPhase::Ended, kMouseTouchId, p);
    }
    return true;
}

bool SdlInputTranslator::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
        return false;
    queue_.push(TouchPhase::Moved, kMouseTouchId,
                windowToDesign(static_cast<float>(motion.x), static_cast<float>(motion.y)));
    return true;
}

// With fingers 1 and 2 down, lifting 1 makes the next finger 1 again. Nothing is reserved here:
// the caller must store the id in fingers_ before asking for another.
int SdlInputTranslator::allocateFingerId() const {
    // Lowest free id from 1: ids stay small (the game colours its markers by id).
    for (int id = kMouseTouchId + 1;; ++id) {
        bool used = false;
        for (const auto& [key, existing] : fingers_) used = used || existing == id;
        if (!used)
            return id;
    }
}

// Scaling to window units first lets fingers share windowToDesign with the mouse: x = 0.5 in an
// 800 wide window becomes 400, as a mouse there would report.
bool SdlInputTranslator::handleFinger(const SDL_TouchFingerEvent& finger) {
    // Finger positions are 0..1 across the window.
    const Vec2 p = windowToDesign(finger.x * static_cast<float>(windowWidth_),
                                  finger.y * static_cast<float>(windowHeight_));
    const FingerKey key{finger.touchId, finger.fingerId};
    const auto it = fingers_.find(key);
    switch (finger.type) {
        case SDL_FINGERDOWN: {
            // A finger that goes down over the bars gets no entry, so its later motion and lift
            // find nothing and push nothing.
            if (it != fingers_.end() || !insideGameArea(p))
                return true;
            const int id = allocateFingerId();
            fingers_.emplace(key, id);
            queue_.push(TouchPhase::Began, id, p);
            return true;
        }
        case SDL_FINGERMOTION:
            if (it != fingers_.end())
                queue_.push(TouchPhase::Moved, it->second, p);
            return true;
        default:
            if (it != fingers_.end()) {
                queue_.push(TouchPhase::Ended, it->second, p);
                fingers_.erase(it);
            }
            return true;
    }
}

bool SdlInputTranslator::handleControllerAxis(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        axisX_ = axisValue(axis.value);
    else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        axisY_ = -axisValue(axis.value);  // SDL's y grows downwards
    else
        return false;
    flickStick();
    updateStick();
    return true;
}

void SdlInputTranslator::flickStick() {
    const Vec2 axis{axisX_, axisY_};
    // stickOut_ tells whether the stick was already out at the last axis event, so a held stick
    // steps once and must fall below kStickFlick before it steps again. For example, (0.5, 0.5)
    // has length 0.71, is out, and steps right, since a tie goes to the horizontal axis.
    const bool out = axis.length() >= kStickFlick;
    // One menu step each time the stick leaves the middle, along its stronger axis.
    if (out && !stickOut_) {
        input_.navigate = std::fabs(axis.x) >= std::fabs(axis.y)
                              ? Vec2{axis.x < 0.0f ? -1.0f : 1.0f, 0.0f}
                              : Vec2{0.0f, axis.y < 0.0f ? -1.0f : 1.0f};
    }
    stickOut_ = out;
}

bool SdlInputTranslator::handleControllerButton(const SDL_ControllerButtonEvent& button) {
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    Vec2 step;
    switch (button.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            padLeft_ = down;
            step = {-1, 0};
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            padRight_ = down;
            step = {1, 0};
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            padUp_ = down;
            step = {0, 1};
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            padDown_ = down;
            step = {0, -1};
            break;
        case SDL_CONTROLLER_BUTTON_START:
            if (down)
                input_.pausePressed = true;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            if (down)
                input_.tapPressed = true;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            if (down)
                input_.backPressed = true;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            if (down)
                input_.lightPressed = true;
            return true;
        default:
            return false;
    }
    if (down)
        input_.navigate = step;
    updateStick();
    return true;
}

// The stick is recomputed rather than zeroed, so a direction held on the keyboard still counts.
void SdlInputTranslator::releaseController() {
    padLeft_ = padRight_ = padUp_ = padDown_ = false;
    axisX_ = axisY_ = 0.0f;
    stickOut_ = false;
    updateStick();
}

void SdlInputTranslator::releaseAll() {
    keyLeft_ = keyRight_ = keyUp_ = keyDown_ = false;
    padLeft_ = padRight_ = padUp_ = padDown_ = false;
    axisX_ = axisY_ = 0.0f;
    stickOut_ = false;
    updateStick();
    // Open touches are cancelled, not ended, and the position sent with them means nothing. Motion
    // or release events that still arrive afterwards find no open touch and push nothing.
    const Vec2 nowhere{};
    if (mouseDown_)
        queue_.push(TouchPhase::Cancelled, kMouseTouchId, nowhere);
    mouseDown_ = false;
    for (const auto& [key, id] : fingers_) queue_.push(TouchPhase::Cancelled, id, nowhere);
    fingers_.clear();
}

// The first source with a direction wins outright; sources are not added up. This relies on
// directionOf giving zero when nothing is held or opposite directions cancel.
void SdlInputTranslator::updateStick() {
    const Vec2 keys = directionOf(keyLeft_, keyRight_, keyUp_, keyDown_);
    if (!keys.isZero()) {
        input_.stick = keys;
        return;
    }
    const Vec2 pad = directionOf(padLeft_, padRight_, padUp_, padDown_);
    if (!pad.isZero()) {
        input_.stick = pad;
        return;
    }
    const Vec2 axis = clampToUnit({axisX_, axisY_});
    // With a dead zone of 0.25, a length of 0.25 gives 0, 0.625 gives 0.5 and 1 gives 1. Dividing
    // by len keeps only the direction, and the dead zone test rules out a len of 0 there.
    const float len = axis.length();
    // Rescaled past the dead zone so that the stick still reaches every speed.
    input_.stick = len <= kStickDeadZone
                       ? Vec2{}
                       : axis * ((len - kStickDeadZone) / (1.0f - kStickDeadZone) / len);
}

}  // namespace eng::sdl
