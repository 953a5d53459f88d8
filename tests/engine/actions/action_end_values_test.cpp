// What the interval actions leave behind: by-moves add up with whatever else moves the node,
// and every action writes its exact end value in the step that finishes it.

#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"

using namespace eng;

// Each test gets its own harness and an otherwise empty scene, which is already running when the
// body starts. Nodes must be in that scene before their actions advance, so addNode both creates a
// node and attaches it.
class ActionEndValues : public ::testing::Test {
  protected:
    TestHarness harness;
    Scene* scene = nullptr;

    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
    }
    Node* addNode(Vec2 position = Vec2::ZERO) {
        Node* node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }
};

// The harness steps at 60 frames a second, so 30 frames are half a second. By then the spawned
// node has half of each part, (50, 25). The other node, started at (10, 10), has half of its long
// move and the whole of its short one: x = 10 + 50 = 60, y = 10 - 40 = -30.
TEST_F(ActionEndValues, ByMovesRunningTogetherAddUp) {
    Node* spawned = addNode();
    spawned->runAction(
        Spawn::create(MoveBy::create(1.0f, {100, 0}), MoveBy::create(1.0f, {0, 50}), nullptr));
    Node* twoActions = addNode({10, 10});
    twoActions->runAction(MoveBy::create(1.0f, {100, 0}));
    twoActions->runAction(MoveBy::create(0.5f, {0, -40}));
    harness.advanceFrames(30);
    EXPECT_NEAR(spawned->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(spawned->getPositionY(), 25.0f, 1e-3f);
    EXPECT_NEAR(twoActions->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(twoActions->getPositionY(), -30.0f, 1e-3f);
    // The second half must add to x alone for the second node: its short move is over, so y stays
    // at -30 while x goes on to 10 + 100 = 110.
    harness.advanceFrames(30);
    EXPECT_NEAR(spawned->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(spawned->getPositionY(), 50.0f, 1e-3f);
    EXPECT_NEAR(twoActions->getPositionX(), 110.0f, 1e-3f);
    EXPECT_NEAR(twoActions->getPositionY(), -30.0f, 1e-3f);
}

TEST_F(ActionEndValues, AByMoveKeepsWhatOthersMovedTheNodeMeanwhile) {
    // A steering agent or a scripted push moves the node every frame while the move runs.
    Node* node = addNode({0, 0});
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // The move has no y part, so a move that wrote start plus progress as an absolute position
    // would put y back to 0 in each frame. Adding only its own share lets the 60 pushes of 1
    // survive next to the 60 units of x.
    node->schedule([node](float) { node->setPositionY(node->getPositionY() + 1.0f); }, "push");
    harness.advanceFrames(60);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);
    // Once the move is over, nothing of it is left to undo the pushes.
    harness.advanceFrames(10);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 70.0f, 1e-3f);
}

TEST_F(ActionEndValues, AByMoveInsideARepeatMovesOnFromWhereTheLastRoundEnded) {
    Node* node = addNode({5, 0});
    // Four rounds of 0.25 s fill the 60 frames. Each round takes its start from the node's current
    // position: x goes 5, 15, 25, 35, 45 and y goes 0, 2, 4, 6, 8. Reusing the first start would
    // leave the node at (15, 2).
    node->runAction(Repeat::create(MoveBy::create(0.25f, {10, 2}), 4));
    harness.advanceFrames(60);
    EXPECT_NEAR(node->getPositionX(), 45.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 8.0f, 1e-3f);
}

TEST_F(ActionEndValues, EveryIntervalActionEndsExactlyOnItsValue) {
    // Start and end values chosen so that start + (end - start) * 1 rounds off the end.
    struct Case {
        const char* name;
        std::function<void(Node*)> prepare;
        // A factory rather than a finished action, so that an action is built when its case runs
        // and doesn't wait through the frames of the cases before it.
        std::function<ActionInterval*()> make;
        std::function<void(Node*)> check;
    };
    const Case cases[] = {
        {"move to far from the origin",
         [](Node* n) {
             // Floats near 12345.6 are about 0.001 apart, so 0.1f - 12345.6f is rounded to that
             // grid, and adding the start back can't give 0.1f. The exact comparison below passes
             // only if the end value itself is written.
             n->setPosition({12345.6f, -2000.7f});
         },
         [] {
             return MoveTo::create(0.5f, {0.1f, 1000.3f});
         },
         [](Node* n) {
             EXPECT_EQ(n->getPositionX(), 0.1f);
             EXPECT_EQ(n->getPositionY(), 1000.3f);
         }},
        {"move to inside an ease",
         [](Node* n) {
             n->setPosition({98765.4f, 3.3f});
         },
         [] {
             return EaseSineOut::create(MoveTo::create(0.5f, {1000.3f, 0.7f}));
         },
         [](Node* n) {
             EXPECT_EQ(n->getPositionX(), 1000.3f);
             EXPECT_EQ(n->getPositionY(), 0.7f);
         }},
        {"move by",
         [](Node* n) {
             n->setPosition({3.3f, 12345.6f});
         },
         [] {
             return MoveBy::create(0.5f, {-3.2f, 0.1f});
         },
         [](Node* n) {
             // A by-action has no stored end value, so the expectation is the start plus the whole
             // delta, added once in float. Adding up 30 rounded shares could end a few bits away
             // from this.
             EXPECT_EQ(n->getPositionX(), 3.3f + -3.2f);
             EXPECT_EQ(n->getPositionY(), 12345.6f + 0.1f);
         }},
        {"scale to", [](Node* n) { n->setScale(3.3f, 1000.3f); },
         [] { return ScaleTo::create(0.5f, 0.7f, 1.1f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.7f);
             EXPECT_EQ(n->getScaleY(), 1.1f);
         }},
        {"scale by", [](Node* n) { n->setScale(3.3f); },
         [] { return ScaleBy::create(0.5f, 0.7f / 3.3f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 3.3f * (0.7f / 3.3f)); }},
        {"rotate to the short way round", [](Node* n) { n->setRotation(350.0f); },
         [] { return RotateTo::create(0.5f, 10.0f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.0f); }},
        {"rotate to far round", [](Node* n) { n->setRotation(12345.6f); },
         [] { return RotateTo::create(0.5f, -2000.7f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), -2000.7f); }},
        {"rotate by", [](Node* n) { n->setRotation(1000.3f); },
         [] { return RotateBy::create(0.5f, 0.1f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 1000.3f + 0.1f); }},
        {"fade to", [](Node* n) { n->setOpacity(3); }, [] { return FadeTo::create(0.5f, 254); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 254); }},
        {"tint to",
         [](Node* n) {
             n->setColor({1, 2, 3});
         },
         [] { return TintTo::create(0.5f, 254, 127, 0); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(254, 127, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        c.prepare(node);
        node->runAction(c.make());
        // The makers above all use 0.5 s, which is exactly 30 frames. No spare frame is added, so
        // the values are read straight after the finishing step and no later step could have
        // corrected them.
        harness.advanceFrames(30);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "finished in its last frame";
        c.check(node);
    }
}
