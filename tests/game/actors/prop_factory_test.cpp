/*
 * Follows a prop from its name to a finished sprite: the name is sorted into a class and a type,
 * the type decides the picture, and the result is checked for its real class, first frame and
 * collision shape. The rules are tested on their own, without a stage, while building needs the
 * stage and its sprite frames. A name may have a valid rule and still give no prop, when its kind
 * has no picture to show. The last tests cover the geometry of collisions and the animations that
 * items share through a cache.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/AnimationCache.h"
#include "game/actors/BloodSprite.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/MouthSprite.h"
#include "game/actors/PlantSprite.h"
#include "game/actors/PropFactory.h"
#include "game/actors/TerrainSprite.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/actors/ActorTestStage.h"

namespace {

using actors_test::ActorStage;
using PropFactory::PropClass;
using T = TerrainSprite;

// One name with the class and type it must be sorted into; class and type are checked separately,
// since several types share a class.
struct NameCase {
    const char* name;
    PropClass propClass;
    T::Type type;
};

// Every rule, the prefix rules with names beyond the exact frame names, and names that only
// look like a rule.
const NameCase kNameCases[] = {
    {"main_art", PropClass::Terrain, T::TypeArt},
    {"main_bed", PropClass::Collisable, T::TypeBed},
    {"main_chair", PropClass::Collisable, T::TypeChair},
    {"main_ghost_face", PropClass::Terrain, T::TypeGhostFace},
    {"main_trap_goal_1a", PropClass::Goal, T::TypeTrapDoor},
    {"main_trapdoor_anything", PropClass::Goal, T::TypeTrapDoor},
    {"main_goal_1a", PropClass::Goal, T::TypeGoal},
    {"main_goalX", PropClass::Goal, T::TypeGoal},
    {"main_item_1", PropClass::Item, T::TypeItemPower},
    {"main_items", PropClass::Item, T::TypeItemPower},
    {"main_key_1", PropClass::Item, T::TypeItemKey},
    {"main_keyhole", PropClass::Item, T::TypeItemKey},
    {"main_locker_1", PropClass::Locker, T::TypeLocker},
    {"main_locker_2", PropClass::Locker, T::TypeLocker},
    {"main_locker_3", PropClass::Locker, T::TypeLocker},
    {"main_locker_4", PropClass::Terrain, T::TypeUnknown},
    {"main_mirror_1", PropClass::Mirror, T::TypeMirror},
    {"main_mirror_2", PropClass::Mirror, T::TypeMirror},
    {"main_operating_1", PropClass::Collisable, T::TypeOperating1},
    {"main_operating_2", PropClass::Collisable, T::TypeOperating2},
    {"main_operating_3", PropClass::Collisable, T::TypeOperating3},
    {"main_plant", PropClass::Plant, T::TypePlant},
    {"main_side_thunder", PropClass::Terrain, T::TypeSideThunder},
    {"main_side_window", PropClass::Terrain, T::TypeSideWindow},
    {"main_stretcher", PropClass::Collisable, T::TypeStretcher},
    {"main_switch_hint_1", PropClass::Terrain, T::TypeSwitchHint1},
    {"main_switch_hint_2", PropClass::Terrain, T::TypeSwitchHint2},
    {"main_switch_hint_3", PropClass::Terrain, T::TypeSwitch},
    {"main_switch", PropClass::Terrain, T::TypeSwitch},
    {"main_mouth_1", PropClass::Mouth, T::TypeMouth},
    {"main_mouth_2", PropClass::Terrain, T::TypeUnknown},
    {"main_blood_1", PropClass::Blood, T::TypeBlood1},
    {"main_blood_2", PropClass::Blood, T::TypeBlood2},
    {"main_hand_1", PropClass::Hands, T::TypeHands},
    {"main_bed.png", PropClass::Terrain, T::TypeUnknown},
    {"main_tra", PropClass::Terrain, T::TypeUnknown},
    {"", PropClass::Terrain, T::TypeUnknown},
};

// Some rules take a whole name and others a beginning, and the table shows the difference: a
// fourth locker or a name with a file ending matches nothing, while main_keyhole still counts as a
// key. The third switch hint has no rule of its own and so falls to the wider switch rule. A name
// that matches nothing, the empty one included, becomes plain terrain of unknown type.
TEST(PropFactoryRules, EveryNameFallsUnderItsRule) {
    for (const NameCase& c : kNameCases) {
        const PropFactory::PropRule rule = PropFactory::classifyPropName(c.name);
        // The checks do not stop the loop, so one run lists every name that is sorted wrongly.
        EXPECT_EQ(rule.propClass, c.propClass) << c.name;
        EXPECT_EQ(rule.type, c.type) << c.name;
    }
}

class PropFactoryBuild : public ActorStage {};

// Every row goes through the same factory call, which returns the base type, so a cast at run time
// is what tells a collisable prop from a plain one.
TEST_F(PropFactoryBuild, BuildsThePlainAndCollisablePropsWithTheirPictures) {
    struct Built {
        const char* name;
        bool collisable;
        T::Type type;
        const char* frame;
    };
    const Built cases[] = {
        {"main_art", false, T::TypeArt, "main_art.png"},
        {"main_ghost_face", false, T::TypeGhostFace, "main_ghost_face.png"},
        {"main_side_thunder", false, T::TypeSideThunder, "main_side_thunder.png"},
        {"main_side_window", false, T::TypeSideWindow, "main_side_window.png"},
        {"main_switch_hint_1", false, T::TypeSwitchHint1, "main_switch_hint_1.png"},
        {"main_switch_hint_2", false, T::TypeSwitchHint2, "main_switch_hint_2.png"},
        {"main_bed", true, T::TypeBed, "main_bed.png"},
        {"main_chair", true, T::TypeChair, "main_chair.png"},
        {"main_operating_1", true, T::TypeOperating1, "main_operating_1.png"},
        {"main_operating_2", true, T::TypeOperating2, "main_operating_2.png"},
        {"main_operating_3", true, T::TypeOperating3, "main_operating_3.png"},
        {"main_stretcher", true, T::TypeStretcher, "main_stretcher.png"},
    };
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const Built& c : cases) {
        TerrainSprite* prop = TerrainSprite::create(c.name);
        ASSERT_NE(prop, nullptr) << c.name;
        EXPECT_EQ(dynamic_cast<CollisableSprite*>(prop) != nullptr, c.collisable) << c.name;
        EXPECT_EQ(prop->getType(), c.type) << c.name;
        EXPECT_FALSE(prop->getOnSight()) << c.name;
        // Frames are compared by address: the prop must use the cached frame, not a copy with the
        // same picture.
        EXPECT_EQ(prop->getSpriteFrame(), frames.getSpriteFrameByName(c.frame)) << c.name;
    }
}

TEST_F(PropFactoryBuild, NamesWithoutAPictureGiveNoPropAndAskForNoPicture) {
    // The switch names do have a rule and a type, yet they end as a null pointer just like the
    // unknown ones, so callers must check the result.
    for (const char* name : {"main_switch", "main_switch_hint_3", "main_unknown", ""})
        EXPECT_EQ(TerrainSprite::create(name), nullptr) << name;
}

TEST_F(PropFactoryBuild, PropsWithAClassOfTheirOwnAreBuiltAsThatClass) {
    struct Classed {
        const char* name;
        T::Type type;
        // A cast needs its class at compile time, so each row brings its own check. Lambdas that
        // capture nothing convert to this plain function pointer.
        bool (*isClass)(TerrainSprite*);
        const char* frame;
    };
    // The number in a name does not always choose the picture: the third locker and the second
    // mirror start with the frame of the first, whereas the two bloods each have their own.
    const Classed cases[] = {
        {"main_locker_1", T::TypeLocker,
         [](TerrainSprite* p) { return dynamic_cast<LockerSprite*>(p) != nullptr; },
         "main_locker_1.png"},
        {"main_locker_3", T::TypeLocker,
         [](TerrainSprite* p) { return dynamic_cast<LockerSprite*>(p) != nullptr; },
         "main_locker_1.png"},
        {"main_mirror_1", T::TypeMirror,
         [](TerrainSprite* p) { return dynamic_cast<MirrorSprite*>(p) != nullptr; },
         "main_mirror_1.png"},
        {"main_mirror_2", T::TypeMirror,
         [](TerrainSprite* p) { return dynamic_cast<MirrorSprite*>(p) != nullptr; },
         "main_mirror_1.png"},
        {"main_plant", T::TypePlant,
         [](TerrainSprite* p) { return dynamic_cast<PlantSprite*>(p) != nullptr; },
         "main_plant.png"},
        {"main_mouth_1", T::TypeMouth,
         [](TerrainSprite* p) { return dynamic_cast<MouthSprite*>(p) != nullptr; },
         "main_mouth_1.png"},
        {"main_blood_1", T::TypeBlood1,
         [](TerrainSprite* p) { return dynamic_cast<BloodSprite*>(p) != nullptr; },
         "main_blood_1.png"},
        {"main_blood_2", T::TypeBlood2,
         [](TerrainSprite* p) { return dynamic_cast<BloodSprite*>(p) != nullptr; },
         "main_blood_2.png"},
        {"main_hand_1", T::TypeHands,
         [](TerrainSprite* p) { return dynamic_cast<HandsSprite*>(p) != nullptr; },
         "main_hand_1.png"},
    };
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const Classed& c : cases) {
        TerrainSprite* prop = TerrainSprite::create(c.name);
        ASSERT_NE(prop, nullptr) << c.name;
        EXPECT_TRUE(c.isClass(prop)) << c.name;
        EXPECT_EQ(prop->getType(), c.type) << c.name;
        // Mouths and hands start animating at once, but only in the next action step.
        EXPECT_EQ(prop->getSpriteFrame(), frames.getSpriteFrameByName(c.frame)) << c.name;
    }
}

// Building by type skips the rules for names and can only make kinds that have a picture of their
// own. Both classes must answer the rest with a null pointer, even kinds that can be built from a
// name, such as lockers and mirrors.
TEST_F(PropFactoryBuild, KindsWithoutAPictureCannotBeBuiltPlain) {
    for (T::Type type :
         {T::TypeUnknown, T::TypeGoal, T::TypeItemKey, T::TypeLocker, T::TypeMirror, T::TypeSwitch,
          T::TypeTrapDoor, T::TypeMouth, T::TypeHands, T::TypeRoomDoor}) {
        EXPECT_EQ(TerrainSprite::create(type), nullptr) << type;
        EXPECT_EQ(CollisableSprite::create(type), nullptr) << type;
    }
}

// The flag is simply the last report received; a new prop starts out of sight.
TEST_F(PropFactoryBuild, OnSightFollowsTheWorldsReports) {
    TerrainSprite* window = TerrainSprite::create(T::TypeSideWindow);
    ASSERT_NE(window, nullptr);
    window->processOnSight();
    EXPECT_TRUE(window->getOnSight());
    window->processOutSight();
    EXPECT_FALSE(window->getOnSight());
}

TEST_F(PropFactoryBuild, CollisionRectanglesAndRangesByKind) {
    struct RectCase {
        T::Type type;
        eng::Rect rect;
        float rangeSQ;
    };
    // The squared range is that of half the rectangle's longer side: the bed is 52 wide, so 26 *
    // 26 = 676, and the plant is 60 high, so 30 * 30 = 900. For the second blood 30.5 * 30.5 is
    // 930.25, which is held as the whole number 930.
    const RectCase cases[] = {
        {T::TypeBed, {6, 0, 52, 32}, 676},         {T::TypeChair, {0, 0, 32, 20}, 256},
        {T::TypeOperating2, {0, 0, 32, 32}, 256},  {T::TypeOperating3, {7, 0, 18, 32}, 256},
        {T::TypeOperating1, {0, 0, 64, 32}, 1024}, {T::TypePlant, {2, 2, 28, 60}, 900},
        {T::TypeStretcher, {4, 0, 56, 32}, 784},   {T::TypeBlood1, {18, 32, 116, 44}, 3364},
        {T::TypeBlood2, {13, 23, 61, 28}, 930},
    };
    for (const RectCase& c : cases) {
        CollisableSprite* prop = CollisableSprite::create(c.type);
        ASSERT_NE(prop, nullptr) << c.type;
        // At the parent's origin with the anchor at the picture's corner, the parent's
        // coordinates are the picture's own.
        prop->setAnchorPoint({0, 0});
        EXPECT_EQ(prop->getCollisionRect(), c.rect) << c.type;
        // The comparison is exact, so a range that kept its fraction would fail for the second
        // blood.
        EXPECT_EQ(prop->getCheckCollisonRangeSQ(), c.rangeSQ) << c.type;
        // The rectangle lies inside the picture it belongs to.
        const eng::Size picture = prop->getContentSize();
        EXPECT_LE(c.rect.getMaxX(), picture.width) << c.type;
        EXPECT_LE(c.rect.getMaxY(), picture.height) << c.type;
    }
}

TEST_F(PropFactoryBuild, CollisionRectangleFollowsPositionAnchorAndScale) {
    CollisableSprite* chair = CollisableSprite::create(T::TypeChair);  // 32 x 32, rect 0,0,32,20
    ASSERT_NE(chair, nullptr);
    layer->addChild(chair);
    // A negative anchor pushes the picture up from its position, by 0.6 * 32 = 19.2 here, so the
    // rectangle starts at 219.2. Across, the anchor is 0 and nothing shifts.
    chair->setAnchorPoint({0, -0.6f});  // the map's "offset 2" placement
    chair->setPosition(100, 200);
    const eng::Rect placed = chair->getCollisionRect();
    EXPECT_FLOAT_EQ(placed.getMinX(), 100);
    EXPECT_NEAR(placed.getMinY(), 200 + 0.6f * 32, 1e-4);
    EXPECT_FLOAT_EQ(placed.size.width, 32);
    EXPECT_FLOAT_EQ(placed.size.height, 20);

    CollisableSprite* bed = CollisableSprite::create(T::TypeBed);  // 64 x 44, rect 6,0,52,32
    ASSERT_NE(bed, nullptr);
    bed->setAnchorPoint({0, 0});
    bed->setPosition(10, 10);
    // The scale applies to the rectangle's offset as well as to its size: 6 becomes 12, and 52 x
    // 32 becomes 104 x 64. The position itself is not scaled, so the left edge is 10 + 12 = 22.
    bed->setScale(2);
    const eng::Rect scaled = bed->getCollisionRect();
    EXPECT_FLOAT_EQ(scaled.getMinX(), 10 + 12);
    EXPECT_FLOAT_EQ(scaled.getMinY(), 10);
    EXPECT_FLOAT_EQ(scaled.size.width, 104);
    EXPECT_FLOAT_EQ(scaled.size.height, 64);
}

// The animations live in a cache shared by all props, so registering them again must leave
// existing entries alone.
TEST_F(PropFactoryBuild, ItemAnimationsAreRegisteredOnce) {
    auto& cache = eng::AnimationCache::getInstance();
    TerrainSprite::makeAnimation();
    eng::Animation* power = cache.getAnimation("item_power_up");
    eng::Animation* key = cache.getAnimation("item_key");
    ASSERT_NE(power, nullptr);
    ASSERT_NE(key, nullptr);
    // The count has to hold before the first frame is read from the list.
    ASSERT_EQ(power->getFrames().size(), 2u);
    EXPECT_EQ(power->getFrames()[0].get(),
              eng::SpriteFrameCache::getInstance().getSpriteFrameByName("main_item_1.png"));
    EXPECT_EQ(key->getFrames()[1].get(),
              eng::SpriteFrameCache::getInstance().getSpriteFrameByName("main_key_2.png"));
    EXPECT_FLOAT_EQ(power->getDelayPerUnit(), 0.1f);
    // A door may change a shared animation's delay; building again keeps the change.
    power->setDelayPerUnit(0.5f);
    TerrainSprite::makeAnimation();
    // The same address shows that the entry was kept and not replaced by an equal one, and the
    // delay of 0.5 shows that it was not reset to 0.1 either.
    EXPECT_EQ(cache.getAnimation("item_power_up"), power);
    EXPECT_FLOAT_EQ(power->getDelayPerUnit(), 0.5f);
}

}  // namespace
