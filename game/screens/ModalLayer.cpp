/*
 * Claims touches while the layer is on stage, through a listener registered on entry and dropped
 * on exit.
 */
#include "game/screens/ModalLayer.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

void ModalLayer::onEnter() {
    eng::Layer::onEnter();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; with swallowing on, it does not reach listeners of lower
    // priority.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

void ModalLayer::onExit() {
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this, false);
    eng::Layer::onExit();
}

void ModalLayer::menuCloseCallBack(eng::Ref* /*sender*/) {
    removeFromParentAndCleanup(true);
}
