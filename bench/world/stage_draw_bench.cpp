// One drawn frame of a stage in play (tiles, props, player, darkness mask and the heads-up
// display) from the built content, on the software renderer headless runs use (640 x 960):
// draw calls, vertices and time per frame, the darkness mask's share of that time, and how
// often the floor's tile batch is rebuilt while the camera walks. Each is measured with runs of
// one texture and blend batched (the default) against one call per quad (the former drawing,
// the yardstick), and with unscaled pictures (the mask) blended by the backend itself (the
// default) against SDL's own blit, in one run: stages 1 and 2 and the stage with the most nodes,
// and every stage as drawn by default; and stages 1 and 2 with an item's light on, where the
// mask is stretched.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/TMXLayer.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/RenderContext.h"
#include "engine/store/KeyValueStore.h"
#include "game/actors/MaskSprite.h"
#include "game/app/AppResources.h"
#include "game/play/GameLayer.h"
#include "game/play/GameScene.h"
#include "game/services/SoundManager.h"
#include "game/world/GameWorldNode.h"

using namespace eng;

namespace {

// Hands every call on to the software renderer and counts them.
class CountingBackend : public RenderBackend {
  public:
    explicit CountingBackend(RenderBackend& inner) : inner_(inner) {}
    void setView(const RenderView& view) override { inner_.setView(view); }
    const RenderView& getView() const override { return inner_.getView(); }
    void beginFrame(Color4B clear) override {
        calls = vertices = 0;
        inner_.beginFrame(clear);
    }
    void drawTriangles(const Texture* texture, const Vertex* v, int vertexCount,
                       const std::uint16_t* indices, int indexCount, BlendMode blend) override {
        ++calls;
        vertices += vertexCount;
        inner_.drawTriangles(texture, v, vertexCount, indices, indexCount, blend);
    }
    void endFrame() override { inner_.endFrame(); }
    long long calls = 0;
    long long vertices = 0;

