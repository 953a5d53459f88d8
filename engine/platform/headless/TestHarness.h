#pragma once

// Drives the engine headless for tests: a recording backend, the game's view (320 x 480
// design points at content scale 2, a 640 x 960 frame), a fixed 1/60 s step, and touches.
// Construction and destruction reset the director, the frame and texture caches and the
// virtual input, so every test starts from a clean engine.

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/headless/FixedClock.h"
#include "engine/platform/headless/RecordingRenderBackend.h"
#include "engine/resources/Image.h"

namespace eng {

class Director;
class Scene;
class Texture;

class TestHarness {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    TestHarness();
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    Director& director();
    RecordingRenderBackend& backend() { return backend_; }

    // Runs (or replaces with) the scene and advances one frame, which puts it on screen.
    void runScene(Scene* scene);
    void advanceFrames(int frames);
    // As many whole frames as fit in the time (rounded to the nearest frame).
    void advanceSeconds(float seconds);
    // Frames stepped since the harness was made; during a frame, that frame included.
    int getFrameCount() const { return static_cast<int>(clock_.getFrames()); }
    double getElapsedSeconds() const { return clock_.getElapsedSeconds(); }

    // Each queues one touch event and advances one frame, in which it is dispatched.
    void touchBegan(int id, Vec2 point);
    void touchMoved(int id, Vec2 point);
    void touchEnded(int id, Vec2 point);
    void touchCancelled(int id, Vec2 point);
    // Down and up at the point (two frames).
    void tap(Vec2 point, int id = 0);
    // Down at from, `moves` moves along the line (one per frame) ending at to, then up at to.
    void drag(Vec2 from, Vec2 to, int moves, int id = 0);

    // Draws the running scene once more with the software renderer (no time passes).
    std::optional<Image> renderScreenshot();
    // The same, written as a PNG file; false when it cannot be written.
    bool saveScreenshot(const std::string& path);

    // A texture of one colour, for sprites in tests.
    static Texture* makeTexture(int widthPixels, int heightPixels, Color4B color);

    static void resetEngine();

  private:
    RecordingRenderBackend backend_;
    FixedClock clock_{kFrameTime};
};

}  // namespace eng
