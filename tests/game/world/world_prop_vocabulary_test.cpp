// Every prop name a map may give builds its prop and lands in its lists, and a name that
// cannot be built is refused with a line naming the map, the cell and the name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/base/Log.h"
#include "game/actors/BloodSprite.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/MouthSprite.h"
#include "game/actors/PlantSprite.h"
#include "game/actors/RoomDoorSprite.h"

using eng::Vec2;

namespace {

// The values a case can claim. All but Decor stand for a list the world keeps; Decor stands for
// the decor layer itself. A new value needs a branch in propsIn and an entry in allLists, or the
// vocabulary test never looks at it.
enum class List { Collision, Locker, GhostPlant, Mirror, Mouth, Hands, Blood, Item, Decor };

struct VocabularyCase {
    const char* name;
    int column;
    int row;
    TerrainSprite::Type type;
    // The complete set, not a minimum: the vocabulary test also fails when the prop turns up in a
    // list left out here. A mirror therefore names both Decor and Mirror.
    std::vector<List> lists;
};

// fixture_prop_vocabulary.tmx: 12 x 12 tiles of 32 points; one name per cell. The names the
// stages' tileset lacks come from an embedded second tileset.
const VocabularyCase kCases[] = {
    {"main_bed", 1, 2, TerrainSprite::TypeBed, {List::Collision}},
    {"main_chair", 3, 2, TerrainSprite::TypeChair, {List::Collision}},
    {"main_operating_1", 5, 2, TerrainSprite::TypeOperating1, {List::Collision}},
    {"main_operating_2", 8, 2, TerrainSprite::TypeOperating2, {List::Collision}},
    {"main_operating_3", 10, 2, TerrainSprite::TypeOperating3, {List::Collision}},
    {"main_plant", 1, 4, TerrainSprite::TypePlant, {List::Collision}},
    {"main_plant ghost", 2, 4, TerrainSprite::TypePlant, {List::Collision, List::GhostPlant}},
    {"main_item", 8, 4, TerrainSprite::TypeItemPower, {List::Item}},
    {"main_key", 10, 4, TerrainSprite::TypeItemKey, {List::Item}},
    {"main_locker_2", 3, 6, TerrainSprite::TypeLocker, {List::Collision, List::Locker}},
    {"main_locker_3", 4, 6, TerrainSprite::TypeLocker, {List::Collision, List::Locker}},
    {"main_mirror_1", 5, 6, TerrainSprite::TypeMirror, {List::Decor, List::Mirror}},
    {"main_mirror_2", 7, 6, TerrainSprite::TypeMirror, {List::Decor, List::Mirror}},
    {"main_stretcher", 9, 6, TerrainSprite::TypeStretcher, {List::Collision}},
    {"main_mouth_1", 1, 8, TerrainSprite::TypeMouth, {List::Mouth}},
    {"main_hand_1", 6, 8, TerrainSprite::TypeHands, {List::Hands}},
    {"main_blood_1", 8, 8, TerrainSprite::TypeBlood1, {List::Blood}},
    {"main_blood_2", 1, 10, TerrainSprite::TypeBlood2, {List::Blood}},
    {"main_side_window", 4, 10, TerrainSprite::TypeSideWindow, {List::Decor}},
    {"main_side_window flipped", 5, 10, TerrainSprite::TypeSideWindow, {List::Decor}},
    {"main_side_thunder", 6, 10, TerrainSprite::TypeSideThunder, {List::Decor}},
    {"main_art", 7, 10, TerrainSprite::TypeArt, {List::Decor}},
    {"main_ghost_face", 8, 10, TerrainSprite::TypeGhostFace, {List::Decor}},
    {"main_switch_hint_1", 9, 10, TerrainSprite::TypeSwitchHint1, {List::Decor}},
    {"main_switch_hint_2", 10, 10, TerrainSprite::TypeSwitchHint2, {List::Decor}},
};

template <class T>
std::vector<TerrainSprite*> asProps(const std::vector<T*>& list) {
    // The braces pick vector's iterator-range constructor, because an iterator is not a
    // TerrainSprite pointer. Each element is upcast on the way, so T must be a complete type here,
    // which is why the actor headers are included. The copies are borrowed pointers.
    return {list.begin(), list.end()};
}

// Gives every list the same element type, so one loop can ask the same question of all of them.
// Each call builds a fresh vector from the world's present state.
std::vector<TerrainSprite*> propsIn(const GameWorldNode& world, List list) {
    switch (list) {
        case List::Collision:
            return asProps(world.getCollisionObject());
        case List::Locker:
            return asProps(world.getLockerObjects());
        case List::GhostPlant:
            return asProps(world.getGhostPlantObjects());
        case List::Mirror:
            return asProps(world.getMirrorObjects());
        case List::Mouth:
            return asProps(world.getMouthObjects());
        case List::Hands:
            return asProps(world.getHandsObjects());
        case List::Blood:
            return asProps(world.getBloodObjects());
        case List::Item:
            return asProps(world.getItemObjects());
        // Decor has no list of its own, so it is read from the layer's children. The cast drops
        // nodes that are not props.
        case List::Decor: {
            std::vector<TerrainSprite*> props;
            for (eng::Node* child : world.getDecorLayer()->getChildren())
                if (auto* prop = dynamic_cast<TerrainSprite*>(child))
                    props.push_back(prop);
            return props;
        }
    }
    // Reached only by a value outside the enum. With no default branch in the switch, a compiler
    // that warns about unhandled enum values can point out a forgotten one.
    return {};
}

bool contains(const std::vector<TerrainSprite*>& list, const TerrainSprite* prop) {
    return std::find(list.begin(), list.end(), prop) != list.end();
}

class PropVocabularyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink goes in before the map is loaded, because names are refused during the load. It
        // keeps `this`, so TearDown must put the previous sink back before the fixture is
        // destroyed.
        previousSink_ =
            eng::setLogSink([this](eng::LogLevel, std::string_view tag, std::string_view message) {
                // Other tags are dropped whatever their level, so the count of lines taken later
                // is about the world alone.
                if (tag == "world")
                    lines_.emplace_back(message);
            });
        world_ = GameWorldNode::createWithMapFile(1, "fixture_prop_vocabulary.tmx");
        // A failure here skips the test body, but gtest still runs TearDown, so the log sink is
        // restored in that case too.
        ASSERT_NE(world_, nullptr);
    }
    void TearDown() override { eng::setLogSink(previousSink_); }

    // Every prop in either layer standing on the upper-left corner of the cell.
    std::vector<TerrainSprite*> propsOnCell(int column, int row) const {
        std::vector<TerrainSprite*> found;
        for (eng::Node* layer : {world_->getActorLayer(), world_->getDecorLayer()}) {
            for (eng::Node* child : layer->getChildren()) {
                auto* prop = dynamic_cast<TerrainSprite*>(child);
                if (!prop)
                    continue;
                // Just inside the corner, so the tile is the prop's own.
                const Vec2 tile =
                    world_->tileCoordinateForPosition(prop->getPosition() + Vec2{1, -1});
                if (tile == Vec2(static_cast<float>(column), static_cast<float>(row)))
                    found.push_back(prop);
            }
        }
        return found;
    }

    // A member, so it is in place before SetUp builds the world and stays until the fixture is
    // destroyed.
    world_test::ContentEnvironment env_;
    GameWorldNode* world_ = nullptr;
    std::vector<std::string> lines_;
    eng::LogSink previousSink_;
};

