/*
 * Checks how a tree of nodes behaves over time: child order, lookup, ownership, enter and exit
 * hooks, changes made during a walk, pausing, cleanup and components. Several tests build a tree
 * from nodes that write "name.hook" lines into a shared log, run it through the harness and
 * compare the log with the expected sequence. Running a scene enters it and also draws a first
 * frame, so draw entries are present before any explicit frame step. Newly created objects are
 * held by a pool that lets go when a frame passes, so whatever must outlive that needs a parent or
 * a RefPtr.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Records lifecycle hooks into a shared log.
class HookNode : public Node {
  public:
    // The log is attached only after creation, so a hook that ran during initialisation would be
    // dropped silently by note().
    static HookNode* create(std::string name, std::vector<std::string>* log) {
        auto* n = createAndInit<HookNode>();
        n->setName(std::move(name));
        n->log_ = log;
        return n;
    }
    // The note comes before the base call, which enters the children, so a parent is logged ahead
    // of its subtree. The optional hook runs last, when this node's own children have been
    // entered.
    void onEnter() override {
        note("enter");
        Node::onEnter();
        if (onEnterHook)
            onEnterHook(this);
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    // Records without calling the base. Children are still drawn, because the walk over the tree
    // visits them separately from this method.
    void draw(RenderContext&, const AffineTransform&) override {
        note("draw");
        if (onDrawHook)
            onDrawHook(this);
    }
    // Optional callbacks that receive the node itself, letting a test change the tree in the
    // middle of a walk.
    std::function<void(HookNode*)> onEnterHook;
    std::function<void(HookNode*)> onDrawHook;

  private:
    void note(const char* what) {
        if (log_)
            log_->push_back(getName() + "." + what);
    }
    // Not owned. The vector must outlive the node, since exit and cleanup hooks still write to it
    // during teardown.
    std::vector<std::string>* log_ = nullptr;
};

// Returns the tags in the order the parent stores its children, so a sort order can be compared as
// a plain list.
std::vector<int> childTags(const Node* node) {
    std::vector<int> tags;
    for (const Node* c : node->getChildren()) tags.push_back(c->getTag());
    return tags;
}

}  // namespace

class NodeTree : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order of declaration, so this must stay above the harness.
    std::vector<std::string> log;  // outlives the harness, whose reset still runs exit hooks
    TestHarness harness;
};

TEST_F(NodeTree, ChildrenSortByZOrderAndTiesKeepArrivalOrder) {
    Node* parent = Node::create();
    // The tens digit of a tag marks the starting z-order group and the units digit the order of
    // arrival within it.
    parent->addChild(Node::create(), 1, 10);
    parent->addChild(Node::create(), 0, 20);
    parent->addChild(Node::create(), 1, 11);
    parent->addChild(Node::create(), -1, 30);
    parent->addChild(Node::create(), 0, 21);
    EXPECT_EQ(childTags(parent), (std::vector<int>{30, 20, 21, 10, 11}));

    // A reordered child arrives anew: it goes behind the others of its new z-order.
    parent->getChildByTag(20)->setLocalZOrder(1);
    EXPECT_EQ(childTags(parent), (std::vector<int>{30, 21, 10, 11, 20}));
    // Unlike setLocalZOrder, reorderChild counts as a new arrival even when the z-order stays 1,
    // so tag 10 moves to the end.
    parent->reorderChild(parent->getChildByTag(10), 1);
    EXPECT_EQ(childTags(parent), (std::vector<int>{30, 21, 11, 20, 10}));
    // Setting the z-order it already has is no change at all.
    parent->getChildByTag(11)->setLocalZOrder(1);
    EXPECT_EQ(childTags(parent), (std::vector<int>{30, 21, 11, 20, 10}));
}

TEST_F(NodeTree, LookupAndRemovalByTagAndName) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(a->getParent(), parent);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // The pointer is still usable after removal because no frame has passed and the pool still
    // holds the node.
    EXPECT_EQ(a->getParent(), nullptr);
    parent->removeChildByTag(7);  // absent: nothing happens
    parent->removeChildByName("bee");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTree, ParentOwnsChildrenThroughTheReferenceCount) {
    // RefPtr keeps both nodes alive through the frame step below, after which each count shows
    // only the owners this test knows about.
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    harness.advanceFrames(1);  // the pool lets go of both
    EXPECT_EQ(child->getReferenceCount(), 1);
    parent->addChild(child.get());
    // One reference is held by the RefPtr and one by the parent.
    EXPECT_EQ(child->getReferenceCount(), 2);
    child->removeFromParent();
    EXPECT_EQ(child->getReferenceCount(), 1);
    parent->addChild(child.get());
    parent.reset();  // destroying the parent releases and orphans the child
    EXPECT_EQ(child->getReferenceCount(), 1);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTree, LifecycleHooksRunInTreeOrder) {
    Scene* scene = Scene::create();
    HookNode* a = HookNode::create("a", &log);
    a->addChild(HookNode::create("a1", &log));
    scene->addChild(a);
    harness.runScene(scene);
    EXPECT_TRUE(a->isRunning());
    // Each phase covers the whole tree before the next begins: all enters, then all finishes, then
    // the first frame's draws, parent before child throughout.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a1.enter", "a.finish", "a1.finish",
                                             "a.draw", "a1.draw"}));
    log.clear();

    // Added to a running parent: entered at once.
    HookNode* b = HookNode::create("b", &log);
    scene->addChild(b);
    // There is no draw entry because no frame has run since the child was added.
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter", "b.finish"}));
    log.clear();

    a->removeFromParentAndCleanup(true);
    // Passing true adds the cleanup phase, which comes after the whole subtree has exited.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a1.exitStart", "a.exit", "a1.exit",
                                             "a.cleanup", "a1.cleanup"}));
}

TEST_F(NodeTree, ChildAddedByASiblingsOnEnterIsEnteredOnce) {
    Scene* scene = Scene::create();
    HookNode* first = HookNode::create("first", &log);
    // Held by a RefPtr so that it can still be inspected after the hook removes it from the scene.
    RefPtr<HookNode> second = HookNode::create("second", &log);
    // Runs while the scene is still entering its children, so the list changes under the walk. The
    // late child could be reached both by addChild and by the walk, hence the exact count of one.
    first->onEnterHook = [&](HookNode*) {
        scene->addChild(HookNode::create("late", &log));
        scene->removeChild(second.get());  // not yet entered: must not be entered now
    };
    scene->addChild(first);
    scene->addChild(second.get());
    harness.runScene(scene);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late.enter"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second.enter"), 0);
    EXPECT_FALSE(second->isRunning());
}

TEST(NodeTreeWalk, ChangingChildrenDuringVisitIsSafeAndDeferredToTheNextFrame) {
    // Run twice: the outcome must be identical.
    auto run = [&] {
        // Declared before the harness for the same reason as in the fixture: the nodes write here
        // while the harness shuts down.
        std::vector<std::string> log;
        TestHarness h;
        Scene* scene = Scene::create();
        HookNode* killer = HookNode::create("killer", &log);
        HookNode* victim = HookNode::create("victim", &log);
        // The killer has the lower z-order, so this fires in the first frame before the victim's
        // turn to draw.
        killer->onDrawHook = [&, scene, victim](HookNode* self) {
            if (victim->getParent()) {
                scene->removeChild(victim);
                scene->addChild(HookNode::create("newcomer", &log), 5);
            }
            // Makes the hook fire once, as the victim may be gone by the next frame. It must stay
            // the last statement, because clearing the function destroys the captures it runs
            // with.
            self->onDrawHook = nullptr;
        };
        scene->addChild(killer, 0);
        scene->addChild(victim, 1);
        h.runScene(scene);
        // The second frame is the one in which the newcomer is drawn, giving it a count of exactly
        // one.
        h.advanceFrames(1);
        return log;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // The victim was removed before its turn; the newcomer is drawn from the next frame on.
    EXPECT_EQ(std::count(first.begin(), first.end(), "victim.draw"), 0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "newcomer.draw"), 1);
}

TEST_F(NodeTree, PauseHaltsActionsAndTimersOfThatNodeOnly) {
    Scene* scene = Scene::create();
    Node* paused = Node::create();
    Node* child = Node::create();
    paused->addChild(child);
    scene->addChild(paused);
    harness.runScene(scene);
    int pausedTicks = 0, childTicks = 0;
    paused->schedule([&](float) { ++pausedTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    paused->runAction(MoveBy::create(1.0f, {60, 0}));
    paused->pause();
    harness.advanceFrames(30);
    EXPECT_EQ(pausedTicks, 0);
    // Pausing does not spread to children: the child ticks once in each of the 30 frames while its
    // parent stands still.
    EXPECT_EQ(childTicks, 30);
    EXPECT_EQ(paused->getPositionX(), 0);
    paused->resume();
    harness.advanceFrames(30);
    EXPECT_EQ(pausedTicks, 30);
    // Thirty frames are half a second at 60 per second, so a move of 60 over one second has
    // covered 30. The time spent paused does not count.
    EXPECT_NEAR(paused->getPositionX(), 30, 1e-3f);
}

TEST_F(NodeTree, CleanupStopsActionsAndTimersOfTheWholeSubtree) {
    Scene* scene = Scene::create();
    // Keeps the removed subtree alive so that the child can be queried afterwards.
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent.get());
    harness.runScene(scene);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    // Proves that the timer is really gone and not merely reported as unscheduled.
    harness.advanceFrames(5);
    EXPECT_EQ(ticks, 0);
}

namespace {
class CountingComponent : public Component {
  public:
    static CountingComponent* create(const std::string& name) {
        auto* c = createAndInit<CountingComponent>();
        c->setName(name);
        return c;
    }
    // Counts the updates its owner passes on, one per frame while the owner runs unpaused.
    void update(float) override { ++updates; }
    int updates = 0;
};
}  // namespace

TEST_F(NodeTree, ComponentsAreNamedAndUpdateWithTheirOwner) {
    Scene* scene = Scene::create();
    Node* owner = Node::create();
    scene->addChild(owner);
    harness.runScene(scene);
    CountingComponent* hp = CountingComponent::create("hp");
    EXPECT_TRUE(owner->addComponent(hp));
    // A second component with a name already in use is refused, and the first one stays in place.
    EXPECT_FALSE(owner->addComponent(CountingComponent::create("hp")));
    EXPECT_EQ(owner->getComponent("hp"), hp);
    EXPECT_EQ(hp->getOwner(), owner);
    harness.advanceFrames(3);
    EXPECT_EQ(hp->updates, 3);
    owner->pause();
    harness.advanceFrames(3);
    // Pausing the owner also halts its components, so three more frames leave the count at 3.
    EXPECT_EQ(hp->updates, 3);
    owner->resume();
    EXPECT_TRUE(owner->removeComponent("hp"));
    EXPECT_EQ(owner->getComponent("hp"), nullptr);
}

TEST_F(NodeTree, UserObjectIsRetained) {
    RefPtr<Node> data = Node::create();
    harness.advanceFrames(1);
    // Taken after the pool has let go, so that the only later change is the reference added by
    // setUserObject.
    const int before = data->getReferenceCount();
    Node* node = Node::create();
    node->setUserObject(data.get());
    EXPECT_EQ(data->getReferenceCount(), before + 1);
    int marker = 5;
    // User data is a bare pointer to a local variable, handed back as given, with no reference
    // count involved.
    node->setUserData(&marker);
    EXPECT_EQ(node->getUserData(), &marker);
}

TEST_F(NodeTree, APauseMadeBeforeEnteringHoldsUntilResumed) {
    Scene* scene = Scene::create();
    Node* world = Node::create();
    int ticks = 0;
    world->schedule([&](float) { ++ticks; }, "tick");
    world->runAction(MoveBy::create(0.5f, {30, 0}));
    world->pause();  // built paused: nothing in it runs until play starts
    scene->addChild(world);
    harness.runScene(scene);
    harness.advanceFrames(10);
    // Running and paused are separate states: the node has entered the scene, yet its timers and
    // actions stand still.
    EXPECT_TRUE(world->isRunning());
    EXPECT_TRUE(world->isPaused());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(world->getPositionX(), 0.0f);
    world->resume();
    harness.advanceFrames(30);
    EXPECT_EQ(ticks, 30);
    EXPECT_FLOAT_EQ(world->getPositionX(), 30.0f);

    // Leaving and coming back does not clear a pause either.
    RefPtr<Node> keep(world);
    world->pause();
    // Passing false leaves out the cleanup. The RefPtr above holds the node while it has no
    // parent.
    world->removeFromParentAndCleanup(false);
    scene->addChild(world);
    EXPECT_TRUE(world->isPaused());
}
