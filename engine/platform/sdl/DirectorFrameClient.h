#pragma once

// The run loop's frames go to the engine's director.

#include "engine/platform/Application.h"
#include "engine/platform/sdl/CommandLine.h"
#include "engine/platform/sdl/FrameClient.h"
#include "engine/platform/sdl/RunLoop.h"

namespace eng::sdl {

class DirectorFrameClient : public FrameClient {
  public:
    // The director forwards lifecycle calls to `app` from then on.
    explicit DirectorFrameClient(Application& app);

    void attachRenderBackend(RenderBackend* render) override;
    Size setFrameSize(Size areaPixels) override;
    InputQueue& getInputQueue() override;
    void runFrame(float dt) override;
    void runFrameUndrawn(float dt) override;
    bool isAnimationRunning() const override;
    void redraw() override;
};

// Runs `app` with the director driving every frame.
int run(Application& app, const Options& options, const FrameHooks& hooks = {});

}  // namespace eng::sdl
