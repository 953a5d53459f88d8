/*
 * Prepares the engine's shared singletons for a play-scene test, drives a scene from its start
 * overlay into running play, and puts the singletons back afterwards. SetUp has to run before a
 * scene is made, because it supplies the content paths, the atlases, the store and the sound
 * backend. A test then calls startScene and tapToStart, or playStage for both, and reads the
 * recorded sound through effectsPlayed.
 */
#include "PlayTestSupport.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/VirtualInput.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/AppResources.h"
#include "game/screens/PlaySceneFactory.h"
#include "game/services/SoundManager.h"

namespace play_test {

void PlayFixture::SetUp() {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    oldRoot_ = files.getResourceRoot();
    oldPaths_ = files.getSearchPaths();
    files.setResourceRoot(MW_CONTENT_ROOT);
    files.setSearchPaths({app_resources::kSearchPaths.begin(), app_resources::kSearchPaths.end()});

    eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
    SoundManager::destroyInstance();
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    // The pointer is taken before the move, as the audio engine owns the backend from then on. It
    // is valid until TearDown sets another backend.
    recorder = backend.get();
    eng::AudioEngine::getInstance().setBackend(std::move(backend));
    // A fixed seed makes random choices repeat from run to run.
    eng::Random::shared().seed(7);
    eng::VirtualInput::shared() = eng::VirtualInput{};

    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    for (const char* atlas : app_resources::kSharedAtlases)
        ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
    frames.setMissHandler(
        [](const std::string& name) { ADD_FAILURE() << "missing sprite frame " << name; });
    GameScene::registerAsPlaySceneFactory();
}

void PlayFixture::TearDown() {
    PlaySceneFactory::setFactory({});
    eng::SpriteFrameCache::getInstance().setMissHandler({});
    eng::VirtualInput::shared() = eng::VirtualInput{};
    // The director is reset while the sound manager and backend still exist, so anything it tears
    // down can reach them.
    eng::Director::getInstance().reset();
    SoundManager::destroyInstance();
    eng::AudioEngine::getInstance().setBackend(nullptr);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(oldRoot_);
    files.setSearchPaths(oldPaths_);
}

GameScene* PlayFixture::startScene(int stage, bool showHelp) {
    GameScene* scene = GameScene::sceneWithGameMode(GameModeNormal, stage, showHelp);
    EXPECT_NE(scene, nullptr);
    // ASSERT macros need a void function, so the failure is recorded above and null is handed to
    // the caller to check.
    if (!scene)
        return nullptr;
    harness.runScene(scene);
    // The overlay is shown by the first action step after the scene is on screen.
    harness.advanceFrames(1);
    return scene;
}

void PlayFixture::tapToStart() {
    harness.tap(kOpenSpot, 9);
    harness.advanceFrames(1);
}

GameScene* PlayFixture::playStage(int stage) {
    GameScene* scene = startScene(stage);
    if (scene)
        tapToStart();
    return scene;
}

void PlayFixture::tapItem(eng::Node* item) {
    ASSERT_NE(item, nullptr);
    const eng::Size size = item->getContentSize();
    const eng::Vec2 centre = item->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    harness.tap(centre, 8);
}

int PlayFixture::effectsPlayed(const std::string& file) const {
    int count = 0;
    for (const auto& event :
         recorder->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::PlayEffect)) {
        // Matches the end of the path, so a bare file name is enough. The length test keeps the
        // unsigned subtraction from wrapping on shorter paths.
        if (event.path.size() >= file.size() &&
            event.path.compare(event.path.size() - file.size(), file.size(), file) == 0)
            ++count;
    }
    return count;
}

}  // namespace play_test
