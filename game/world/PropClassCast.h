#pragma once

// A terrain prop seen as the class PropFactory built it as: the world sorts props by the
// rule that built them instead of asking each prop its class (a failed dynamic_cast per kind
// was most of a prop's placement). Debug builds check that the rule told the truth.

#include <cassert>

#include "game/actors/TerrainSprite.h"

template <class T>
T* builtAs(TerrainSprite* prop) {
    assert(dynamic_cast<T*>(prop) == static_cast<T*>(prop));
    return static_cast<T*>(prop);
}
