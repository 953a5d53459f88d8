/*
 * Maps a prop name to a class and a kind through a fixed table, then calls the create function of
 * that class. The two steps are separate, so a name can be classified without building anything.
 * An unmatched name still yields a rule, and the failure shows only when buildProp returns null.
 */
#include "game/actors/PropFactory.h"

#include <array>
#include <string_view>

#include "game/actors/BloodSprite.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/MouthSprite.h"
#include "game/actors/PlantSprite.h"

namespace PropFactory {

namespace {

enum class Match { Equals, Prefix };

// The text is a view of a string literal, which lives as long as the program, so the table can be
// constexpr and owns nothing.
struct NamedRule {
    Match match;
    std::string_view text;
    PropRule rule;
};

using T = TerrainSprite;
using C = PropClass;

// Order matters: "main_switch_hint_1" must be tried before the "main_swit" prefix.
constexpr std::array kRules = {
    NamedRule{Match::Equals, "main_art", {C::Terrain, T::TypeArt}},
    NamedRule{Match::Equals, "main_bed", {C::Collisable, T::TypeBed}},
    NamedRule{Match::Equals, "main_chair", {C::Collisable, T::TypeChair}},
    NamedRule{Match::Equals, "main_ghost_face", {C::Terrain, T::TypeGhostFace}},
    NamedRule{Match::Prefix, "main_trap", {C::Goal, T::TypeTrapDoor}},
    NamedRule{Match::Prefix, "main_goal", {C::Goal, T::TypeGoal}},
    NamedRule{Match::Prefix, "main_item", {C::Item, T::TypeItemPower}},
    NamedRule{Match::Prefix, "main_key", {C::Item, T::TypeItemKey}},
    NamedRule{Match::Equals, "main_locker_1", {C::Locker, T::TypeLocker}},
    NamedRule{Match::Equals, "main_locker_2", {C::Locker, T::TypeLocker}},
    NamedRule{Match::Equals, "main_locker_3", {C::Locker, T::TypeLocker}},
    NamedRule{Match::Equals, "main_mirror_1", {C::Mirror, T::TypeMirror}},
    // The reflection's own name: a map author who writes it means a mirror.
    NamedRule{Match::Equals, "main_mirror_2", {C::Mirror, T::TypeMirror}},
    NamedRule{Match::Equals, "main_operating_1", {C::Collisable, T::TypeOperating1}},
    NamedRule{Match::Equals, "main_operating_2", {C::Collisable, T::TypeOperating2}},
    NamedRule{Match::Equals, "main_operating_3", {C::Collisable, T::TypeOperating3}},
    NamedRule{Match::Equals, "main_plant", {C::Plant, T::TypePlant}},
    NamedRule{Match::Equals, "main_side_thunder", {C::Terrain, T::TypeSideThunder}},
    NamedRule{Match::Equals, "main_side_window", {C::Terrain, T::TypeSideWindow}},
    NamedRule{Match::Equals, "main_stretcher", {C::Collisable, T::TypeStretcher}},
    NamedRule{Match::Equals, "main_switch_hint_1", {C::Terrain, T::TypeSwitchHint1}},
    NamedRule{Match::Equals, "main_switch_hint_2", {C::Terrain, T::TypeSwitchHint2}},
    NamedRule{Match::Prefix, "main_swit", {C::Terrain, T::TypeSwitch}},
    NamedRule{Match::Equals, "main_mouth_1", {C::Mouth, T::TypeMouth}},
    NamedRule{Match::Equals, "main_blood_1", {C::Blood, T::TypeBlood1}},
    NamedRule{Match::Equals, "main_blood_2", {C::Blood, T::TypeBlood2}},
    NamedRule{Match::Equals, "main_hand_1", {C::Hands, T::TypeHands}},
};

bool matches(const NamedRule& rule, std::string_view name) {
    // Equals needs the whole name, so "main_plant.png" does not match "main_plant". Prefix accepts
    // any ending: "main_item_1" and "main_item_2" both give TypeItemPower.
    return rule.match == Match::Equals ? name == rule.text : name.starts_with(rule.text);
}

}  // namespace

PropRule classifyPropName(const std::string& name) {
    // The first match ends the search. "main_switch_hint_2" stops at its own rule, while
    // "main_switch_3" passes both hint rules and falls to the "main_swit" prefix as TypeSwitch. A
    // new exact name that begins with an existing prefix must therefore stand above that prefix.
    for (const NamedRule& rule : kRules) {
        if (matches(rule, name))
            return rule.rule;
    }
    return {C::Terrain, T::TypeUnknown};
}

TerrainSprite* buildProp(const PropRule& rule, const std::string& /*name*/) {
    // Classes that cover several kinds are given the type. The others take no argument, as
    // PlantSprite shows: its init sets TypePlant itself. The three locker names thus all lead to
    // the same call, and their number is not passed on.
    switch (rule.propClass) {
        case C::Terrain:
            return TerrainSprite::create(rule.type);
        case C::Collisable:
            return CollisableSprite::create(rule.type);
        case C::Goal:
            return GoalSprite::create(rule.type);
        case C::Item:
            return ItemSprite::create(rule.type);
        case C::Locker:
            return LockerSprite::create();
        case C::Mirror:
            return MirrorSprite::create();
        case C::Plant:
            return PlantSprite::create();
        case C::Mouth:
            return MouthSprite::create();
        case C::Blood:
            return BloodSprite::create(rule.type);
        case C::Hands:
            return HandsSprite::create();
    }
    // Reached only if propClass holds a value outside the enum. With no default in the switch, a
    // compiler can warn when a new class has no case.
    return nullptr;
}

TerrainSprite* createProp(const std::string& name) {
    return buildProp(classifyPropName(name), name);
}

}  // namespace PropFactory
