// The mouth's swallow test, run once a frame per mouth: the bit mask with the mouth's cached
// placement against a per-pixel reference over the same mask picture (the engine's generic
// parent-to-node transform and the picture's own alpha bytes). Both answer every point of a
// grid over and around the mouth; the setup refuses to run when they disagree anywhere.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/nav/AllocationCounter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/actors/MouthSprite.h"
#include "game/collision/CollisionData.h"
#include "game/collision/CollisionManager.h"

namespace {

using eng::Vec2;

// The open mask's picture, per pixel as decoded (top row first), and the same question asked
// the plain way.
class PerPixelMouth {
  public:
    explicit PerPixelMouth(const char* file) {
        auto bytes = eng::FileUtils::getInstance().getDataFromFile(file);
        if (bytes)
            image_ = eng::decodeImage(bytes->data(), bytes->size(), file);
    }
    bool loaded() const { return image_.has_value(); }

    bool covers(const MouthSprite& mouth, Vec2 pointInParent) const {
        const Vec2 local = mouth.getParentToNodeTransform().apply(pointInParent);
        const int x = static_cast<int>(local.x * 0.5f);
        const int y = static_cast<int>(local.y * 0.5f);
        if (x < 0 || y < 0 || x >= image_->width || y >= image_->height)
            return false;
        return image_->pixel(x, image_->height - 1 - y)[3] > CollisionData::kTransparentAlpha;
    }

  private:
    std::optional<eng::Image> image_;
};

struct Scene {
    eng::TestHarness harness;
    eng::Node* parent = nullptr;
    MouthSprite* mouth = nullptr;
    std::optional<PerPixelMouth> reference;
    std::vector<Vec2> grid;
};

Scene& scene() {
    static Scene* s = [] {
        // The harness starts the engine afresh, caches included; the content comes after.
        auto* built = new Scene();
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoot(MW_CONTENT_ROOT);
        files.setSearchPaths({"images"});
        if (!eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
                "main_gameimage_1.plist")) {
            std::fprintf(stderr, "content not built under %s\n", MW_CONTENT_ROOT);
            std::exit(1);
        }
        built->reference.emplace("main_mouth_3 copy.png");
        eng::Scene* running = eng::Scene::create();
        built->parent = eng::Node::create();
        running->addChild(built->parent);
        built->harness.runScene(running);
        built->mouth = MouthSprite::create();
        // As the world places a mouth: anchored half a picture down at a cell's corner.
        built->mouth->setAnchorPoint({0, 0.5f});
        built->mouth->setPosition(64, 96);
        built->parent->addChild(built->mouth);
        // Wait for the open mask, as the world only tests an open mouth.
        while (built->mouth->getStatus() != MouthSprite::StatusOpen)
            built->harness.advanceFrames(1);
        const eng::Rect box = built->mouth->getBoundingBox();
        for (float y = box.getMinY() - 8; y <= box.getMaxY() + 8; y += 0.75f)
            for (float x = box.getMinX() - 8; x <= box.getMaxX() + 8; x += 0.75f)
                built->grid.push_back({x, y});
        int hits = 0;
        for (Vec2 p : built->grid) {
            const bool fast = built->mouth->maskCoversPoint(p);
            if (!built->reference->loaded() || fast != built->reference->covers(*built->mouth, p)) {
                std::fprintf(stderr, "answers differ at (%g, %g)\n", p.x, p.y);
                std::exit(1);
            }
            hits += fast ? 1 : 0;
        }
        if (hits == 0) {
            std::fprintf(stderr, "the mask covers no point of the grid\n");
            std::exit(1);
        }
        eng::AutoreleasePool::current().drain();
        return built;
    }();
    return *s;
}

template <class Query>
void runGrid(benchmark::State& state, Query query) {
    Scene& s = scene();
    const std::size_t allocationsBefore = nav_bench::allocationCount();
    std::size_t hits = 0;
    for (auto _ : state) {
        for (Vec2 p : s.grid) hits += query(s, p) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    const double queries = static_cast<double>(state.iterations() * s.grid.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(queries));
    state.counters["allocs/query"] = benchmark::Counter(
        static_cast<double>(nav_bench::allocationCount() - allocationsBefore) / queries);
    state.counters["points"] = static_cast<double>(s.grid.size());
}

void BM_MouthMask(benchmark::State& state) {
    runGrid(state, [](const Scene& s, Vec2 p) { return s.mouth->maskCoversPoint(p); });
}
BENCHMARK(BM_MouthMask);

void BM_MouthPerPixelReference(benchmark::State& state) {
    runGrid(state, [](const Scene& s, Vec2 p) { return s.reference->covers(*s.mouth, p); });
}
BENCHMARK(BM_MouthPerPixelReference);

}  // namespace
