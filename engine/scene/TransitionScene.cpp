/*
 * Carries out a scene change in steps: onEnter blocks touches and notifies the outgoing scene,
 * showIncomingScene swaps the two scenes, and finish restores touches and hands over to the
 * Director. The scenes are not added as children, so hooks and drawing are forwarded to them by
 * hand. showingIncoming_ and finished_ keep the swap and the hand-over from running twice.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace eng {

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init())
        return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    in_ = incoming;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance().getEventDispatcher().setTouchDispatchEnabled(false);
    if (out_ && out_->isRunning())
        out_->onExitTransitionDidStart();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // After finish the incoming scene has been handed to the Director, so taking it down here
    // would stop the scene now in use.
    if (finished_)
        return;
    // The outgoing scene had its onExitTransitionDidStart when the transition began.
    if (out_ && out_->isRunning()) {
        out_->onExit();
        out_->cleanup();
    }
    if (in_ && in_->isRunning()) {
        in_->onExitTransitionDidStart();
        in_->onExit();
        in_->cleanup();
    }
    Director::getInstance().getEventDispatcher().setTouchDispatchEnabled(true);
}

void TransitionScene::showIncomingScene() {
    if (showingIncoming_)
        return;
    // Set before onEnter, so a getShownScene call made from that hook already gets the incoming
    // scene.
    showingIncoming_ = true;
    in_->onEnter();
    if (out_ && out_->isRunning()) {
        out_->onExit();
        out_->cleanup();
    }
}

void TransitionScene::finish() {
    if (finished_)
        return;
    showIncomingScene();
    finished_ = true;
    // finishTransition may drop the last other reference to this object; keep holds it until the
    // function returns.
    RefPtr<TransitionScene> keep(this);
    Director& director = Director::getInstance();
    director.getEventDispatcher().setTouchDispatchEnabled(true);
    director.finishTransition(this, in_.get());
}

void TransitionScene::visit(RenderContext& context, const AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    if (Scene* shown = getShownScene())
        shown->visit(context, parentToWorld);
    Scene::visit(context, parentToWorld);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    color_ = color;
    return initWithDuration(duration, scene);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    LayerColor* curtain = LayerColor::create(Color4B(color_, 0));
    addChild(curtain, 0);
    const float half = getDuration() * 0.5f;
    // With a duration of 1 second the curtain is opaque at 0.5, which hides the swap, and clear
    // again at 1.
    curtain->runAction(
        Sequence::create(FadeIn::create(half), CallFunc::create([this] { showIncomingScene(); }),
                         FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

}  // namespace eng
