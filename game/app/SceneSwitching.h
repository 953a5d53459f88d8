#pragma once

// How every screen changes to the next: the new scene replaces the running one inside a
// fade through black, 0.8 s when a button asked for it and 0.3 s at the end of a stage
// attempt. A button that changes the scene first disables itself, so a second tap cannot
// start a second change, then plays its sound.

#include <functional>

namespace eng {
class MenuItem;
class Scene;
}  // namespace eng

class SceneSwitching {
  public:
    static constexpr float kButtonFadeSeconds = 0.8f;
    static constexpr float kStageEndFadeSeconds = 0.3f;
    static constexpr const char* kButtonSound = "SE_Button.mp3";

    // A null `next` (a scene that could not be built, such as a stage whose map is missing)
    // is logged and replaced by the fallback scene, so that the screen that asked, whose
    // buttons are already off, is not left dead. Without a fallback nothing changes.
    static void replaceScene(eng::Scene* next, float fadeSeconds);
    using SceneFactory = std::function<eng::Scene*()>;
    static void setFallbackSceneFactory(SceneFactory factory);
    // The first half of a button's scene change, for screens that change later (after an
    // overlay, say): disables the button, then plays the sound through SoundManager.
    static void pressSceneButton(eng::MenuItem* button, const char* sound = kButtonSound);
    // pressSceneButton, then replaceScene with the button fade.
    static void replaceSceneFromButton(eng::MenuItem* button, eng::Scene* next,
                                       const char* sound = kButtonSound);
};
