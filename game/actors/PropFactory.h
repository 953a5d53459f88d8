#pragma once

// Turns the name a stage map gives a prop into the prop. The rules are tried in order and the
// first that matches decides the class and the kind; a prefix rule compares the first 9
// characters ("main_key": 8).

#include <string>

#include "game/actors/TerrainSprite.h"

namespace PropFactory {

// The class a rule builds.
enum class PropClass {
    Terrain,
    Collisable,
    Goal,
    Item,
    Locker,
    Mirror,
    Plant,
    Mouth,
    Blood,
    Hands,
};

struct PropRule {
    PropClass propClass = PropClass::Terrain;
    TerrainSprite::Type type = TerrainSprite::TypeUnknown;
};

// Which rule a name falls under. A name that matches none is a plain prop of TypeUnknown, and
// like a switch ("main_swit...") it has no picture, so it cannot be built.
PropRule classifyPropName(const std::string& name);

// Builds the prop a rule names (the name is for classes that pick their picture by it); null
// when its init fails (a kind without a picture, or a picture that is not loaded).
TerrainSprite* buildProp(const PropRule& rule, const std::string& name);

// classifyPropName, then buildProp.
TerrainSprite* createProp(const std::string& name);

}  // namespace PropFactory