TEST_F(PropVocabularyTest, EveryNameBuildsItsPropIntoItsLists) {
    const std::vector<List> allLists{List::Collision, List::Locker, List::GhostPlant,
                                     List::Mirror,    List::Mouth,  List::Hands,
                                     List::Blood,     List::Item,   List::Decor};
    for (const VocabularyCase& c : kCases) {
        const std::vector<TerrainSprite*> props = propsOnCell(c.column, c.row);
        // Guards front() against an empty cell and catches a prop built twice. Being fatal, it
        // also ends the loop, so the cases after the failing one go unchecked.
        ASSERT_EQ(props.size(), 1u) << c.name;
        TerrainSprite* prop = props.front();
        EXPECT_EQ(prop->getType(), c.type) << c.name;
        for (List list : allLists) {
            // Checks both directions. For "main_plant ghost" it is true for Collision and
            // GhostPlant and false for the other seven lists.
            const bool expected = std::find(c.lists.begin(), c.lists.end(), list) != c.lists.end();
            EXPECT_EQ(contains(propsIn(*world_, list), prop), expected)
                << c.name << " in list " << static_cast<int>(list);
        }
    }
}

TEST_F(PropVocabularyTest, LockerFramesBuildOneLockerPerSideWithItsContents) {
    // (1, 6): left "key", right "none"; (2, 6): left "enemy_2", right "mob".
    const std::vector<TerrainSprite*> keyCell = propsOnCell(1, 6);
    // One prop and not two: the side marked "none" builds no locker.
    ASSERT_EQ(keyCell.size(), 1u);
    auto* key = dynamic_cast<LockerSprite*>(keyCell.front());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getLockerType(), LockerSprite::LockerKey);
    EXPECT_EQ(key->getAnchorPoint(), Vec2(0, 1.0f / 3.0f));

    const std::vector<TerrainSprite*> enemyCell = propsOnCell(2, 6);
    ASSERT_EQ(enemyCell.size(), 2u);
    for (TerrainSprite* prop : enemyCell) {
        auto* locker = dynamic_cast<LockerSprite*>(prop);
        ASSERT_NE(locker, nullptr);
        // "enemy_2" and "mob" are different contents but give the same locker type.
        EXPECT_EQ(locker->getLockerType(), LockerSprite::LockerEnemy);
        EXPECT_FALSE(locker->isFlippedX());
        const eng::Rect box = locker->getBoundingBox();
        // The expected depth comes from the middle of the locker's top edge, since y grows
        // upwards, and not from its position.
        EXPECT_EQ(locker->getLocalZOrder(),
                  world_->getZOrderForPosition({box.getMidX(), box.getMaxY()}));
    }
    // Left in the left half of the cell, right in the right half.
    std::vector<float> xs{enemyCell[0]->getBoundingBox().getMinX(),
                          enemyCell[1]->getBoundingBox().getMinX()};
    // Sorted so that the check does not depend on which side was built first. Column 2 starts at 2
    // * 32 = 64, and its right half at 64 + 16 = 80.
    std::sort(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(xs[0], 64);
    EXPECT_FLOAT_EQ(xs[1], 80);
    // One locker from (1, 6), two from (2, 6) and one each from (3, 6) and (4, 6).
    EXPECT_EQ(world_->getLockerObjects().size(), 5u);

    // The key item and the key locker: both goals start padlocked.
    EXPECT_EQ(world_->getKeyRequire(), 2);
    ASSERT_EQ(world_->getGoalObjects().size(), 2u);
    for (GoalSprite* goal : world_->getGoalObjects())
        EXPECT_EQ(goal->getStatus(), GoalSprite::StatusLocked);
}

