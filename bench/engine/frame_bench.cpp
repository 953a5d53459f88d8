// Cost of one engine frame with many nodes: drawing a scene of sprites, stepping many
// running action sequences, and the heap allocations of a whole frame. A stage holds a few
// hundred nodes; these go well past that.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/nav/AllocationCounter.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Counts triangles and keeps nothing, so the measurement is the scene graph's own work.
class CountingBackend : public RenderBackend {
  public:
    void setView(const RenderView& view) override { view_ = view; }
    const RenderView& getView() const override { return view_; }
    void beginFrame(Color4B) override {}
    void drawTriangles(const Texture*, const Vertex*, int, const std::uint16_t*, int indexCount,
                       BlendMode) override {
        triangles += indexCount / 3;
    }
    void endFrame() override {}
    long long triangles = 0;

  private:
    RenderView view_;
};

Scene* buildSpriteScene(int count, Texture* texture) {
    Scene* scene = Scene::create();
    Node* layer = Node::create();
    scene->addChild(layer);
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>(i % 320), static_cast<float>((i * 7) % 480));
        s->setRotation(static_cast<float>(i % 360));
        layer->addChild(s, i % 5);
    }
    return scene;
}

void BM_DrawSprites(benchmark::State& state) {
    TestHarness harness;
    CountingBackend backend;
    Director& director = Director::getInstance();
    Texture* texture = TestHarness::makeTexture(32, 32, Color4B::WHITE);
    harness.runScene(buildSpriteScene(static_cast<int>(state.range(0)), texture));
    director.setRenderBackend(&backend);
    for (auto _ : state) director.drawScene();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(backend.triangles);
    director.setRenderBackend(nullptr);
}
BENCHMARK(BM_DrawSprites)->Arg(200)->Arg(2000);

void BM_StepActions(benchmark::State& state) {
    TestHarness harness;
    Director& director = Director::getInstance();
    director.setRenderBackend(nullptr);
    Scene* scene = Scene::create();
    for (int i = 0; i < state.range(0); ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f, {10, 0}), DelayTime::create(0.1f), CallFunc::create([] {}),
            EaseSineInOut::create(ScaleTo::create(0.3f, 2.0f)), nullptr)));
    }
    harness.runScene(scene);
    for (auto _ : state) director.mainLoop(TestHarness::kFrameTime);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepActions)->Arg(200)->Arg(2000);

}  // namespace

namespace {

// A stage-like tree: layers of sprites, every sprite with a component of its own, all
// stepped and drawn each frame.
Scene* buildComponentScene(Texture* texture) {
    Scene* scene = Scene::create();
    for (int l = 0; l < 8; ++l) {
        Node* layer = Node::create();
        scene->addChild(layer, l);
        for (int i = 0; i < 40; ++i) {
            Sprite* s = Sprite::createWithTexture(texture);
            s->setPosition(static_cast<float>((i * 13) % 320), static_cast<float>((i * 29) % 480));
            Component* c = Component::create();
            c->setName("step");
            s->addComponent(c);
            if (i % 4 == 0)
                s->addChild(Sprite::createWithTexture(texture), i % 3 - 1);
            layer->addChild(s, i % 5 - 2);
        }
    }
    return scene;
}

// The former traversal, for comparison: every node with children or components walked over
// a vector copied for it alone.
void copyingWalk(Node* node) {
    std::vector<RefPtr<Node>> children(node->getChildren().begin(), node->getChildren().end());
    if (node->getComponent("step")) {
        std::vector<RefPtr<Component>> components{RefPtr<Component>(node->getComponent("step"))};
        benchmark::DoNotOptimize(components.data());
    }
    for (const RefPtr<Node>& child : children) copyingWalk(child.get());
}

// Heap allocations of one frame (step and draw) on the main thread, after warm-up.
void BM_FrameAllocations(benchmark::State& state) {
    const bool former = state.range(0) != 0;
    TestHarness harness;
    CountingBackend backend;
    Director& director = Director::getInstance();
    Texture* texture = TestHarness::makeTexture(32, 32, Color4B::WHITE);
    Scene* scene = buildComponentScene(texture);
    harness.runScene(scene);
    director.setRenderBackend(&backend);
    for (int i = 0; i < 10; ++i) director.mainLoop(TestHarness::kFrameTime);
    const std::size_t before = nav_bench::allocationCountOnThisThread();
    for (auto _ : state) {
        director.mainLoop(TestHarness::kFrameTime);
        if (former) {
            copyingWalk(scene);  // the step's copies
            copyingWalk(scene);  // the draw's copies
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(nav_bench::allocationCountOnThisThread() - before) /
        static_cast<double>(state.iterations());
    director.setRenderBackend(nullptr);
}
BENCHMARK(BM_FrameAllocations)->ArgName("former_copies")->Arg(1)->Arg(0)->Iterations(3600);

}  // namespace
