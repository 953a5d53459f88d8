// One drawn frame of a stage's world (tiles, props, player, darkness mask) from the built
// content: the backend calls it takes and their cost, with runs of one texture and blend
// batched against one call per quad (the default drawing, as the yardstick).

#include <benchmark/benchmark.h>

#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/RenderContext.h"
#include "engine/scene/Scene.h"
#include "game/world/GameWorldNode.h"

using namespace eng;

namespace {

// Counts what reaches the backend and keeps nothing.
class CallCountingBackend : public RenderBackend {
  public:
    void setView(const RenderView& view) override { view_ = view; }
    const RenderView& getView() const override { return view_; }
    void beginFrame(Color4B) override { calls = vertices = 0; }
    void drawTriangles(const Texture*, const Vertex*, int vertexCount, const std::uint16_t*, int,
                       BlendMode) override {
        ++calls;
        vertices += vertexCount;
    }
    void endFrame() override {}
    long long calls = 0;
    long long vertices = 0;

  private:
    RenderView view_;
};

void BM_StageDraw(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    const bool batching = state.range(1) != 0;
    TestHarness harness;
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(MW_CONTENT_ROOT);
    files.setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    for (const char* atlas : {"main_gameimage_1.plist", "main_gameimage_2.plist",
                              "main_gameimage_3.plist", "main_gameimage_5.plist"})
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    GameWorldNode* world = GameWorldNode::create(stage);
    if (!world) {
        state.SkipWithError("the stage did not load");
        return;
    }
    Scene* scene = Scene::create();
    scene->addChild(world);
    harness.runScene(scene);
    CallCountingBackend backend;
    Director& director = Director::getInstance();
    director.setRenderBackend(&backend);
    RenderContext::setBatching(batching);
    for (auto _ : state) director.drawScene();
    RenderContext::setBatching(true);
    state.counters["draw_calls"] = static_cast<double>(backend.calls);
    state.counters["vertices"] = static_cast<double>(backend.vertices);
    director.setRenderBackend(nullptr);
}
BENCHMARK(BM_StageDraw)
    ->ArgNames({"stage", "batching"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
