/*
 * Looks up a collision rectangle and squared range by type on init, and carries the rectangle into
 * the parent's coordinates on each query.
 */
#include "game/actors/CollisableSprite.h"

#include <optional>

namespace {

struct CollisionData {
    eng::Rect rect;
    float rangeSQ;
};

// Each squared range is half the rectangle's longer side, squared: the bed's 52 gives 26 * 26 =
// 676, and the second blood pool's 61 gives 930.25, kept as 930.
std::optional<CollisionData> collisionDataForType(TerrainSprite::Type type) {
    using T = TerrainSprite;
    switch (type) {
        case T::TypeBed:
            return CollisionData{{6, 0, 52, 32}, 676};
        case T::TypeChair:
            return CollisionData{{0, 0, 32, 20}, 256};
        case T::TypeOperating2:
            return CollisionData{{0, 0, 32, 32}, 256};
        case T::TypeOperating3:
            return CollisionData{{7, 0, 18, 32}, 256};
        case T::TypeOperating1:
            return CollisionData{{0, 0, 64, 32}, 1024};
        case T::TypePlant:
            return CollisionData{{2, 2, 28, 60}, 900};
        case T::TypeStretcher:
            return CollisionData{{4, 0, 56, 32}, 784};
        case T::TypeBlood1:
            return CollisionData{{18, 32, 116, 44}, 3364};
        case T::TypeBlood2:
            return CollisionData{{13, 23, 61, 28}, 930};
        default:
            return std::nullopt;
    }
}

}  // namespace

CollisableSprite* CollisableSprite::create(Type type) {
    return eng::createAndInit<CollisableSprite>(type);
}

bool CollisableSprite::init(Type type) {
    if (!TerrainSprite::init(type))
        return false;
    const std::optional<CollisionData> data = collisionDataForType(type);
    // Both fields are written even without data, so a repeated init leaves nothing of the former
    // type.
    collisionRect_ = data ? data->rect : eng::Rect();
    checkCollisonRangeSQ_ = data ? data->rangeSQ : 0.0f;
    return true;
}

eng::Rect CollisableSprite::getCollisionRect() const {
    return getNodeToParentTransform().apply(collisionRect_);
}
