#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/VirtualInput.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/FocusNavigator.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

MenuItem* namedItem(const std::string& name, std::vector<std::string>* log, Vec2 at) {
    MenuItem* item = MenuItem::create([log, name](Ref*) { log->push_back(name); });
    item->setContentSize({40, 20});
    item->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    item->setPosition(at);
    return item;
}

}  // namespace

// A screen of five buttons in a plus shape, relative to the menu at the centre:
//            up
//   left  middle  right
//           down
class FocusNavigatorTest : public ::testing::Test {
  protected:
    std::vector<std::string> log;
    TestHarness harness;
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItem* middle = nullptr;
    MenuItem* right = nullptr;

    void SetUp() override {
        scene = Scene::create();
        middle = namedItem("middle", &log, {0, 0});
        right = namedItem("right", &log, {80, 0});
        menu = Menu::create(namedItem("up", &log, {0, 60}), namedItem("left", &log, {-80, 0}),
                            middle, right, namedItem("down", &log, {0, -60}), nullptr);
        scene->addChild(menu);
        harness.runScene(scene);
    }

    void press(Vec2 navigate, bool tap = false, bool back = false, bool pause = false) {
        VirtualInput& keys = VirtualInput::shared();
        keys.navigate = navigate;
        keys.tapPressed = tap;
        keys.backPressed = back;
        keys.pausePressed = pause;
        harness.advanceFrames(1);
    }
};

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestButtonThatWayAndEnterPressesIt) {
    auto* nav = FocusNavigator::create(scene);
    nav->setPreferredItem(middle);
    scene->addChild(nav, 100);
    harness.advanceFrames(1);
    EXPECT_EQ(nav->getFocusedItem(), middle);
    EXPECT_FALSE(FocusNavigator::isFrameShown());  // no key used yet

    press({1, 0});
    EXPECT_EQ(nav->getFocusedItem(), right);
    EXPECT_TRUE(FocusNavigator::isFrameShown());
    press({1, 0});  // nothing further right: stays
    EXPECT_EQ(nav->getFocusedItem(), right);
    press({-1, 0});
    press({0, 1});  // from the middle, up is straight ahead
    press({}, true);
    EXPECT_EQ(log, std::vector<std::string>{"up"});
    // The key was used up: nothing else sees it this frame.
    EXPECT_FALSE(VirtualInput::shared().tapPressed);

    harness.tap({160 + 80, 240});  // a click hides the frame again
    EXPECT_FALSE(FocusNavigator::isFrameShown());
}

TEST_F(FocusNavigatorTest, DisabledHiddenAndOffScreenButtonsAreSkipped) {
    auto* nav = FocusNavigator::create(scene);
    nav->setPreferredItem(middle);
    scene->addChild(nav);
    harness.advanceFrames(1);
    right->setEnabled(false);
    press({1, 0});
    EXPECT_EQ(nav->getFocusedItem(), middle);
    right->setEnabled(true);
    right->setPositionX(400);  // beyond the screen's edge (a page not shown)
    press({1, 0});
    EXPECT_EQ(nav->getFocusedItem(), middle);

    // The focused button going away hands the focus to its nearest neighbour.
    right->setPositionX(80);
    press({1, 0});
    right->setVisible(false);
    EXPECT_EQ(nav->getFocusedItem(), middle);
    menu->setEnabled(false);
    EXPECT_EQ(nav->getFocusedItem(), nullptr);
    press({}, true);
    EXPECT_TRUE(log.empty());
}

TEST_F(FocusNavigatorTest, TheNewestNavigatorListensAndHandsBackWhenItLeaves) {
    auto* screen = FocusNavigator::create(scene);
    screen->setPreferredItem(middle);
    scene->addChild(screen);

    // An overlay with one button and a back action that closes it.
    auto* overlay = Layer::create();
    Menu* overlayMenu = Menu::create(namedItem("resume", &log, {0, -150}), nullptr);
    overlay->addChild(overlayMenu);
    auto* nav = FocusNavigator::create(overlay);
    nav->setPauseIsBack(true);
    nav->setBackCallback([&] {
        log.push_back("closed");
        overlay->removeFromParent();
    });
    overlay->addChild(nav);
    scene->addChild(overlay);
    harness.advanceFrames(1);
    EXPECT_EQ(FocusNavigator::getActive(), nav);

    press({0, 1});  // the screen's buttons are not the overlay's
    press({}, true);
    press({}, false, false, true);  // P / Start close it too
    EXPECT_EQ(log, (std::vector<std::string>{"resume", "closed"}));
    EXPECT_FALSE(VirtualInput::shared().pausePressed);

    EXPECT_EQ(FocusNavigator::getActive(), screen);
    // The screen has no back action: Esc is left for whoever else reads it.
    VirtualInput::shared().backPressed = true;
    FocusNavigator::processFrame(VirtualInput::shared(), false);
    EXPECT_TRUE(VirtualInput::shared().backPressed);
}

TEST_F(FocusNavigatorTest, KeysWorkWhileTheDirectorIsPaused) {
    auto* nav = FocusNavigator::create(scene);
    nav->setPreferredItem(middle);
    nav->setBackCallback([&] { log.push_back("back"); });
    scene->addChild(nav);
    harness.advanceFrames(1);
    Director::getInstance().pause();
    press({0, -1}, true);
    press({}, false, true);
    Director::getInstance().resume();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "back"}));
}
