/*
 * Sends synthetic touches and custom events through the engine's dispatcher and checks who hears
 * them and in what order. Handlers mostly append a line to one shared log, and each expectation
 * compares the whole log, so an extra, missing or misplaced call fails the test. The fixture puts
 * a fresh scene on screen first, because listeners bound to nodes are heard only while their node
 * is in the running scene and not paused. Later tests change registrations from inside a running
 * handler, nest one dispatch in another, and switch touch handling off while a finger is down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace eng;

class EventDispatch : public ::testing::Test {
  protected:
    std::vector<std::string> log;
    TestHarness harness;
    Scene* scene = nullptr;

    // Runs before each test. The scene has to be running before any touch is sent, since a
    // listener on a node outside it hears nothing.
    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
    }
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }

    // A one-by-one listener on a new node that logs under `name` and claims when asked to.
    EventListenerTouchOneByOne* listen(Node* parent, int z, const std::string& name, bool claim,
                                       bool swallow, Node** out = nullptr) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The handler runs long after listen() has returned, so it copies name and claim instead
        // of referring to them. Its return value decides the rest: true makes this listener a
        // claimant that also hears moved, ended or cancelled, while false means it hears only
        // began.
        l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            log.push_back(name + " began " + std::to_string(t->getId()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        // Ties the listener to the node, so the node's place in the drawing order, not the order
        // of the listen() calls, decides when it hears a touch.
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        if (out)
            *out = node;
        return l;
    }
};

// The layer (z 1) is drawn over "back" (z 0), and inside it the order from the front is 2, 1, then
// -1. "front" hears the touch but refuses it, "middleSwallows" claims and swallows it, so neither
// "layerBelow" nor "back" hears anything.
TEST_F(EventDispatch, FrontMostNodeHearsFirstAndSwallowingStopsTheRest) {
    Node* layer = Node::create();
    scene->addChild(layer, 1);
    listen(scene, 0, "back", true, false);
    listen(layer, -1, "layerBelow", false, false);  // drawn before its parent layer
    listen(layer, 2, "front", false, false);
    listen(layer, 1, "middleSwallows", true, true);
    harness.tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"front began 0", "middleSwallows began 0",
                                             "middleSwallows ended"}));
}

// "front" claims without swallowing, so the touch still goes on to the all-at-once listener.
// "refuses" returned false and therefore appears once, for began, and not for the move or the end.
TEST_F(EventDispatch, ClaimedTouchesGoOnlyToClaimantsAndUnswallowedOnesReachAllAtOnce) {
    listen(scene, 2, "front", true, false);
    listen(scene, 1, "refuses", false, false);
    auto* all = EventListenerTouchAllAtOnce::create();
    // All-at-once handlers get a vector of touches and return nothing, so they cannot claim. Here
    // the vector holds the single dragged finger, hence "all began 1".
    all->onTouchesBegan = [this](const std::vector<Touch*>& ts, Event*) {
        log.push_back("all began " + std::to_string(ts.size()));
    };
    all->onTouchesMoved = [this](const std::vector<Touch*>& ts, Event*) {
        log.push_back("all moved " + std::to_string(ts[0]->getId()));
    };
    all->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) {
        log.push_back("all ended");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(all, scene);
    harness.drag({5, 5}, {15, 5}, 1, 3);
    EXPECT_EQ(log,
              (std::vector<std::string>{"front began 3", "refuses began 3", "all began 1",
                                        "front moved", "all moved 3", "front ended", "all ended"}));
}

// Negative priorities are heard before the scene graph and positive ones after it, each group in
// rising order: -10, -1, graph, 1, 5. The registrations are made in a different order, so the
// result can only come from the priorities.
TEST_F(EventDispatch, FixedPrioritiesSurroundTheSceneGraph) {
    auto fixed = [&](int priority, const std::string& name) {
        auto* l = EventListenerTouchOneByOne::create();
        // Copies name because the parameter is gone by the time a touch arrives. Returning false
        // leaves the touch unclaimed, so it travels through all five listeners.
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            return false;
        };
        dispatcher().addEventListenerWithFixedPriority(l, priority);
    };
    fixed(5, "fixed+5");
    fixed(-1, "fixed-1");
    listen(scene, 0, "graph", false, false);
    fixed(-10, "fixed-10");
    fixed(1, "fixed+1");
    harness.touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-10", "fixed-1", "graph began 0", "fixed+1",
                                             "fixed+5"}));
}

TEST_F(EventDispatch, PausedOrDetachedNodesDoNotHear) {
    Node* pausedNode = nullptr;
    listen(scene, 0, "paused", true, false, &pausedNode);
    // The node has no parent to keep it alive, so the RefPtr holds it for the length of the test.
    RefPtr<Node> loose = Node::create();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("loose");
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, loose.get());
    // During the first tap one node is paused and the other is outside the scene, so the log stays
    // empty. After resume() the first node hears again, while "loose" stays silent in both taps.
    pausedNode->pause();
    harness.tap({1, 1});
    EXPECT_TRUE(log.empty());
    pausedNode->resume();
    harness.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"paused began 0", "paused ended"}));
}

TEST_F(EventDispatch, TouchCarriesStartPreviousAndCurrentLocation) {
    std::vector<Vec2> seen;
    Node* node = Node::create();
    scene->addChild(node);
    auto* l = EventListenerTouchOneByOne::create();
    // Without this claim the listener would get no moves and seen would stay empty.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Each move adds three points: start, previous, current. The first gives (10,10), (10,10),
    // (20,10) and the second (10,10), (20,10), (30,15), so the start stays put while the previous
    // point follows one move behind.
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    harness.touchBegan(1, {10, 10});
    harness.touchMoved(1, {20, 10});
    harness.touchMoved(1, {30, 15});
    EXPECT_EQ(seen,
              (std::vector<Vec2>{{10, 10}, {10, 10}, {20, 10}, {10, 10}, {20, 10}, {30, 15}}));
}

// Changes made by a handler must not disturb the pass in progress: "second" is still reached, and
// "added" stays silent although its z of 3 puts it in front. With the next touch "added" comes
// first and "first" is gone.
TEST_F(EventDispatch, ListenersChangedDuringADispatchTakeEffectSafely) {
    Node* a = nullptr;
    EventListenerTouchOneByOne* first = listen(scene, 2, "first", false, false, &a);
    listen(scene, 1, "second", false, false);
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first removes every listener of its node and adds one");
        // This takes away the very listener whose handler is running, and the handler carries on
        // afterwards.
        dispatcher().removeEventListenersForTarget(a);
        listen(scene, 3, "added", false, false);
        return false;
    };
    harness.touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{
                       "first removes every listener of its node and adds one", "second began 0"}));
    log.clear();
    harness.touchBegan(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"added began 1", "second began 1"}));
}

// The juggler removes and re-adds the listener while a different event is being dispatched.
// Exactly one registration must remain: a leftover would make heard 2 after the first "ping", or
// let the last "ping" through after the removal.
TEST_F(EventDispatch, AListenerRemovedAndAddedAgainDuringADispatchIsHeardOnce) {
    int heard = 0;
    auto* listener = EventListenerCustom::create("ping", [&](EventCustom*) { ++heard; });
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    auto* juggler = EventListenerCustom::create("juggle", [&](EventCustom*) {
        dispatcher().removeEventListener(listener);
        dispatcher().addEventListenerWithFixedPriority(listener, 1);
    });
    dispatcher().addEventListenerWithFixedPriority(juggler, 2);
    dispatcher().dispatchCustomEvent("juggle");
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_EQ(heard, 1);
    dispatcher().removeEventListener(listener);
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_EQ(heard, 1);
}

// "back" had not been reached yet when "front" re-registered it, but it counts as new and misses
// the current touch. It hears the next one.
TEST_F(EventDispatch, AListenerRemovedAndAddedAgainDuringADispatchFirstHearsTheNextEvent) {
    Node* backNode = nullptr;
    EventListenerTouchOneByOne* back = listen(scene, 1, "back", false, false, &backNode);
    EventListenerTouchOneByOne* front = listen(scene, 2, "front", false, false);
    front->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front re-registers back");
        dispatcher().removeEventListener(back);
        dispatcher().addEventListenerWithSceneGraphPriority(back, backNode);
        return false;
    };
    harness.touchBegan(0, {1, 1});
    EXPECT_EQ(log, std::vector<std::string>{"front re-registers back"});
    log.clear();
    // With no began handler "front" is passed over, so the second touch leaves "back" registered
    // as it was.
    front->onTouchBegan = nullptr;
    harness.touchBegan(1, {1, 1});
    EXPECT_EQ(log, std::vector<std::string>{"back began 1"});

    // The same rule for custom events with fixed priorities. The juggler at 1 runs before the
    // listener at 2 and re-registers it, so the first "ping" leaves pings at 0. Once the juggler
    // is removed, the next one is counted.
    int pings = 0;
    auto* later = EventListenerCustom::create("ping", [&](EventCustom*) { ++pings; });
    dispatcher().addEventListenerWithFixedPriority(later, 2);
    auto* juggler = EventListenerCustom::create("ping", [&](EventCustom*) {
        dispatcher().removeEventListener(later);
        dispatcher().addEventListenerWithFixedPriority(later, 2);
    });
    dispatcher().addEventListenerWithFixedPriority(juggler, 1);
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_EQ(pings, 0);
    dispatcher().removeEventListener(juggler);
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_EQ(pings, 1);
}

TEST_F(EventDispatch, AListenerThatRemovesItselfWhenATouchBeginsDoesNotSwallowIt) {
    listen(scene, 1, "behind", true, false);
    EventListenerTouchOneByOne* quitter = listen(scene, 2, "quitter", true, true);
    // Returns true and is set to swallow, yet neither counts once the listener has removed itself.
    // The touch goes on to "behind", which claims it, and then to the all-at-once listener. No end
    // is delivered to the quitter.
    quitter->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("quitter leaves");
        dispatcher().removeEventListener(quitter);
        return true;
    };
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) {
        log.push_back("all began");
    };
    dispatcher().addEventListenerWithFixedPriority(all, 1);
    harness.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"quitter leaves", "behind began 0", "all began",
                                             "behind ended"}));
}

TEST_F(EventDispatch, CustomEventsByNameCarryUserData) {
    int received = 0;
    void* data = nullptr;
    dispatcher().addCustomEventListener("ChanceTime", [&](EventCustom* e) {
        ++received;
        data = e->getUserData();
    });
    // Adds 100 so that a call under the wrong name could not be mistaken for the expected single
    // one.
    dispatcher().addCustomEventListener("Other", [&](EventCustom*) { received += 100; });
    int payload = 7;
    dispatcher().dispatchCustomEvent("ChanceTime", &payload);
    EXPECT_EQ(received, 1);
    // Compares addresses: the handler must be given the caller's own pointer, not a copy of the
    // payload.
    EXPECT_EQ(data, &payload);
    dispatcher().removeCustomEventListeners("ChanceTime");
    dispatcher().dispatchCustomEvent("ChanceTime", nullptr);
    EXPECT_EQ(received, 1);
}

// The claimant gets cancelled in place of ended, the later end for that finger is ignored, and so
// is a whole tap by another finger. No touch may remain counted as active.
TEST_F(EventDispatch, DisablingTouchesCancelsFingersThatAreDown) {
    listen(scene, 0, "holder", true, true);
    harness.touchBegan(0, {1, 1});
    dispatcher().setTouchDispatchEnabled(false);
    harness.touchEnded(0, {1, 1});
    harness.tap({2, 2}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"holder began 0", "holder cancelled"}));
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

namespace {
// Overrides both families of touch handlers, so the log shows which one the layer's touch mode has
// bound. The log pointer must be set before the first touch, because the handlers use it
// unchecked.
class TouchLayer : public Layer {
  public:
    std::vector<std::string>* log = nullptr;
    bool onTouchBegan(Touch*, Event*) override {
        log->push_back("one began");
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { log->push_back("one ended"); }
    void onTouchesBegan(const std::vector<Touch*>& t, Event*) override {
        log->push_back("all began " + std::to_string(t.size()));
    }
    void onTouchesEnded(const std::vector<Touch*>&, Event*) override {
        log->push_back("all ended");
    }
};
}  // namespace

// A layer with touch enabled starts in all-at-once mode. Changing the mode while enabled swaps the
// binding, so the second tap logs only "one" lines, and the final count of 0 shows that no
// listener is left from either mode.
TEST_F(EventDispatch, LayerTouchModesBindTheVirtualHandlers) {
    auto* layer = createAndInit<TouchLayer>();
    layer->log = &log;
    scene->addChild(layer);
    layer->setTouchEnabled(true);
    harness.tap({1, 1});
    layer->setTouchMode(Layer::TouchMode::OneByOne);
    harness.tap({1, 1});
    layer->setTouchEnabled(false);
    harness.tap({1, 1});
    EXPECT_EQ(log,
              (std::vector<std::string>{"all began 1", "all ended", "one began", "one ended"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

// The cancel must come before the new began, so that the claimant can drop the old touch before it
// takes up the same id again. The single end then belongs to the second touch.
TEST_F(EventDispatch, ASecondBeganForAnIdStillDownCancelsTheStaleTouch) {
    listen(scene, 0, "holder", true, true);
    harness.touchBegan(4, {1, 1});
    harness.touchBegan(4, {2, 2});  // the platform lost the end of the first
    harness.touchEnded(4, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"holder began 4", "holder cancelled", "holder began 4",
                                             "holder ended"}));
}

// A touch handler that dispatches custom events, which reach scene-graph listeners of their
// own: each dispatch keeps its own order, and the touch goes on to the rest after them.
TEST_F(EventDispatch, ADispatchInsideAHandlerKeepsBothOrders) {
    Node* front = nullptr;
    listen(scene, 1, "back", false, false);
    listen(scene, 3, "front", false, false, &front);
    for (int z : {2, 4}) {
        Node* node = Node::create();
        scene->addChild(node, z);
        auto* custom = EventListenerCustom::create(
            "nested", [this, z](EventCustom*) { log.push_back("nested " + std::to_string(z)); });
        dispatcher().addEventListenerWithSceneGraphPriority(custom, node);
    }
    // A second listener on the same node as "front". The two share a place in the drawing order,
    // and the one registered first is heard first.
    auto* outer = EventListenerTouchOneByOne::create();
    outer->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("outer began");
        // Each inner dispatch runs to its end, z 4 before z 2, before the next one starts. Only
        // then does the touch continue to "back", since both listeners on the front node refused
        // it.
        for (int i = 0; i < 2; ++i) dispatcher().dispatchCustomEvent("nested");
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(outer, front);
    harness.touchBegan(0, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"front began 0", "outer began", "nested 4", "nested 2",
                                             "nested 4", "nested 2", "back began 0"}));
}
