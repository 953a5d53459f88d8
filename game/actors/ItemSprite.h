#pragma once

// A thing on the floor the player picks up by walking over it: a power item (type 10), which
// widens the light for a while when used, or a key (type 12) to the stage's padlocks.

#include "engine/base/Geometry.h"
#include "game/actors/CollisableSprite.h"

class ItemSprite : public CollisableSprite {
  public:
    static ItemSprite* create(Type type);
    // Registers "item_power_up" and "item_key" unless the cache has them.
    static void makeAnimation();

    using CollisableSprite::init;
    // False for a type other than 10 and 12, or when the picture is not loaded. The item's
    // animation runs for ever once it is in the cache.
    bool init(Type type) override;
    bool isKey() const { return getType() == TypeItemKey; }

    // Picked up: spins while it flies to `target` in 0.1 s, fades out in 0.1 s and leaves its
    // parent.
    void disappear(const eng::Vec2& target);
};
