// Cost of one engine frame with many nodes: drawing a scene of sprites, and stepping many
// running action sequences. A stage holds a few hundred nodes; these go well past that.

#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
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
