#pragma once

// What the run loop drives once per frame: the director in the game, a stand-in in tests.

#include "engine/base/Geometry.h"
#include "engine/events/InputQueue.h"
#include "engine/platform/RenderBackend.h"

namespace eng::sdl {

class FrameClient {
  public:
    virtual ~FrameClient() = default;

    // The run's renderer; null again when the run ends. Sound goes to eng::AudioEngine.
    virtual void attachRenderBackend(RenderBackend* render) = 0;
    // The game area in pixels; returns the design size (points) it shows.
    virtual Size setFrameSize(Size areaPixels) = 0;
    virtual InputQueue& getInputQueue() = 0;
    // One whole frame: input dispatch, scheduler, drawing, clean-up.
    virtual void runFrame(float dt) = 0;
    // A frame whose picture nobody asks for: the same state change, drawing may be left out.
    virtual void runFrameUndrawn(float dt) { runFrame(dt); }
    // False while the application has stopped its frames (in the background).
    virtual bool isAnimationRunning() const = 0;
    // Draws the scene as it stands, without a step: frames stopped in the background still
    // show what the application put up on its way there (the pause overlay).
    virtual void redraw() {}
};

}  // namespace eng::sdl
