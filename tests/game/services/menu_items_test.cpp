/*
 * Exercises MenuItemSpriteFrame and MenuUnswallowsTouches by sending simulated touches through a
 * headless harness. The fixture registers the sprite frames and runs a scene, and addButton puts
 * one button into a menu of the chosen type. The tests then press, drag and release at scene
 * coordinates and read back colour, scale and press counts. Scale changes are animated, so tests
 * that check a scaled size advance the harness clock first, except where activation resets the
 * scale directly.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/MenuUnswallowsTouches.h"

namespace {
const eng::Color3B kGray{166, 166, 166};

// The frames must be in the cache before a test creates a button, since buttons look their images
// up by name. A button is 40 points square, so one centred at (100, 100) spans 80 to 120 on both
// axes.
class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Texture* texture = eng::TestHarness::makeTexture(240, 80, {255, 255, 255, 255});
        auto& cache = eng::SpriteFrameCache::getInstance();
        // 40 x 40 points each at content scale 2.
        cache.addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0, 0, 80, 80)),
                             "btn_normal.png");
        cache.addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(80, 0, 80, 80)),
                             "btn_selected.png");
        cache.addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(160, 0, 80, 80)),
                             "btn_disabled.png");
        scene = eng::Scene::create();
        harness.runScene(scene);
    }
    // A button centred at `at` in a menu of the given kind.
    template <typename MenuType>
    MenuItemSpriteFrame* addButton(eng::Vec2 at, int* presses) {
        // The callback keeps the pointer and not a copy of the count, so the caller's int must
        // outlive the last touch sent to the button.
        auto* item = MenuItemSpriteFrame::create("btn_normal.png", "btn_selected.png",
                                                 [presses](eng::Ref*) { ++*presses; });
        item->setSelectedColor(kGray);
        // The null ends the variadic list of items.
        auto* menu = MenuType::create(item, nullptr);
        // With the menu at the origin, item positions equal scene positions, and touches can be
        // given in the same coordinates as the buttons.
        menu->setPosition(eng::Vec2::ZERO);
        item->setPosition(at);
        scene->addChild(menu, 1);
        return item;
    }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
};

// Target for the factories that take an object and a member function; it stores the senders in
// order, so a test can see which item fired.
struct Receiver {
    void touched(eng::Ref* sender) { senders.push_back(sender); }
    std::vector<eng::Ref*> senders;
};
}  // namespace

TEST_F(Buttons, FactoriesMakeOneImagePerNamedState) {
    auto* two = MenuItemSpriteFrame::create("btn_normal.png", "btn_selected.png",
                                            MenuItemSpriteFrame::Callback{});
    ASSERT_NE(two, nullptr);
    EXPECT_NE(two->getNormalImage(), nullptr);
    EXPECT_NE(two->getSelectedImage(), nullptr);
    EXPECT_EQ(two->getDisabledImage(), nullptr);
    EXPECT_EQ(two->getContentSize(), eng::Size(40, 40));
    auto* three = MenuItemSpriteFrame::create("btn_normal.png", "", "btn_disabled.png");
    EXPECT_EQ(three->getSelectedImage(), nullptr);
    EXPECT_NE(three->getDisabledImage(), nullptr);

    Receiver receiver;
    auto* member = MenuItemSpriteFrame::create("btn_normal.png", "btn_selected.png", &receiver,
                                               &Receiver::touched);
    auto* memberThree = MenuItemSpriteFrame::create(
        "btn_normal.png", "btn_selected.png", "btn_disabled.png", &receiver, &Receiver::touched);
    member->activate();
    memberThree->activate();
    // The sender handed to the callback is the activated item itself, for the overload with two
    // images and the one with three.
    EXPECT_EQ(receiver.senders, (std::vector<eng::Ref*>{member, memberThree}));
}

TEST_F(Buttons, PressTakesTheSelectedColourAndReleaseActivatesOnce) {
    int presses = 0;
    MenuItemSpriteFrame* button = addButton<eng::Menu>({100, 100}, &presses);
    harness.touchBegan(0, {100, 100});
    EXPECT_EQ(button->getColor(), kGray);
    // Without a selected scale ratio a press changes the colour alone.
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    harness.touchEnded(0, {100, 100});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);
}

TEST_F(Buttons, ScaleRatioGrowsThePressedButtonFromItsOwnScale) {
    int presses = 0;
    MenuItemSpriteFrame* button = addButton<eng::Menu>({100, 100}, &presses);
    button->setScale(0.5f);
    button->setSelectedScaleRatio(1.2f);
    harness.touchBegan(0, {100, 100});
    // Long enough for the 0.1 s scale to finish. The pressed size is the button's own scale times
    // the ratio: 0.5 * 1.2 = 0.6.
    harness.advanceSeconds(0.2f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.6f);
    harness.touchEnded(0, {100, 100});
    // Activation snaps back at once.
    EXPECT_FLOAT_EQ(button->getScale(), 0.5f);
    EXPECT_EQ(presses, 1);
}

// Guards against taking a half-finished scale as the new resting scale. If that happened, each
// re-entry would multiply the error and the button would drift away from 0.8 by 0.7.
TEST_F(Buttons, DraggingOffAndBackRepeatedlyLeavesScaleAndColourAsTheyWere) {
    int presses = 0;
    MenuItemSpriteFrame* button = addButton<eng::Menu>({100, 100}, &presses);
    // Unequal axes and a colour other than white show that the button's own values come back, not
    // a uniform scale or a default colour.
    button->setScale(0.8f, 0.7f);
    button->setColor({250, 240, 230});
    button->setSelectedScaleRatio(1.5f);
    harness.touchBegan(0, {100, 100});
    // Off and back every frame, faster than the 0.1 s scale can finish.
    for (int i = 0; i < 6; ++i) {
        harness.touchMoved(0, {200, 300});
        harness.touchMoved(0, {100, 100});
    }
    // The release happens off the button, so no press is counted, and the wait that follows lets
    // the last scale back finish.
    harness.touchMoved(0, {200, 300});
    harness.touchEnded(0, {200, 300});
    harness.advanceSeconds(0.3f);
    EXPECT_EQ(presses, 0);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.7f);
    EXPECT_EQ(button->getColor(), eng::Color3B(250, 240, 230));
}

TEST_F(Buttons, DisabledButtonGivesNoFeedback) {
    int presses = 0;
    MenuItemSpriteFrame* button = addButton<eng::Menu>({100, 100}, &presses);
    button->setSelectedScaleRatio(2.0f);
    button->setEnabled(false);
    // Called directly, because the aim is to check the item's own guard and not whether a menu
    // would pass the touch on. The same goes for activate() below.
    button->selected();
    harness.advanceSeconds(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);
    button->activate();
    EXPECT_EQ(presses, 0);
}

namespace {
// A full-screen layer under the menu that counts the touches reaching it.
eng::Layer* addTouchCounter(eng::Scene* scene, int* began) {
    auto* layer = eng::Layer::create();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Returning true claims the touch. The count goes up before that, so it shows arrival alone.
    listener->onTouchBegan = [began](eng::Touch*, eng::Event*) {
        ++*began;
        return true;
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, layer);
    // Order 0 puts the layer beneath the menus, which addButton adds at order 1.
    scene->addChild(layer, 0);
    return layer;
}
}  // namespace

TEST_F(Buttons, UnswallowingMenuLetsTouchesThroughAndStillPresses) {
    int presses = 0, under = 0;
    addTouchCounter(scene, &under);
    addButton<MenuUnswallowsTouches>({100, 100}, &presses);
    harness.tap({100, 100});
    EXPECT_EQ(presses, 1);
    // Both counts are 1: the menu acted on the tap and still let the layer below have it.
    EXPECT_EQ(under, 1);
}

TEST_F(Buttons, DragFartherThanAQuarterOfTheButtonCancelsThePress) {
    int presses = 0;
    MenuItemSpriteFrame* button = addButton<MenuUnswallowsTouches>({100, 100}, &presses);
    // 40 points high: a quarter is 10.
    harness.touchBegan(0, {100, 100});
    // A move of 9 points stays within the limit of 10, so the button remains pressed.
    harness.touchMoved(0, {100, 109});
    EXPECT_EQ(button->getColor(), kGray);
    // At 11 points the press is cancelled, although (100, 111) still lies inside the button, whose
    // top edge is at 120. Distance from the start decides here, not the outline.
    harness.touchMoved(0, {100, 111});
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);
    // Coming back does not press it again.
    harness.touchMoved(0, {100, 100});
    harness.touchEnded(0, {100, 100});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);
}

TEST_F(Buttons, SmallWobbleStillPressesAndSlidingToAnotherButtonPressesThatOne) {
    int first = 0, second = 0;
    addButton<MenuUnswallowsTouches>({100, 100}, &first);
    // The drag ends 3 across and 4 up, a distance of 5, which is under the limit of 10.
    harness.drag({100, 100}, {103, 104}, 3);
    EXPECT_EQ(first, 1);

    auto* a = MenuItemSpriteFrame::create("btn_normal.png", "btn_selected.png",
                                          [&](eng::Ref*) { ++first; });
    auto* b = MenuItemSpriteFrame::create("btn_normal.png", "btn_selected.png",
                                          [&](eng::Ref*) { ++second; });
    // Button a spans x 40 to 80 and b spans 90 to 130, which leaves a gap of 10 points between
    // them.
    a->setPosition({60, 300});
    b->setPosition({110, 300});
    auto* menu = MenuUnswallowsTouches::create(a, b, nullptr);
    menu->setPosition(eng::Vec2::ZERO);
    scene->addChild(menu, 2);
    // Off a, onto b without ever being over a again: the press moves to b.
    harness.touchBegan(1, {75, 300});
    // 88 lies in the gap and 13 points from the start, so a loses the press. 95 is then inside b,
    // which takes it over although the finger is by now 20 points from where it began.
    harness.touchMoved(1, {88, 300});
    harness.touchMoved(1, {95, 300});
    harness.touchEnded(1, {95, 300});
    // Still 1 from the earlier drag; button a added nothing.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}