  private:
    RenderBackend& inner_;
};

// After the harness is made: it empties the caches.
void setUpContent() {
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(MW_CONTENT_ROOT);
    files.setSearchPaths({app_resources::kSearchPaths.begin(), app_resources::kSearchPaths.end()});
    KeyValueStore::setInstance(KeyValueStore::inMemory());
    AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    for (const char* atlas : app_resources::kSharedAtlases)
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
}

std::size_t nodesBelow(const Node* node) {
    std::size_t count = 1;
    for (const Node* child : node->getChildren()) count += nodesBelow(child);
    return count;
}

// The stage whose world holds the most nodes.
int busiestStage() {
    static int busiest = 0;
    if (busiest)
        return busiest;
    TestHarness harness;
    setUpContent();
    std::size_t most = 0;
    for (int stage = 1; stage <= 30; ++stage) {
        RefPtr<GameWorldNode> world(GameWorldNode::create(stage));
        const std::size_t nodes = world ? nodesBelow(world.get()) : 0;
        if (nodes > most) {
            most = nodes;
            busiest = stage;
        }
        AutoreleasePool::current().drain();
    }
    return busiest;
}

// In this thread's processor time, which other processes on a busy machine do not stretch.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Drawn just before or just after the darkness mask: hands on what is waiting (the batch and
// the software renderer's queue), so that nothing drawn before the mask is billed to it and
// all it drew is, and notes the time.
class Stopwatch : public Node {
  public:
    static Stopwatch* create() { return createAndInit<Stopwatch>(); }
    void draw(RenderContext& context, const AffineTransform&) override {
        context.flush();
        context.getBackend().endFrame();
        at = threadMilliseconds();
    }
    double at = 0.0;
};

struct FrameTimes {
    double frame = 0.0, mask = 0.0;  // milliseconds per frame
};

FrameTimes timeFrames(Director& director, const Stopwatch& before, const Stopwatch& after,
                      int frames) {
    FrameTimes times;
    const double start = threadMilliseconds();
    for (int i = 0; i < frames; ++i) {
        director.drawScene();
        times.mask += after.at - before.at;
    }
    times.frame = (threadMilliseconds() - start) / frames;
    times.mask /= frames;
    return times;
}

// An item's light as the game lights it (2.5 times the range), at its full size and held.
constexpr float kItemLightScale = 2.5f;

void stageFrame(benchmark::State& state, int stage, bool batching, bool ownBlending,
                bool itemLight) {
    TestHarness harness;
    setUpContent();
    Random::shared().seed(7);
    GameScene* scene = GameScene::createWithGameMode(GameModeNormal, stage, false);
    if (!scene) {
        state.SkipWithError("the stage did not load");
        return;
    }
    harness.runScene(scene);
    harness.advanceFrames(1);
    harness.tap({160.0f, 300.0f}, 9);  // tap to start
    harness.advanceFrames(30);
    GameWorldNode* world = scene->getGameLayer()->getGameWorld();
    if (itemLight) {
        world->getMaskSprite()->activeItem(MaskSprite::getDefaultRange() * kItemLightScale,
                                           3600.0f);
        harness.advanceFrames(40);  // grown in half a second
    }

    sdl::OffscreenTarget target(640, 960);
    sdl::SdlRenderBackend software(target.getRenderer(), target.getSurface());
    software.setOwnBlending(ownBlending);
    software.setPlacement(sdl::makeRenderView(640, 960, sdl::ViewPolicy{}));
    CountingBackend backend(software);
    Director& director = Director::getInstance();
    director.setRenderBackend(&backend);
    RenderContext::setBatching(batching);
    for (auto _ : state) director.drawScene();
    state.counters["draw_calls"] = static_cast<double>(backend.calls);
    state.counters["vertices"] = static_cast<double>(backend.vertices);

    // The mask's share, timed in the frame itself between two stopwatches drawn just before
    // and just after it; and, as a cross-check, the frame against the same frame without the
    // mask. The quickest of several alternating rounds each, so that a busy machine does not
    // tilt the ratio.
    auto* beforeMask = Stopwatch::create();
    auto* afterMask = Stopwatch::create();
    world->addChild(beforeMask, GameWorldNode::kDepthMask - 1);
    world->addChild(afterMask, GameWorldNode::kDepthMask);  // after the mask, which came first
    constexpr int kRounds = 20, kFrames = 60;
    FrameTimes full{1e9, 1e9};
    double unmasked = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const FrameTimes times = timeFrames(director, *beforeMask, *afterMask, kFrames);
        full.frame = std::min(full.frame, times.frame);
        full.mask = std::min(full.mask, times.mask);
        world->getMaskSprite()->setVisible(false);
        unmasked = std::min(unmasked, timeFrames(director, *beforeMask, *afterMask, kFrames).frame);
        world->getMaskSprite()->setVisible(true);
    }
    world->removeChild(beforeMask);
    world->removeChild(afterMask);
    state.counters["frame_ms"] = full.frame;
    state.counters["mask_ms"] = full.mask;
    state.counters["mask_share_pct"] = 100.0 * full.mask / full.frame;
    state.counters["frame_less_unmasked_pct"] = 100.0 * (full.frame - unmasked) / full.frame;

    // The floor's batch while the camera drifts a point a frame, as when walking.
    TMXLayer* floor = world->getTileMap()->getLayer("floor");
    const std::size_t before = floor ? floor->getBatchRebuilds() : 0;
    const Vec2 start = world->getPosition();
    constexpr int kWalk = 120;
    for (int i = 1; i <= kWalk; ++i) {
        world->setPosition(start + Vec2(static_cast<float>(i), 0.5f * static_cast<float>(i)));
        director.drawScene();
    }
    world->setPosition(start);
    state.counters["tile_rebuilds_per_120_frames"] =
        floor ? static_cast<double>(floor->getBatchRebuilds() - before) : 0.0;
    state.counters["stage"] = stage;

    RenderContext::setBatching(true);
    director.setRenderBackend(nullptr);
    director.reset();
    SoundManager::destroyInstance();
}
void BM_StageFrame(benchmark::State& state) {
    stageFrame(state, state.range(0) ? static_cast<int>(state.range(0)) : busiestStage(),
               state.range(1) != 0, state.range(2) != 0, false);
}

// The same with an item's light on: the mask stretched to two and a half times its size.
void BM_StageFrameItemLight(benchmark::State& state) {
    stageFrame(state, static_cast<int>(state.range(0)), true, true, true);
}

BENCHMARK(BM_StageFrame)
    ->ArgNames({"stage", "batching", "own_blend"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Args({2, 1, 1})
    ->Args({0, 0, 0})  // the busiest stage
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Apply([](benchmark::internal::Benchmark* every) {
        // The mask's share on every other stage, drawn as a player sees it.
        for (int stage = 3; stage <= 30; ++stage) every->Args({stage, 1, 1});
    })
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StageFrameItemLight)
    ->ArgNames({"stage"})
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
