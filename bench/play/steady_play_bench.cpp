// Heap allocations of steady play: a stage built through the real play scene, headless, the
// finger dragging round the joystick every frame so the player keeps walking (and his
// footsteps sound), every frame drawn with the SDL renderer on an offscreen surface and its
// sounds played through the mixer (on SDL's dummy audio driver), the enemies stepped, chasing
// and animated. Warmed up first (a minute); then 3,600 frames (a minute of play) are counted on the
// main thread (the path worker allocates for its searches on its own thread).
//
// The enemies are kept from striking, so that the minute stays play rather than a death and
// the game-over screens. What allocates on scripted moments (a sensor's scare, a cut-in) is
// counted as well; `frames_allocating` tells them apart from a cost paid every frame.
//
// MW_PLAY_SHOTS=DIR saves the last frame of each stage there, to see what was played.
// MW_ALLOC_TRACE=N prints the N call stacks that allocate most often, to find them (the
// counts are then inflated by the tracing itself).

#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/nav/AllocationCounter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/joystick/Joystick.h"
#include "engine/platform/VirtualInput.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/store/KeyValueStore.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/app/AppResources.h"
#include "game/play/GameLayer.h"
#include "game/play/GameScene.h"
#include "game/play/JoyStickLayer.h"
#include "game/services/SoundManager.h"
#include "game/world/GameWorldNode.h"
#include "host/fake/FakeHost.h"

namespace {

using eng::Vec2;

// A minute first, so that every recurring sound and effect (the scare sounds every 20 s, the
// thunder every 15 s) has come once: what is built or looked up on first use is paid there.
constexpr int kWarmUpFrames = 3600;
constexpr int kMeasuredFrames = 3600;
constexpr int kFinger = 1;

// Counts the effects started, passing everything on.
class CountingAudioBackend : public eng::AudioBackend {
  public:
    explicit CountingAudioBackend(std::unique_ptr<eng::AudioBackend> inner)
        : inner_(std::move(inner)) {}
    void preloadMusic(const std::string& path) override { inner_->preloadMusic(path); }
    void playMusic(const std::string& path, bool loop) override { inner_->playMusic(path, loop); }
    void stopMusic() override { inner_->stopMusic(); }
    void pauseMusic() override { inner_->pauseMusic(); }
    void resumeMusic() override { inner_->resumeMusic(); }
    bool isMusicPlaying() const override { return inner_->isMusicPlaying(); }
    void setMusicVolume(float volume) override { inner_->setMusicVolume(volume); }
    void preloadEffect(const std::string& path) override { inner_->preloadEffect(path); }
    void unloadEffect(const std::string& path) override { inner_->unloadEffect(path); }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override {
        ++effects;
        return inner_->playEffect(path, loop, pitch, pan, gain);
    }
    void stopEffect(unsigned id) override { inner_->stopEffect(id); }
    void pauseEffect(unsigned id) override { inner_->pauseEffect(id); }
    void resumeEffect(unsigned id) override { inner_->resumeEffect(id); }
    void pauseAllEffects() override { inner_->pauseAllEffects(); }
    void resumeAllEffects() override { inner_->resumeAllEffects(); }
    void stopAllEffects() override { inner_->stopAllEffects(); }
    void setEffectsVolume(float volume) override { inner_->setEffectsVolume(volume); }
    void update() override { inner_->update(); }

    long long effects = 0;

  private:
    std::unique_ptr<eng::AudioBackend> inner_;
};

// Where the measured allocations come from, by call stack (MW_ALLOC_TRACE=N: the N most
// frequent stacks are printed at the end).
struct AllocationSite {
    void* frames[16];
    int depth = 0;
    std::size_t count = 0;
};
std::vector<AllocationSite>* sites = nullptr;

void recordSite(std::size_t) {
    AllocationSite site;
    site.depth = ::backtrace(site.frames, 16);
    for (AllocationSite& known : *sites)
        if (known.depth == site.depth &&
            std::equal(site.frames, site.frames + site.depth, known.frames)) {
            ++known.count;
            return;
        }
    site.count = 1;
    sites->push_back(site);
}

void printSites(int top) {
    std::sort(sites->begin(), sites->end(),
              [](const AllocationSite& a, const AllocationSite& b) { return a.count > b.count; });
    for (int i = 0; i < top && i < static_cast<int>(sites->size()); ++i) {
        const AllocationSite& site = (*sites)[static_cast<std::size_t>(i)];
        std::fprintf(stderr, "--- %zu allocations\n", site.count);
        // The first two frames are this hook and the counter.
        ::backtrace_symbols_fd(site.frames + 2, site.depth - 2, STDERR_FILENO);
    }
}

// The engine pointed at the built content as the application sets it up, with the mixer on
// the dummy driver (silence when even that cannot open) and the SDL renderer on a surface.
class PlaySession {
  public:
    PlaySession() : target_(640, 960) {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setResourceRoot(MW_CONTENT_ROOT);
        files.setSearchPaths(
            {app_resources::kSearchPaths.begin(), app_resources::kSearchPaths.end()});
        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
        SoundManager::destroyInstance();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::unique_ptr<eng::AudioBackend> mixer = eng::sdl::SdlMixerAudioBackend::open();
        mixerOpen = mixer != nullptr;
        if (!mixer)
            mixer = std::make_unique<eng::SilentAudioBackend>();
        auto counting = std::make_unique<CountingAudioBackend>(std::move(mixer));
        audio = counting.get();
        eng::AudioEngine::getInstance().setBackend(std::move(counting));
        eng::Random::shared().seed(7);
        eng::VirtualInput::shared() = eng::VirtualInput{};
        for (const char* atlas : app_resources::kSharedAtlases)
            eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
        GameScene::registerAsPlaySceneFactory();
        if (target_.isValid()) {
            backend_ = std::make_unique<eng::sdl::SdlRenderBackend>(target_.getRenderer());
            eng::Director::getInstance().setRenderBackend(backend_.get());
        }
    }
    ~PlaySession() {
        eng::Director& director = eng::Director::getInstance();
        director.reset();
        director.setRenderBackend(nullptr);
        SoundManager::destroyInstance();
        eng::AudioEngine::getInstance().setBackend(nullptr);
    }

