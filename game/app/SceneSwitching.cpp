#include "game/app/SceneSwitching.h"

#include "engine/director/Director.h"
#include "engine/scene/TransitionScene.h"

void SceneSwitching::replaceScene(eng::Scene* next, float fadeSeconds) {
    if (!next)
        return;
    eng::Director::getInstance().replaceScene(
        eng::TransitionFade::create(fadeSeconds, next, eng::Color3B::BLACK));
}
