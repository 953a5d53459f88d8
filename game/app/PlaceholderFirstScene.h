#pragma once

// The temporary first scene until the game's own application object exists: a dark screen
// with a few moving coloured sprites, so that a window and a headless run visibly work.

#include "engine/base/RefPtr.h"
#include "engine/events/InputQueue.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl/FrameClient.h"
#include "engine/resources/Texture.h"

namespace game {

class PlaceholderFirstScene : public eng::Application, public eng::sdl::FrameClient {
  public:
    explicit PlaceholderFirstScene(int stage) : stage_(stage) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override { running_ = false; }
    void applicationWillEnterForeground() override { running_ = true; }

    void attachRenderBackend(eng::RenderBackend* render) override { render_ = render; }
    eng::Size setFrameSize(eng::Size areaPixels) override;
    eng::InputQueue& getInputQueue() override { return input_; }
    void runFrame(float dt) override;
    bool isAnimationRunning() const override { return running_; }

  private:
    void drawSprite(eng::Vec2 centre, float size, float degrees, eng::Color4B tint);

    int stage_;
    eng::RenderBackend* render_ = nullptr;
    eng::InputQueue input_;
    eng::RefPtr<eng::Texture> disc_;
    eng::Size design_{320, 480};
    eng::Vec2 touch_{160, 240};
    float time_ = 0.0f;
    bool running_ = true;
};

}  // namespace game