    // The stage on screen and started, the finger down on the stick.
    bool start(int stage) {
        scene_ = GameScene::sceneWithGameMode(GameModeNormal, stage, false);
        if (!scene_ || !backend_)
            return false;
        harness.runScene(scene_);
        harness.advanceFrames(1);
        harness.tap({160.0f, 300.0f}, 9);
        harness.advanceFrames(2);
        JoyStickLayer* stick = scene_->getJoyStickLayer();
        world_ = scene_->getGameLayer() ? scene_->getGameLayer()->getGameWorld() : nullptr;
        if (!stick || !world_)
            return false;
        centre_ = stick->getJoystick()->convertToWorldSpace({0.0f, 0.0f});
        radius_ = stick->getJoystick()->getJoystickRadius();
        keepEnemiesFromStriking();
        harness.touchBegan(kFinger, centre_);
        return true;
    }

    // One frame: the finger a little further round the stick (a turn every four seconds, so
    // the player walks loops and every direction), the frame stepped and drawn.
    void frame() {
        angle_ += 2.0f * 3.14159265f / 240.0f;
        keepEnemiesFromStriking();
        harness.touchMoved(kFinger,
                           centre_ + Vec2{std::cos(angle_), std::sin(angle_)} * (radius_ * 0.8f));
    }

    bool playerAlive() const {
        const PlayerSprite* player = world_->getPlayerSprite();
        return player && player->getStatus() != PlayerSprite::StatusDead;
    }
    int enemyCount() const {
        return static_cast<int>(
            world_->getAppearedEnemyObjects().size() + world_->getHideEnemyObjects().size() +
            world_->getSpecialObjects().size() + world_->getFlyingObjects().size());
    }

    eng::TestHarness harness;
    host::FakeHost host;
    CountingAudioBackend* audio = nullptr;
    bool mixerOpen = false;

  private:
    void keepEnemiesFromStriking() {
        for (const auto* list : {&world_->getAppearedEnemyObjects(), &world_->getHideEnemyObjects(),
                                 &world_->getSpecialObjects(), &world_->getFlyingObjects()})
            for (EnemySprite* enemy : *list) enemy->setShouldHarmPlayer(false);
    }

    eng::sdl::OffscreenTarget target_;
    std::unique_ptr<eng::sdl::SdlRenderBackend> backend_;
    GameScene* scene_ = nullptr;
    GameWorldNode* world_ = nullptr;
    Vec2 centre_;
    float radius_ = 0.0f;
    float angle_ = 0.0f;
};

void BM_SteadyPlayAllocations(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    PlaySession session;
    if (!session.start(stage)) {
        state.SkipWithError("the stage did not start (is the content built?)");
        return;
    }
    const std::size_t warmUpStart = nav_bench::allocationCountOnThisThread();
    for (int i = 0; i < kWarmUpFrames; ++i) session.frame();
    const std::size_t warmUpAllocations = nav_bench::allocationCountOnThisThread() - warmUpStart;
    const long long effectsBefore = session.audio->effects;
    std::vector<std::size_t> perFrame;
    perFrame.reserve(kMeasuredFrames);
    const char* trace = std::getenv("MW_ALLOC_TRACE");
    std::vector<AllocationSite> traced;
    if (trace) {
        traced.reserve(4096);
        sites = &traced;
        nav_bench::setAllocationHookOnThisThread(recordSite);
    }
    for (auto _ : state) {
        for (int i = 0; i < kMeasuredFrames; ++i) {
            const std::size_t before = nav_bench::allocationCountOnThisThread();
            session.frame();
            perFrame.push_back(nav_bench::allocationCountOnThisThread() - before);
        }
    }
    nav_bench::setAllocationHookOnThisThread(nullptr);
    if (trace)
        printSites(std::atoi(trace));
    std::size_t total = 0;
    std::size_t allocating = 0;
    for (std::size_t n : perFrame) {
        total += n;
        allocating += n != 0;
    }
    const double frames = static_cast<double>(perFrame.size());
    state.counters["allocs/frame"] = static_cast<double>(total) / frames;
    state.counters["frames_allocating"] = static_cast<double>(allocating);
    state.counters["max_allocs_in_a_frame"] =
        static_cast<double>(*std::max_element(perFrame.begin(), perFrame.end()));
    state.counters["warm_up_allocs/frame"] =
        static_cast<double>(warmUpAllocations) / static_cast<double>(kWarmUpFrames);
    state.counters["effects_played"] = static_cast<double>(session.audio->effects - effectsBefore);
    state.counters["enemies"] = session.enemyCount();
    state.counters["mixer"] = session.mixerOpen ? 1 : 0;
    if (const char* shots = std::getenv("MW_PLAY_SHOTS"))
        session.harness.saveScreenshot(std::string(shots) + "/stage_" + std::to_string(stage) +
                                       ".png");
    if (!session.playerAlive())
        state.SkipWithError("the player died: the minute was not steady play");
}
// Stage 1, and the busiest stage: 29 has the most enemies (29) and objects on its map.
BENCHMARK(BM_SteadyPlayAllocations)
    ->ArgName("stage")
    ->Arg(1)
    ->Arg(29)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
