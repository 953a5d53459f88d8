#pragma once

// A headless stage for the actor tests: the built content as resource root with the game's
// atlases loaded, every missing sprite frame a test failure, a recording sound device timed by
// the fixed clock, and a running scene whose layer the actors are added to.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/SoundManager.h"

namespace actors_test {

class ActorStage : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoot(MW_CONTENT_ROOT);
        files.setSearchPaths({"images", "sounds"});
        auto& frames = eng::SpriteFrameCache::getInstance();
        for (const char* atlas : {"main_gameimage_1.plist", "main_gameimage_2.plist",
                                  "main_gameimage_3.plist", "main_gameimage_5.plist"})
            ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
        frames.setMissHandler(
            [](const std::string& name) { ADD_FAILURE() << "missing sprite frame " << name; });
        eng::AnimationCache::getInstance().removeAllAnimations();

        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
        SoundManager::destroyInstance();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        sounds = backend.get();
        sounds->setTimeSource([this] { return now(); });
        eng::AudioEngine::getInstance().setBackend(std::move(backend));

        scene = eng::Scene::create();
        layer = eng::Node::create();
        scene->addChild(layer);
        harness.runScene(scene);
    }

    void TearDown() override {
        eng::AnimationCache::getInstance().removeAllAnimations();
        SoundManager::destroyInstance();
        eng::AudioEngine::getInstance().setBackend(nullptr);
    }

    // Seconds of the fixed clock since the stage was set up. Inside a frame it already counts
    // that frame, so a sound played by an action that ends in the frame reaching t reads t.
    double now() const { return frames_ * kFrame; }
    void advance(float seconds) { advanceFrames(static_cast<int>(std::lround(seconds / kFrame))); }
    void advanceFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frames_;
            harness.advanceFrames(1);
        }
    }

    struct Played {
        std::string file;
        double time;
    };
    // Effects started, by file name, with their times.
    std::vector<Played> effectsPlayed() const {
        std::vector<Played> played;
        for (const auto& e :
             sounds->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::PlayEffect))
            played.push_back({std::filesystem::path(e.path).filename().string(), e.time});
        return played;
    }
    std::vector<std::string> effectNames() const {
        std::vector<std::string> names;
        for (const Played& p : effectsPlayed()) names.push_back(p.file);
        return names;
    }

    static constexpr double kFrame = eng::TestHarness::kFrameTime;

    eng::TestHarness harness;
    eng::RecordingAudioBackend* sounds = nullptr;
    eng::Scene* scene = nullptr;
    eng::Node* layer = nullptr;

  private:
    int frames_ = 0;
};

}  // namespace actors_test
