// Room doors and their dark overlay, the locked-door notice, and the items on the floor.

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "game/actors/DoorMessageSprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/PropFactory.h"
#include "game/actors/RoomDoorSprite.h"
#include "tests/game/actors/ActorTestStage.h"

using eng::Vec2;
using T = TerrainSprite;

namespace {

// Builds room doors, the locked-door notice and floor items directly, without loading a map, and
// checks their pictures, touch areas and timed effects. Most objects are put on the stage's layer,
// and the tests then advance the clock to see animations and fades run. The last test goes through
// the map names instead and checks which class each name produces.
class DoorsAndItemsTest : public actors_test::ActorStage {
  protected:
    static eng::SpriteFrame* frame(const char* name) {
        return eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
};

TEST_F(DoorsAndItemsTest, RoomDoorOpensAtOnceAndClearsItsRoomInATenthOfASecond) {
    RoomDoorSprite* door = RoomDoorSprite::create();
    ASSERT_NE(door, nullptr);
    door->setAnchorPoint(Vec2::ZERO);
    door->setPosition(64, 96);
    layer->addChild(door);
    EXPECT_EQ(door->getType(), T::TypeRoomDoor);
    EXPECT_EQ(door->getStatus(), RoomDoorSprite::StatusClosed);
    EXPECT_EQ(door->getSpriteFrame(), frame("main_door_1.png"));
    // The touch area starts 25 above the door's corner, 96 + 25 = 121, and is 24 wide and 20 high.
    // The squared range is 15 * 15 = 225.
    EXPECT_EQ(door->getCollisionRect(), eng::Rect(64, 121, 24, 20));
    EXPECT_FLOAT_EQ(door->getCheckCollisonRangeSQ(), 225);
    EXPECT_EQ(door->getDarkNode(), nullptr);
    door->open();  // without a dark node only the door changes
    EXPECT_EQ(door->getStatus(), RoomDoorSprite::StatusOpen);
    door->close();

    eng::Node* shade = eng::Node::create();
    shade->setCascadeOpacityEnabled(true);
    layer->addChild(shade);
    door->setDarkNode(shade);
    // A value that is neither clear nor dark, so the check after closing proves that the opacity
    // was really set.
    shade->setOpacity(40);
    door->close();
    EXPECT_EQ(shade->getOpacity(), 255) << "closing darkens the room fully";

    door->open();
    EXPECT_EQ(door->getStatus(), RoomDoorSprite::StatusOpen);
    EXPECT_EQ(door->getSpriteFrame(), frame("main_door_2.png"));
    // Status and picture change within the call, but the shade only fades as the clock advances,
    // so it is still fully dark here.
    EXPECT_EQ(shade->getOpacity(), 255);
    advance(0.05f);
    EXPECT_GT(shade->getOpacity(), 0);
    EXPECT_LT(shade->getOpacity(), 255);
    // Makes 0.12 s in all, just past the 0.1 s fade.
    advance(0.07f);
    EXPECT_EQ(shade->getOpacity(), 0);

    door->close();
    EXPECT_EQ(door->getSpriteFrame(), frame("main_door_1.png"));
    EXPECT_EQ(shade->getOpacity(), 255);
}

TEST_F(DoorsAndItemsTest, LockedDoorNoticeIsATextFrameWithTheMessageInItsMiddle) {
    DoorMessageSprite* message = DoorMessageSprite::create();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getSpriteFrame(), frame("main_frame_text.png"));
    ASSERT_NE(message->getText(), nullptr);
    EXPECT_EQ(message->getText()->getParent(), message);
    EXPECT_EQ(message->getText()->getSpriteFrame(), frame("main_text_1.png"));
    const eng::Rect text = message->getText()->getBoundingBox();
    // The text's bounding box is in the coordinates of its parent, the frame, so half the frame's
    // size is the expected middle.
    EXPECT_FLOAT_EQ(text.getMidX(), message->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(text.getMidY(), message->getContentSize().height / 2);
}

TEST_F(DoorsAndItemsTest, ItemsShowTheirAnimatedPictureAndATouchSpotInTheMiddle) {
    // The animations are made before the first item is created, since the items must be animated
    // from the start.
    ItemSprite::makeAnimation();
    struct Case {
        T::Type type;
        const char* first;
        const char* second;
        bool key;
    };
    for (const Case c : {Case{T::TypeItemPower, "main_item_1.png", "main_item_2.png", false},
                         Case{T::TypeItemKey, "main_key_1.png", "main_key_2.png", true}}) {
        ItemSprite* item = ItemSprite::create(c.type);
        ASSERT_NE(item, nullptr) << c.type;
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(32, 64);
        layer->addChild(item);
        EXPECT_EQ(item->isKey(), c.key);
        EXPECT_EQ(item->getSpriteFrame(), frame(c.first));
        // Twelve in from the corner on both axes, 32 + 12 = 44 and 64 + 12 = 76, and 8 wide and
        // high. The squared range is 9 * 9 = 81.
        EXPECT_EQ(item->getCollisionRect(), eng::Rect(44, 76, 8, 8));
        EXPECT_FLOAT_EQ(item->getCheckCollisonRangeSQ(), 81);
        // Samples at 0.15 s and 0.25 s after this item was created: the second picture, then the
        // first again once the loop has restarted.
        advance(0.15f);
        EXPECT_EQ(item->getSpriteFrame(), frame(c.second)) << "animated";
        advance(0.1f);
        EXPECT_EQ(item->getSpriteFrame(), frame(c.first)) << "for ever";
    }
    EXPECT_EQ(ItemSprite::create(T::TypeGoal), nullptr);
}

TEST_F(DoorsAndItemsTest, ACollectedItemSpinsAwayAndLeavesItsParent) {
    ItemSprite::makeAnimation();
    ItemSprite* item = ItemSprite::create(T::TypeItemKey);
    ASSERT_NE(item, nullptr);
    item->setPosition(50, 50);
    layer->addChild(item);
    // Leaving the parent drops the parent's reference, so the test holds its own to be able to
    // read the item afterwards. The release at the end balances it.
    item->retain();
    item->disappear({80, 50});
    // After 0.1 s the item has reached the target x of 80 but must still be on the layer; it is
    // removed only by 0.22 s.
    advance(0.1f);
    EXPECT_NEAR(item->getPositionX(), 80, 0.01);
    EXPECT_LT(item->getRotation(), -1.0f) << "spins anticlockwise";
    EXPECT_EQ(item->getParent(), layer);
    advance(0.12f);
    EXPECT_EQ(item->getParent(), nullptr);
    item->release();
}

TEST_F(DoorsAndItemsTest, MapNamesOfDoorsAndItemsBuildTheirClasses) {
    ItemSprite::makeAnimation();
    struct Case {
        const char* name;
        T::Type type;
        // True expects a GoalSprite, false an ItemSprite. Both casts are checked, so each name
        // must give exactly one of the two classes.
        bool goal;
    };
    for (const Case c :
         {Case{"main_goal", T::TypeGoal, true}, Case{"main_trap", T::TypeTrapDoor, true},
          Case{"main_item", T::TypeItemPower, false}, Case{"main_key", T::TypeItemKey, false}}) {
        TerrainSprite* prop = TerrainSprite::create(c.name);
        ASSERT_NE(prop, nullptr) << c.name;
        EXPECT_EQ(prop->getType(), c.type) << c.name;
        EXPECT_EQ(dynamic_cast<GoalSprite*>(prop) != nullptr, c.goal) << c.name;
        EXPECT_EQ(dynamic_cast<ItemSprite*>(prop) != nullptr, !c.goal) << c.name;
    }
}

}  // namespace
