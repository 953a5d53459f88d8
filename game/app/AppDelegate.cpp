#include "game/app/AppDelegate.h"

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TexturePreloader.h"
#include "engine/scene/Scene.h"
#include "game/app/AppResources.h"
#include "game/app/PausableStage.h"
#include "game/app/StartupScene.h"
#include "game/services/PlayerOptions.h"
#include "game/services/SoundManager.h"
#include "host/bridge/NativeInterface.h"

namespace {
// The running scene as a stage whose play has started and is not over, else null.
PausableStage* interruptedStage() {
    auto* stage = dynamic_cast<PausableStage*>(eng::Director::getInstance().getRunningScene());
    if (stage && stage->getIsGameStart() && !stage->getIsGameOver())
        return stage;
    return nullptr;
}

void useSearchPaths() {
    eng::FileUtils::getInstance().setSearchPaths(
        {app_resources::kSearchPaths.begin(), app_resources::kSearchPaths.end()});
}
}  // namespace

AppDelegate::AppDelegate(int stage)
    : stage_(stage), firstScene_([](int) { return StartupScene::scene(); }) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationWillLaunch(bool firstFrameDrawn) {
    useSearchPaths();
    // An undrawn frame would not need them: they are decoded when first drawn, if ever.
    if (!firstFrameDrawn)
        return;
    // The atlases found by name later are keyed by full path, as these are: the first scene
    // draws these very textures, waiting only for what is left of their decode.
    for (const std::string& name : firstPictures_)
        if (eng::Texture* texture = eng::TextureCache::getInstance().addImage(name))
            firstPictureTextures_.emplace_back(texture);
    if (!firstPictureTextures_.empty())
        firstPicturesDecode_ = std::make_unique<eng::TexturePreloader>(firstPictureTextures_);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::getInstance();
    // The platform made the view (titled by main) before launching; there is no frame
    // statistics overlay to turn off.
    director.setAnimationInterval(1.0 / 60.0);

    const eng::Size frame = director.getFrameSize();
    const bool portrait = frame.width < frame.height;
    const eng::Size design = portrait ? eng::Size(320, 480) : eng::Size(480, 320);

    // Set before launch too; again for an application that was launched without it.
    useSearchPaths();

    director.setContentScaleFactor((portrait ? 960.0f : 640.0f) / design.height);
    director.setDesignResolutionSize(design.width, design.height,
                                     eng::ResolutionPolicy::FixedWidth);

    const eng::Size win = director.getWinSize();
    ENG_LOG_DEBUG("app", "windowSize %f x %f", win.width, win.height);
    setWindowSize(win.width, win.height);

    // Straight to the engine's player: preloading is not subject to the player's switches.
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    for (const char* music : app_resources::kPreloadedMusic) audio.preloadBackgroundMusic(music);
    audio.preloadEffect(app_resources::kPreloadedEffect);
    PlayerOptions::applyVolumes();

    // Read when a frame of theirs is first asked for: the first screen needs few of them.
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    for (const char* atlas : app_resources::kSharedAtlases)
        frames.addSpriteFramesWithFileWhenNeeded(atlas);

    director.runWithScene(firstScene_(stage_));
    // The first draw needs them at once: waits for what is left of their decode (or decodes
    // here what the worker has not begun). The scene's sprites hold them from now on.
    for (const eng::RefPtr<eng::Texture>& texture : firstPictureTextures_) texture->getImage();
    firstPicturesDecode_.reset();
    firstPictureTextures_.clear();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    if (PausableStage* stage = interruptedStage())
        stage->pauseGame(false);
    eng::Director& director = eng::Director::getInstance();
    director.pause();
    director.stopAnimation();
    SoundManager::getInstance()->pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director& director = eng::Director::getInstance();
    if (interruptedStage()) {
        // The pause overlay's resume button resumes the director and the music.
        director.pause();
    } else {
        director.resume();
        SoundManager::getInstance()->resumeAll();
    }
    director.startAnimation();
}
