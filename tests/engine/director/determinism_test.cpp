#include <gtest/gtest.h>

#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"

using namespace eng;

namespace {

// A busy little scene: seeded sprites with actions that spawn, tint, remove themselves and
// their parents, a menu that replaces the scene through a fade, and touches.
std::uint64_t runScript() {
    TestHarness harness;
    Random::shared().seed(1234);
    Texture* texture = TestHarness::makeTexture(32, 32, Color4B::WHITE);
    Scene* scene = Scene::create();
    Node* field = Node::create();
    scene->addChild(field, 1);
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(Random::shared().nextFloat(0, 320), Random::shared().nextFloat(0, 480));
        s->setRotation(Random::shared().nextFloat(0, 360));
        field->addChild(s, Random::shared().nextInt(-2, 2));
        const float d = Random::shared().nextFloat(0.1f, 1.0f);
        s->runAction(Sequence::create(
            Spawn::create(EaseSineOut::create(MoveBy::create(d, {20, -10})),
                          TintTo::create(d, 255, 0, 0), nullptr),
            CallFuncN::create([texture](Node* self) {
                Sprite* child = Sprite::createWithTexture(texture);
                child->setScale(-0.5f, 0.5f);
                self->addChild(child);
                child->runAction(RepeatForever::create(RotateBy::create(0.3f, 90)));
            }),
            DelayTime::create(d), FadeOut::create(0.2f),
            i % 3 == 0 ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                       : CallFunc::create([] {}),
            nullptr));
    }
    RefPtr<Scene> next = Scene::create();  // kept by the button until it is needed
    next->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    auto* item = MenuItemSprite::create(
        Sprite::createWithTexture(texture), Sprite::createWithTexture(texture), [next](Ref*) {
            Director::getInstance().replaceScene(TransitionFade::create(0.5f, next.get()));
        });
    scene->addChild(Menu::create(item, nullptr), 5);
    harness.runScene(scene);
    harness.advanceSeconds(1.0f);
    harness.drag({10, 10}, {200, 300}, 10, 1);
    harness.tap({160, 240});
    harness.advanceSeconds(1.5f);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next.get()) << "the tap changed scenes";
    EXPECT_EQ(harness.backend().getDraws().size(), 1u);
    return harness.backend().getRunHash();
}

}  // namespace

TEST(Determinism, TheSameScriptDrawsTheSameFramesEveryRun) {
    const std::uint64_t first = runScript();
    EXPECT_EQ(first, runScript());
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST(Determinism, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    // Run under the debug preset: ASan reports any object released twice or used after the
    // pool let it go.
    TestHarness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    RefPtr<Node> kept;
    Node* loose = nullptr;
    scene->runAction(CallFunc::create([&] {
        loose = Node::create();
        kept = Node::create();
        loose->setTag(5);                       // usable for the rest of the frame
        scene->addChild(Node::create(), 0, 9);  // owned by the scene from now on
    }));
    harness.advanceFrames(1);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    ASSERT_NE(scene->getChildByTag(9), nullptr);
    EXPECT_EQ(scene->getChildByTag(9)->getReferenceCount(), 1);
    scene->removeChildByTag(9);
    harness.advanceFrames(1);
}
