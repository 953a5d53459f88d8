#pragma once

// The fixture of the front-end screen tests: a headless engine over the built content, a
// store in memory, a recording sound device, a fake host, and a stand-in play scene. Every
// sprite frame a screen asks for and does not find fails the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/screens/PlaySceneFactory.h"
#include "game/screens/TitleLayer.h"
#include "game/services/GameViewHelper.h"
#include "game/services/SoundManager.h"
#include "host/fake/FakeHost.h"

namespace screens_test {

// What the stand-in play scene was asked for.
struct PlayRequest {
    GameMode mode;
    int stage;
    bool showHelp;
};

class ScreensFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
        SoundManager::destroyInstance();
        auto& files = eng::FileUtils::getInstance();
        oldRoot_ = files.getResourceRoot();
        oldPaths_ = files.getSearchPaths();
        files.setResourceRoot(MW_CONTENT_ROOT);
        files.setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        audio = backend.get();
        eng::AudioEngine::getInstance().setBackend(std::move(backend));
        harness = std::make_unique<eng::TestHarness>();
        GameViewHelper::clearCachedScales();
        auto& frames = eng::SpriteFrameCache::getInstance();
        frames.setMissHandler(
            [](const std::string& name) { ADD_FAILURE() << "missing sprite frame " << name; });
        // The shared atlases the application loads at start-up and these screens use.
        for (const char* atlas :
             {"main_gameimage_1.plist", "title_gameimage.plist", "help_gameimage.plist"})
            ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
        PlaySceneFactory::setFactory([this](GameMode mode, int stage, bool showHelp) {
            playRequests.push_back({mode, stage, showHelp});
            playScene = eng::Scene::create();
            return playScene;
        });
        TitleLayer::setClock([this] { return now; });
    }

    void TearDown() override {
        TitleLayer::setClock({});
        PlaySceneFactory::setFactory({});
        eng::SpriteFrameCache::getInstance().setMissHandler({});
        harness.reset();
        SoundManager::destroyInstance();
        eng::AudioEngine::getInstance().setBackend(nullptr);
        eng::FileUtils::getInstance().setResourceRoot(oldRoot_);
        eng::FileUtils::getInstance().setSearchPaths(oldPaths_);
        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
    }

    eng::Director& director() { return harness->director(); }
    eng::Scene* running() { return director().getRunningScene(); }

    // Taps the centre of a node, in world space.
    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        harness->tap(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }

    std::vector<std::string> sceneCodes() const {
        std::vector<std::string> codes;
        for (const auto& call : host.callsNamed("onSceneEnter")) codes.push_back(call.args.at(0));
        return codes;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& call : host.callsNamed("reportFlurryWithEvent"))
            names.push_back(call.args.at(0));
        return names;
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> names;
        for (const auto& e :
             audio->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::PlayEffect))
            names.push_back(e.path.substr(e.path.find_last_of('/') + 1));
        return names;
    }

    std::unique_ptr<eng::TestHarness> harness;
    host::FakeHost host;
    eng::RecordingAudioBackend* audio = nullptr;
    std::vector<PlayRequest> playRequests;
    eng::Scene* playScene = nullptr;
    long long now = 1'800'000'000;  // a time well after the release date

  private:
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
};

}  // namespace screens_test
