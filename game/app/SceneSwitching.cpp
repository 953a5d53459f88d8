/*
 * Carries out scene changes for the screens, every one of them wrapped in a fade to black. A
 * button's change passes through the press step first and then the same replacement as any other.
 * The only state is one shared fallback factory, asked for a scene only when the wanted one is
 * null.
 */
#include "game/app/SceneSwitching.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/TransitionScene.h"
#include "game/services/SoundManager.h"

namespace {
// Built on first use, so it can be set at any point of start-up. It is empty until then, which
// replaceScene tests before calling it.
SceneSwitching::SceneFactory& fallbackFactory() {
    static SceneSwitching::SceneFactory factory;
    return factory;
}
}  // namespace

void SceneSwitching::setFallbackSceneFactory(SceneFactory factory) {
    fallbackFactory() = std::move(factory);
}

void SceneSwitching::replaceScene(eng::Scene* next, float fadeSeconds) {
    if (!next) {
        ENG_LOG_ERROR("app", "the next scene could not be built; going to the fallback scene");
        if (!fallbackFactory())
            return;
        next = fallbackFactory()();
        if (!next)
            return;
    }
    eng::Director::getInstance().replaceScene(
        eng::TransitionFade::create(fadeSeconds, next, eng::Color3B::BLACK));
}

void SceneSwitching::pressSceneButton(eng::MenuItem* button, const char* sound) {
    if (button)
        button->setEnabled(false);
    if (sound)
        SoundManager::getInstance()->playSound(sound);
}

// The caller has already built `next` by the time the button is disabled. A null one still
// disables the button and plays the sound before the fallback is tried.
void SceneSwitching::replaceSceneFromButton(eng::MenuItem* button, eng::Scene* next,
                                            const char* sound) {
    pressSceneButton(button, sound);
    replaceScene(next, kButtonFadeSeconds);
}
