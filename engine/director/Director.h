#pragma once

// Owns the running scene, the scheduler, the action manager, the event dispatcher and the
// input queue, and runs one frame per mainLoop(dt), in this order:
//   1. a scene change asked for since the last frame takes effect;
//   2. queued input events are dispatched, then the menu keys (FocusNavigator);
//   3. the scheduler ticks (actions, then per-frame updates, then timers), unless paused;
//   4. the running scene is drawn, if a render backend is set;
//   5. the autorelease pool drains;
//   6. the one-frame flags of VirtualInput are cleared.

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/events/InputQueue.h"

namespace eng {

class ActionManager;
class Application;
class EventDispatcher;
class RenderBackend;
class Scene;
class Scheduler;
class TransitionScene;

// Design width spans the frame width; design height follows the frame's aspect.
enum class ResolutionPolicy { FixedWidth };

enum class TargetPlatform { Linux, Android, IPhone, IPad, Headless };

class Director {
  public:
    static Director& getInstance();
    // True once getInstance() has been called.
    static bool hasInstance();

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }
    InputQueue& getInputQueue() { return inputQueue_; }

    // --- view -------------------------------------------------------------------------------
    // The drawable area in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size in points as the policy makes it for the current frame.
    Size getWinSize() const { return winSize_; }
    Size getWinSizeInPixels() const { return winSize_ * contentScaleFactor_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    // Texture pixels per point.
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float scale);
    void setRenderBackend(RenderBackend* backend);
    RenderBackend* getRenderBackend() const { return backend_; }
    void setClearColor(Color4B color) { clearColor_ = color; }

    // --- scenes -----------------------------------------------------------------------------
    // Both take effect at the start of the next frame. The old scene gets its exit hooks and
    // cleanup then; a transition takes the old scene over instead.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    // Called by a transition when it is over: the incoming scene becomes the running one.
    void finishTransition(TransitionScene* transition, Scene* incoming);

    // --- time -------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Halts the scheduler (actions, updates, timers); input and drawing go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // While stopped, mainLoop() does nothing.
    void stopAnimation() { animationRunning_ = false; }
    void startAnimation() { animationRunning_ = true; }
    bool isAnimationRunning() const { return animationRunning_; }
    // `draw` false runs the frame without drawing it: the same state change, no picture (for
    // headless frames nobody looks at).
    void mainLoop(float dt, bool draw = true);
    // One frame; the name tests use.
    void step(float dt) { mainLoop(dt); }
    void drawScene();
    unsigned getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

    // --- platform ---------------------------------------------------------------------------
    TargetPlatform getTargetPlatform() const { return targetPlatform_; }
    void setTargetPlatform(TargetPlatform platform) { targetPlatform_ = platform; }
    // Not owned.
    void setApplication(Application* app) { application_ = app; }
    Application* getApplication() const { return application_; }
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Drops scenes, actions, timers, listeners and queued input, drains the pool and restores
    // the default view, so tests start from a clean engine.
    void reset();

  private:
    Director();
    ~Director();
    void applyNextScene();
    void updateWinSize();
    void updateView();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    InputQueue inputQueue_;
    InputQueue frameInput_;  // what the current frame dispatches, taken from inputQueue_

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;

    Size frameSize_{640, 960};
    Size designSize_{320, 480};
    Size winSize_{320, 480};
    float contentScaleFactor_ = 1.0f;
    RenderBackend* backend_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};

    double animationInterval_ = 1.0 / 60.0;
    bool paused_ = false;
    bool animationRunning_ = true;
    unsigned totalFrames_ = 0;
    float deltaTime_ = 0.0f;

    TargetPlatform targetPlatform_ = TargetPlatform::Linux;
    Application* application_ = nullptr;
};

}  // namespace eng
