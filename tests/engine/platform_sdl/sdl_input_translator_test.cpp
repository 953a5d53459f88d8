/*
 * Feeds hand-made SDL events to the translator and checks what comes out on its two sides: touches
 * in the queue, and stick, navigation and button flags in the virtual input. Each test starts with
 * a fresh queue, input and translator, and the view must be set before pointer events because it
 * turns window positions into design points. Touches pile up in the queue until they are taken.
 * The one-frame flags stay set until endFrame(), so the tests call it wherever the next check
 * needs a clean start. Held keys, axes and fingers are remembered from one event to the next,
 * which makes the order of events within a test matter.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/SdlInputTranslator.h"

using namespace eng;
using namespace eng::sdl;

namespace {

// `which` names the mouse that sent the event. SDL sets it to SDL_TOUCH_MOUSEID on mouse events it
// makes up from touches. x and y are window units, not pixels.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse, SDL reports fingers in fractions of the window, 0 to 1 with y down. All
// fingers share one touch device here, so only `id` tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so the translator has to work from the physical key position. A
// non-zero `repeat` marks a key-down that the system sends while the key is held.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// `value` is SDL's raw range, -32768 to 32767. On the Y axis positive means pulled towards the
// player, the opposite of the engine's y.
SDL_Event axis(Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return e;
}

SDL_Event button(Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = which;
    return e;
}

class InputTranslatorTest : public ::testing::Test {
  protected:
    // A high-DPI window: 640 x 960 window units on 1280 x 1920 pixels, 320 x 480 points.
    void SetUp() override {
        // The view is made from pixels while the window size is given in window units, since mouse
        // events come in the latter. A mouse at (320, 480) is pixel (640, 960) and so point (160,
        // 240).
        translator_.setView(makeRenderView(1280, 1920, ViewPolicy{}), 640, 960);
    }

    // Taking empties the queue, so a second call returns only what came later. The copy into a
    // vector lets the tests index the touches.
    std::vector<TouchInput> taken() {
        auto all = queue_.takeAll();
        return {all.begin(), all.end()};
    }

    InputQueue queue_;
    VirtualInput input_;
    // Declared after the queue and the input because it is constructed from both.
    SdlInputTranslator translator_{queue_, input_};
};

// Expects one touch per entry. The ASSERT keeps touches[0] from being read when the list is empty,
// but it leaves only this helper: the calling test goes on.
void expectTouch(const TouchInput& in, TouchPhase phase, int id, Vec2 at) {
    EXPECT_EQ(in.phase, phase);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].id, id);
    EXPECT_NEAR(in.touches[0].position.x, at.x, 0.01f);
    EXPECT_NEAR(in.touches[0].position.y, at.y, 0.01f);
}

void expectStick(const VirtualInput& input, Vec2 want) {
    EXPECT_NEAR(input.stick.x, want.x, 1e-3f);
    EXPECT_NEAR(input.stick.y, want.y, 1e-3f);
}

}  // namespace

// Five events give three touches, since motion counts only between press and release. The window's
// top left (0, 0) becomes (0, 480) and its bottom right (640, 960) becomes (320, 0), which shows
// the flip of y.
TEST_F(InputTranslatorTest, MouseIsFingerZeroInDesignPointsWithYUp) {
    translator_.handleEvent(mouseMotion(10, 10));  // no button: not a touch
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 480));
    translator_.handleEvent(mouseMotion(0, 0));
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 640, 960));
    translator_.handleEvent(mouseMotion(20, 20));
    const auto in = taken();
    ASSERT_EQ(in.size(), 3u);
    expectTouch(in[0], TouchPhase::Began, 0, {160, 240});
    expectTouch(in[1], TouchPhase::Moved, 0, {0, 480});
    expectTouch(in[2], TouchPhase::Ended, 0, {320, 0});
}

// A finger would otherwise be reported twice, once as itself and once as SDL's mouse copy of it.
TEST_F(InputTranslatorTest, MouseCopiesOfTouchesAndOtherButtonsAreIgnored) {
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    right.button.button = SDL_BUTTON_RIGHT;
    translator_.handleEvent(right);
    EXPECT_TRUE(queue_.empty());
}

// Id 0 stays with the mouse, which is held down throughout, and fingers count from 1. SDL's own
// ids 1001 and 1002 become 1 and 2. When 1001 lifts, 1 is free while 2 is still held, so 1003 gets
// 1.
TEST_F(InputTranslatorTest, FingersGetSmallIdsThatDoNotClashWithTheMouse) {
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 480));
    translator_.handleEvent(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
    translator_.handleEvent(finger(SDL_FINGERDOWN, 1002, 0.75f, 0.75f));
    translator_.handleEvent(finger(SDL_FINGERMOTION, 1002, 0.5f, 0.5f));
    translator_.handleEvent(finger(SDL_FINGERUP, 1001, 0.25f, 0.25f));
    // The freed id is handed out again.
    translator_.handleEvent(finger(SDL_FINGERDOWN, 1003, 1.0f, 0.0f));
    const auto in = taken();
    ASSERT_EQ(in.size(), 6u);
    expectTouch(in[0], TouchPhase::Began, 0, {160, 240});
    expectTouch(in[1], TouchPhase::Began, 1, {80, 360});
    expectTouch(in[2], TouchPhase::Began, 2, {240, 120});
    expectTouch(in[3], TouchPhase::Moved, 2, {160, 240});
    expectTouch(in[4], TouchPhase::Ended, 1, {80, 360});
    expectTouch(in[5], TouchPhase::Began, 1, {320, 480});
}

TEST_F(InputTranslatorTest, TouchesStartingInTheBarsAreNotTheGamesButMayEndThere) {
    // A landscape window: game area 720 pixels wide in the middle of 1920.
    translator_.setView(makeRenderView(1920, 1080, ViewPolicy{}), 1920, 1080);
    // The bars are (1920 - 720) / 2 = 600 pixels wide on each side. The finger at 0.05 * 1920 = 96
    // and the mouse at 100 both start in the left one, and their releases are dropped along with
    // the presses.
    translator_.handleEvent(finger(SDL_FINGERDOWN, 5, 0.05f, 0.5f));
    translator_.handleEvent(finger(SDL_FINGERUP, 5, 0.05f, 0.5f));
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 500));
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 100, 500));
    EXPECT_TRUE(queue_.empty());

    // Where a touch began decides whose it is. This one starts in the middle, so its end must be
    // reported even over a bar, or the game would think the finger is still down. The position is
    // not clamped: 500 pixels left of the game area gives a negative x.
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 960, 540));
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 100, 540));
    const auto in = taken();
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[1].phase, TouchPhase::Ended);
    EXPECT_LT(in[1].touches[0].position.x, 0.0f);
}

// The stick is worked out from the set of keys now held, with arrows and letters mixed freely.
// Right and W together would be (1, 1), of length 1.41, and are scaled to (0.707, 0.707) so that
// diagonals are no faster. Letting go of Right leaves W alone at full length.
TEST_F(InputTranslatorTest, ArrowsAndWasdPushTheStickWithUnitLength) {
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    expectStick(input_, {1, 0});
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    expectStick(input_, {std::sqrt(0.5f), std::sqrt(0.5f)});
    translator_.handleEvent(key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    expectStick(input_, {0, 1});
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_S));  // up and down cancel
    expectStick(input_, {0, 0});
    translator_.handleEvent(key(SDL_KEYUP, SDL_SCANCODE_W));
    translator_.handleEvent(key(SDL_KEYUP, SDL_SCANCODE_S));
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    expectStick(input_, {-1, 0});
    translator_.handleEvent(key(SDL_KEYUP, SDL_SCANCODE_A));
    expectStick(input_, {0, 0});
}

// Pause and tap react to the press itself, not to the key being held: a repeat event must not set
// the flag again after endFrame() has cleared it.
TEST_F(InputTranslatorTest, PauseAndTapKeysSetOneFrameFlags) {
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(input_.pausePressed);
    EXPECT_FALSE(input_.tapPressed);
    input_.endFrame();
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 0, 1));  // held: repeat
    EXPECT_FALSE(input_.pausePressed);
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_P));
    EXPECT_TRUE(input_.pausePressed);
    input_.endFrame();

    // Return is also a tap key, so the Alt modifier has to be checked before it counts as one.
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));  // fullscreen
    EXPECT_FALSE(input_.tapPressed);
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input_.tapPressed);
    input_.endFrame();
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    EXPECT_TRUE(input_.tapPressed);
}

TEST_F(InputTranslatorTest, ControllerStickHasADeadZoneAndYUp) {
    // The dead zone is a quarter of the range, and 6000 / 32767 is about 0.18.
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 6000));  // inside the dead zone
    expectStick(input_, {0, 0});
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    expectStick(input_, {1, 0});
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away: up
    expectStick(input_, {0, 1});
    // Past the dead zone the speed grows from zero again.
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTY, 16384));
    // 16384 is half the range, so the speed is (0.5 - 0.25) / 0.75, about 0.33, and negative
    // because the stick is pulled back. Without the rescaling it would jump to 0.25 at the edge of
    // the dead zone.
    EXPECT_NEAR(input_.stick.y, -(0.5f - 0.25f) / 0.75f, 2e-3f);
    // Corners are clamped to the unit circle.
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTY, 32767));
    EXPECT_NEAR(input_.stick.length(), 1.0f, 1e-3f);
    // The D-pad overrides the analogue stick; a lost controller releases both.
    translator_.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    expectStick(input_, {-1, 0});
    // Both axes still stand at full deflection here. If only the D-pad were cleared, the stick
    // would swing back into that corner instead of stopping.
    translator_.releaseController();
    expectStick(input_, {0, 0});
}

TEST_F(InputTranslatorTest, ControllerStartPausesAndATaps) {
    translator_.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    translator_.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(input_.pausePressed);
    EXPECT_TRUE(input_.tapPressed);
}

// Each held touch gets its own Cancelled entry, one for the mouse and one for the finger. The Up
// key is forgotten too, although no key-up came.
TEST_F(InputTranslatorTest, ReleaseAllCancelsHeldTouchesAndStopsTheStick) {
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 480));
    translator_.handleEvent(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
    // Throws away the two Began entries, so that only the cancellations are counted below.
    queue_.takeAll();
    translator_.releaseAll();
    expectStick(input_, {0, 0});
    const auto in = taken();
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].phase, TouchPhase::Cancelled);
    EXPECT_EQ(in[1].phase, TouchPhase::Cancelled);
    // Their late releases are not reported again.
    translator_.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 320, 480));
    translator_.handleEvent(finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
    EXPECT_TRUE(queue_.empty());
}

// Navigation differs from pause in that a repeat event steps again, so holding an arrow walks
// through a menu. A key-up gives no step. The same arrow and letter keys that push the stick also
// step the focus, with y up: S gives (0, -1).
TEST_F(InputTranslatorTest, MenuKeysGoBackLightAndStepTheFocus) {
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(input_.backPressed);  // and pause: play pauses, menus go back
    EXPECT_TRUE(input_.pausePressed);
    input_.endFrame();
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_P));
    EXPECT_FALSE(input_.backPressed);
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_L));
    EXPECT_TRUE(input_.lightPressed);
    input_.endFrame();
    EXPECT_FALSE(input_.lightPressed);

    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    EXPECT_EQ(input_.navigate, Vec2(-1, 0));
    input_.endFrame();
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, 0, 1));  // held: steps again
    EXPECT_EQ(input_.navigate, Vec2(-1, 0));
    input_.endFrame();
    translator_.handleEvent(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    EXPECT_TRUE(input_.navigate.isZero());
    translator_.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_S));
    EXPECT_EQ(input_.navigate, Vec2(0, -1));
}

TEST_F(InputTranslatorTest, ControllerBGoesBackXLightsAndDpadOrAFlickSteps) {
    translator_.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    translator_.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));
    EXPECT_TRUE(input_.backPressed);
    EXPECT_TRUE(input_.lightPressed);
    // B only goes back, whereas Escape sets both the back and the pause flag.
    EXPECT_FALSE(input_.pausePressed);
    translator_.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP));
    EXPECT_EQ(input_.navigate, Vec2(0, 1));
    translator_.handleEvent(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP));
    input_.endFrame();

    // The stick steps once per push out of the middle, not every frame it is held.
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 30000));
    EXPECT_EQ(input_.navigate, Vec2(1, 0));
    input_.endFrame();
    // 30000 and 31000 are both far out, so this is the same push and gives no new step. Only a
    // return to the middle, as the next event does, arms the stick for another one.
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 31000));
    EXPECT_TRUE(input_.navigate.isZero());
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    translator_.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTY, 30000));  // pulled back: down
    EXPECT_EQ(input_.navigate, Vec2(0, -1));
}
