/*
 * Drives the engine one frame at a time and controls which scene is live. Scene requests are only
 * stored when made; mainLoop() applies them at the start of a frame, before input, scheduler and
 * drawing, so a scene isn't swapped halfway through a frame. Changes of frame size, design size or
 * backend all end in updateView(), which passes the resulting view to the backend. A transition
 * holds the running place until it calls finishTransition().
 */
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/RenderBackend.h"
#include "engine/platform/VirtualInput.h"
#include "engine/scene/FocusNavigator.h"
#include "engine/scene/RenderContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace eng {

namespace {
// Never destroyed: nodes released during static destruction still find it.
Director* instance = nullptr;
}  // namespace

// Created on first use without a lock, so the first call must not race with another thread.
Director& Director::getInstance() {
    if (!instance)
        instance = new Director();
    return *instance;
}

bool Director::hasInstance() {
    return instance != nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    // The scheduler keeps a plain pointer and ticks the actions itself, which is why mainLoop()
    // has no separate call for them.
    scheduler_->setActionManager(actionManager_.get());
}

// Defined here because the unique_ptr members need the complete types, which the header only
// forward-declares.
Director::~Director() = default;

// --- view -----------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    updateWinSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    designSize_ = {width, height};
    updateWinSize();
}

void Director::setContentScaleFactor(float scale) {
    // Zero, negative and NaN scales all become 1.
    contentScaleFactor_ = scale > 0.0f ? scale : 1.0f;
}

void Director::updateWinSize() {
    // Keeps the design width and fits the height to the frame: width 320 on a 640x960 frame gives
    // 320 * 960 / 640 = 480. The design height counts only when this test fails; the test also
    // prevents a division by zero.
    if (frameSize_.width > 0.0f && frameSize_.height > 0.0f && designSize_.width > 0.0f)
        winSize_ = {designSize_.width, designSize_.width * frameSize_.height / frameSize_.width};
    else
        winSize_ = designSize_;
    updateView();
}

void Director::setRenderBackend(RenderBackend* backend) {
    backend_ = backend;
    updateView();
}

void Director::updateView() {
    // Sizes may be set before there is a backend; setRenderBackend() comes back here and delivers
    // them.
    if (!backend_)
        return;
    RenderView view;
    view.designSize = winSize_;
    view.viewportPixels = Rect(0, 0, frameSize_.width, frameSize_.height);
    view.outputWidth = static_cast<int>(frameSize_.width);
    view.outputHeight = static_cast<int>(frameSize_.height);
    backend_->setView(view);
}

// --- scenes ---------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (runningScene_ || nextScene_) {
        ENG_LOG_WARN("director", "runWithScene with a scene already running: replacing it");
    }
    nextScene_ = scene;
}

void Director::replaceScene(Scene* scene) {
    // The last request before the next frame wins. Null withdraws a pending change, since
    // mainLoop() acts only on a non-null nextScene_.
    nextScene_ = scene;
}

void Director::applyNextScene() {
    auto* runningTransition = dynamic_cast<TransitionScene*>(runningScene_.get());
    // A change asked for during a transition waits until the transition has finished.
    if (runningTransition && !runningTransition->isFinished())
        return;
    // Both are taken out before any hook runs, so a replaceScene() made inside a hook is kept for
    // the next frame, and the old scene stays alive until this method returns.
    RefPtr<Scene> next = std::move(nextScene_);
    RefPtr<Scene> old = std::move(runningScene_);
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    // When a transition comes in, the old scene gets no exit hooks here, because it is handed to
    // the transition instead.
    if (old && !nextTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    // Must precede onEnter(), so that the transition already has its outgoing scene, possibly
    // null, when it enters.
    if (nextTransition)
        nextTransition->setOutgoingScene(old.get());
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::finishTransition(TransitionScene* transition, Scene* incoming) {
    // A transition that is no longer the running scene must not displace the one that is.
    if (runningScene_.get() != transition)
        return;
    // Holds the transition while its own call is still in progress; the assignment below could
    // otherwise release it before its exit hooks run.
    RefPtr<Scene> keep = std::move(runningScene_);
    runningScene_ = incoming;
    transition->onExit();
    transition->cleanup();
    // Only the final hook is sent; onEnter() is not called here.
    if (incoming)
        incoming->onEnterTransitionDidFinish();
}

// --- frame ----------------------------------------------------------------------------------

void Director::mainLoop(float dt, bool draw) {
    // Nothing is consumed while stopped: queued input, a pending scene and the pool wait for the
    // next running frame.
    if (!animationRunning_)
        return;
    deltaTime_ = dt;
    ++totalFrames_;
    if (nextScene_)
        applyNextScene();
    // Dispatching from a separate queue keeps the loop below undisturbed if a listener adds input
    // to inputQueue_.
    inputQueue_.moveAllInto(frameInput_);
    for (const TouchInput& input : frameInput_.pending())
        eventDispatcher_->dispatchTouchInput(input);
    // Menu keys work behind a paused director too: the pause overlay is left by them.
    FocusNavigator::processFrame(VirtualInput::shared(), !frameInput_.empty());
    if (!paused_)
        scheduler_->update(dt);
    if (backend_ && draw)
        drawScene();
    // Drained after drawing, so objects autoreleased during the frame last until its picture is
    // done.
    AutoreleasePool::current().drain();
    VirtualInput::shared().endFrame();
}

void Director::drawScene() {
    if (!backend_)
        return;
    // The frame is begun and ended even without a scene, so the backend still receives the clear
    // colour.
    backend_->beginFrame(clearColor_);
    if (runningScene_) {
        RenderContext context(*backend_, getVisibleRect());
        runningScene_->visit(context, AffineTransform::identity());
    }
    backend_->endFrame();
}

// --- platform -------------------------------------------------------------------------------

void Director::applicationDidEnterBackground() {
    if (application_)
        application_->applicationDidEnterBackground();
}

void Director::applicationWillEnterForeground() {
    if (application_)
        application_->applicationWillEnterForeground();
}

void Director::reset() {
    // A pending scene was never entered, so it is dropped without exit hooks.
    nextScene_.reset();
    // The running scene leaves first, while its hooks can still use the scheduler, actions and
    // dispatcher; those are emptied afterwards.
    if (RefPtr<Scene> old = std::move(runningScene_)) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    eventDispatcher_->setTouchDispatchEnabled(true);
    inputQueue_.clear();
    frameInput_.clear();
    AutoreleasePool::current().drain();
    // Objects freed by the drain may have stopped more actions.
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.0f);
    VirtualInput::shared() = VirtualInput{};
    FocusNavigator::setFrameShown(false);
    // Cleared before updateWinSize() below, so the old backend isn't sent the default view.
    backend_ = nullptr;
    // These defaults repeat the member initialisers in the header; change both together.
    frameSize_ = {640, 960};
    designSize_ = {320, 480};
    contentScaleFactor_ = 1.0f;
    updateWinSize();
    clearColor_ = {0, 0, 0, 255};
    animationInterval_ = 1.0 / 60.0;
    paused_ = false;
    animationRunning_ = true;
    totalFrames_ = 0;
    deltaTime_ = 0.0f;
    targetPlatform_ = TargetPlatform::Linux;
    application_ = nullptr;
}

}  // namespace eng
