#pragma once

// The application object the platform drives: start-up (view, search paths, the host's
// window size, preloads, shared atlases, first scene), going to the background and coming
// back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/Application.h"
#include "engine/resources/Texture.h"

namespace eng {
class Scene;
class TexturePreloader;
}  // namespace eng

class AppDelegate : public eng::Application {
  public:
    // Builds the first scene; `stage` is the one asked for on the command line (0: none).
    using FirstSceneFactory = std::function<eng::Scene*(int stage)>;

    // `stage` 0 starts on the first screen.
    explicit AppDelegate(int stage = 0);
    ~AppDelegate() override;

    // Until the title screen exists the start-up scene is shown.
    void setFirstSceneFactory(FirstSceneFactory factory) { firstScene_ = std::move(factory); }
    // Pictures (names found through the search paths) that the first scene draws at once:
    // their decode starts before the display does.
    void setFirstScenePictures(std::vector<std::string> pictures) {
        firstPictures_ = std::move(pictures);
    }

    // Search paths, and the first scene's pictures decoding on a worker thread when that
    // frame is drawn.
    void applicationWillLaunch(bool firstFrameDrawn) override;
    bool applicationDidFinishLaunching() override;
    // Pauses a stage in play (which opens its pause overlay), freezes the director and all
    // sound.
    void applicationDidEnterBackground() override;
    // Resumes everything, except that an interrupted stage stays frozen behind its pause
    // overlay until the player resumes it.
    void applicationWillEnterForeground() override;

  private:
    int stage_;
    FirstSceneFactory firstScene_;
    std::vector<std::string> firstPictures_;
    // Held from before the display starts until the first scene is built.
    std::vector<eng::RefPtr<eng::Texture>> firstPictureTextures_;
    std::unique_ptr<eng::TexturePreloader> firstPicturesDecode_;
};