TEST_F(PropVocabularyTest, FloorPropsLieUnderEverythingAndMirrorsWatchTheirTile) {
    // These loops would pass on empty lists; the vocabulary test is what shows that each list
    // holds its props.
    for (List list : {List::Mouth, List::Hands, List::Blood}) {
        for (TerrainSprite* prop : propsIn(*world_, list)) {
            EXPECT_EQ(prop->getParent(), world_->getActorLayer());
            EXPECT_EQ(prop->getLocalZOrder(), 0);
        }
    }
    for (MirrorSprite* mirror : world_->getMirrorObjects()) {
        EXPECT_TRUE(mirror->getShouldReflect());
        // Anchored (-0.3, -0.1) at the corner, the 40-point mirror is centred on the right
        // edge of its cell, so the tile 16 points below its middle is the next one's.
        const Vec2 cell = world_->tileCoordinateForPosition(mirror->getPosition() + Vec2{1, -1});
        // For the mirror in column 5 the corner is at x = 160 and the left edge at 160 + 0.3 * 40
        // = 172. The middle is then at 192, where column 6 begins, so (6, 6) is expected.
        EXPECT_EQ(mirror->getSensorCoordinate(), cell + Vec2(1, 0));
    }
    // A ghost plant has two ghosts; both plants block the cell under their pot.
    ASSERT_EQ(world_->getGhostPlantObjects().size(), 1u);
    EXPECT_EQ(world_->getGhostPlantObjects().front()->getGhosts().size(), 2u);
    // The grid is indexed by row first, then column: the plants at (1, 4) and (2, 4) are read as
    // [4][1] and [4][2].
    EXPECT_EQ(world_->getWalkGrid()[4][1], 1);
    EXPECT_EQ(world_->getWalkGrid()[4][2], 1);
}

TEST_F(PropVocabularyTest, ANameThatBuildsNothingIsRefusedWithItsMapCellAndName) {
    // (3, 8): "main_switch_board" falls under the switch prefix, which has no picture.
    EXPECT_TRUE(propsOnCell(3, 8).empty());
    // All three parts must stand in the same line; spread over several lines they would not count.
    const auto refused = std::find_if(lines_.begin(), lines_.end(), [](const std::string& line) {
        return line.find("fixture_prop_vocabulary.tmx") != std::string::npos &&
               line.find("(3, 8)") != std::string::npos &&
               line.find("\"main_switch_board\"") != std::string::npos;
    });
    EXPECT_NE(refused, lines_.end());
    // Any further line with the world tag fails this, so it also shows that the rest of the
    // fixture loads without a message.
    EXPECT_EQ(lines_.size(), 1u) << "only the one name is refused";
}

TEST(StagePlacement, StagesOneAndTwoPlaceEveryNamedCell) {
    world_test::ContentEnvironment env;
    struct Stage {
        int number;
        std::size_t namedCells;
    };
    // A locker cell counts once per locker it holds (stage 2 has one pair).
    for (const Stage stage : {Stage{1, 20}, Stage{2, 16}}) {
        GameWorldNode* world = GameWorldNode::create(stage.number);
        ASSERT_NE(world, nullptr);
        std::size_t props = 0;
        for (eng::Node* layer : {world->getActorLayer(), world->getDecorLayer()}) {
            // Counts props over both layers instead of looking at cells, so a name that builds
            // nothing lowers the total and one built twice raises it.
            for (eng::Node* child : layer->getChildren()) {
                // Room doors come from the "room" layers.
                if (!dynamic_cast<RoomDoorSprite*>(child))
                    props += dynamic_cast<TerrainSprite*>(child) ? 1 : 0;
            }
        }
        EXPECT_EQ(props, stage.namedCells) << "stage " << stage.number;
    }
}

}  // namespace
