/*
 * Drives menus through simulated touches and checks which items react and in what order. Probe
 * items append their selected, unselected and activated events to a log owned by the fixture, and
 * most tests compare that log with an exact sequence. A test builds its items and menu, adds the
 * menu to the scene, runs the scene and then sends touches in screen points. Image states and
 * alignment are checked directly on the items, without touches. The last tests take a menu or an
 * item away while a touch is being handled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {
// Records its state changes; 40 x 20 points.
class ProbeItem : public MenuItem {
  public:
    // The callback needs the finished item to log its name, so the item is created with an empty
    // one and given the real one afterwards.
    static ProbeItem* create(std::string name, std::vector<std::string>* log) {
        auto* item = createAndInit<ProbeItem>(Callback{});
        item->setContentSize({40, 20});
        item->name_ = std::move(name);
        item->log_ = log;
        item->setCallback([item](Ref*) { item->log_->push_back(item->name_ + " activated"); });
        return item;
    }
    // The base class runs first, so its own state change still happens and the log entry follows
    // it.
    void selected() override {
        MenuItem::selected();
        log_->push_back(name_ + " selected");
    }
    void unselected() override {
        MenuItem::unselected();
        log_->push_back(name_ + " unselected");
    }

  private:
    std::string name_;
    // Borrowed from the test, so the vector must outlive the item.
    std::vector<std::string>* log_ = nullptr;
};
}  // namespace

class MenuTest : public ::testing::Test {
  protected:
    // Declared before the harness and therefore destroyed after it, so the log still exists while
    // the harness is torn down.
    std::vector<std::string> log;
    TestHarness harness;
    Scene* scene = nullptr;
    void SetUp() override { scene = Scene::create(); }
};

TEST_F(MenuTest, DefaultMenuCentresItemsAtItsPosition) {
    ProbeItem* item = ProbeItem::create("a", &log);
    Menu* menu = Menu::create(item, nullptr);
    EXPECT_EQ(menu->getPosition(), Vec2(160, 240));
    scene->addChild(menu);
    harness.runScene(scene);
    // The item is 40 x 20 around (160, 240), so it spans 140 to 180 across and 230 to 250 up. The
    // first tap, at (179, 249), lies just inside the corner; the second, at x 181, misses by one
    // point.
    harness.tap({160 + 19, 240 + 9});
    harness.tap({160 + 21, 240});  // just outside: no claim
    EXPECT_EQ(log, (std::vector<std::string>{"a selected", "a unselected", "a activated"}));
}

TEST_F(MenuTest, DraggingOffAnItemAndBackSwitchesSelection) {
    ProbeItem* a = ProbeItem::create("a", &log);
    ProbeItem* b = ProbeItem::create("b", &log);
    a->setPosition(0, 0);
    b->setPosition(50, 0);
    Menu* menu = Menu::create(a, b, nullptr);
    // Item positions are relative to the menu: a covers x 80 to 120 and b covers 130 to 170, so
    // the touches at 100 and 150 fall on their centres.
    menu->setPosition(100, 100);
    scene->addChild(menu);
    harness.runScene(scene);

    harness.touchBegan(0, {100, 100});
    harness.touchMoved(0, {150, 100});  // onto b
    harness.touchMoved(0, {100, 200});  // off everything
    harness.touchMoved(0, {102, 101});  // back on a
    harness.touchEnded(0, {102, 101});
    // The item being left is deselected before the next one is selected, and the one under the
    // finger at the end is deselected before it is activated.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a selected", "a unselected", "b selected", "b unselected",
                                        "a selected", "a unselected", "a activated"}));
    log.clear();
    // Lifting off every item activates nothing.
    harness.drag({150, 100}, {300, 400}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"b selected", "b unselected"}));
}

TEST_F(MenuTest, OverlappingMenusFrontOneWinsAndSwallows) {
    ProbeItem* backItem = ProbeItem::create("back", &log);
    ProbeItem* frontItem = ProbeItem::create("front", &log);
    Menu* back = Menu::create(backItem, nullptr);
    Menu* front = Menu::create(frontItem, nullptr);
    // The back item spans x 80 to 120 and the front one 90 to 130. A tap at 115 is inside both, a
    // tap at 85 inside the back one alone.
    back->setPosition(100, 100);
    front->setPosition(110, 100);  // overlaps the right half of the back item
    scene->addChild(back, 1);
    scene->addChild(front, 2);
    harness.runScene(scene);

    harness.tap({115, 100});  // both items here: the front menu takes it
    harness.tap({85, 100});   // only the back item
    front->setEnabled(false);
    harness.tap({115, 100});  // the front menu refuses, so the back one hears it
    EXPECT_EQ(log,
              (std::vector<std::string>{"front selected", "front unselected", "front activated",
                                        "back selected", "back unselected", "back activated",
                                        "back selected", "back unselected", "back activated"}));
}

TEST_F(MenuTest, DisabledOrHiddenItemsAreNotPressed) {
    ProbeItem* item = ProbeItem::create("a", &log);
    Menu* menu = Menu::create(item, nullptr);
    scene->addChild(menu);
    harness.runScene(scene);
    item->setEnabled(false);
    harness.tap({160, 240});
    // Each obstacle is lifted before the next is set up, so every tap is refused for one reason
    // alone.
    item->setEnabled(true);
    item->setVisible(false);
    harness.tap({160, 240});
    item->setVisible(true);
    scene->setVisible(false);  // an invisible ancestor hides the menu too
    harness.tap({160, 240});
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, ToggleSwitchesItsIndexBeforeTheCallback) {
    std::vector<unsigned> seen;
    // Declared ahead of its creation because the callback captures it by reference and reads it
    // when a tap arrives, by which time it is set.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) {
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        ProbeItem::create("on", &log), ProbeItem::create("off", &log), nullptr);
    Menu* menu = Menu::create(toggle, nullptr);
    scene->addChild(menu);
    harness.runScene(scene);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    harness.tap({160, 240});
    harness.tap({160, 240});
    harness.tap({160, 240});
    // The index starts at 0 and flips on each tap. Reading 1 on the first call shows that the
    // switch comes before the callback; the other order would record 0, 1, 0.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_EQ(toggle->getChildrenCount(), 1u) << "only the current sub-item is shown";
    // The press reaches the sub-item that was current when it began.
    EXPECT_EQ(log.front(), "on selected");
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState) {
    Texture* t = TestHarness::makeTexture(60, 40, Color4B::WHITE);
    Sprite* normal = Sprite::createWithTexture(t);
    Sprite* selected = Sprite::createWithTexture(t);
    Sprite* disabled = Sprite::createWithTexture(t);
    int activations = 0;
    auto* item = MenuItemSprite::create(normal, selected, disabled, [&](Ref*) { ++activations; });
    // The item takes its size from the image: 60 x 40 pixels make 30 x 20 points here, two pixels
    // to a point.
    EXPECT_EQ(item->getContentSize(), Size(30, 20));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    item->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    // Called directly, not through a tap, so it is the item itself that refuses while disabled,
    // whatever the menu would do.
    item->activate();
    EXPECT_EQ(activations, 0);
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, AlignmentLaysItemsOutAroundTheMenuOrigin) {
    ProbeItem* a = ProbeItem::create("a", &log);
    ProbeItem* b = ProbeItem::create("b", &log);
    b->setScale(2);  // 80 x 40 on screen
    Menu* menu = Menu::create(a, b, nullptr);
    menu->alignItemsHorizontallyWithPadding(15);
    // Total width 40 + 15 + 80 = 135.
    EXPECT_EQ(a->getPosition(), Vec2(-67.5f + 20, 0));
    // The 55 is the width of a plus the padding, 40 + 15, and the last 40 is half the scaled width
    // of b, which puts its centre at 27.5.
    EXPECT_EQ(b->getPosition(), Vec2(-67.5f + 55 + 40, 0));
    menu->alignItemsVerticallyWithPadding(10);
    // Total height 20 + 10 + 40 = 70, first item on top.
    EXPECT_EQ(a->getPosition(), Vec2(0, 35 - 10));
    // Going down from the top edge at 35, a and the padding take 30 and half of b takes 20, so its
    // centre is at -15.
    EXPECT_EQ(b->getPosition(), Vec2(0, 35 - 30 - 20));
}

TEST_F(MenuTest, ItemCallbackMayRemoveItsMenu) {
    Menu* menu = nullptr;
    // The callback detaches the menu while that menu is still handling the end of the touch, so
    // the menu must stay usable until the handling is done.
    auto* item = MenuItem::create([&](Ref*) { menu->removeFromParent(); });
    item->setContentSize({40, 40});
    menu = Menu::create(item, nullptr);
    scene->addChild(menu);
    harness.runScene(scene);
    harness.tap({160, 240});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    harness.tap({160, 240});  // nothing left to hear it
}

TEST_F(MenuTest, ItemTakenOutWhilePressedIsNeitherUsedNorActivated) {
    // The menu held the only reference: the removed item dies unless the menu keeps it.
    ProbeItem* a = ProbeItem::create("a", &log);
    ProbeItem* b = ProbeItem::create("b", &log);
    // With the menu at (160, 240) this puts b at (160, 340), well clear of the touch on a and
    // where the last tap lands.
    b->setPosition(0, 100);
    Menu* menu = Menu::create(a, b, nullptr);
    scene->addChild(menu);
    harness.runScene(scene);
    harness.touchBegan(0, {160, 240});
    a->removeFromParent();
    // A frame passes between the removal and the next touch event, so the menu has to cope with
    // the missing item later than the moment it was taken out.
    harness.advanceFrames(1);
    harness.touchMoved(0, {161, 240});
    harness.touchEnded(0, {161, 240});
    harness.tap({160, 340});
    // After its removal a gets neither "unselected" nor "activated", and the complete sequence for
    // b shows that the menu is ready for a new touch.
    EXPECT_EQ(
        log, (std::vector<std::string>{"a selected", "b selected", "b unselected", "b activated"}));
}
