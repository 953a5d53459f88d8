/*
 * Looks a frame up by name and puts it on the sprite, which keeps its old picture on a miss.
 */
#include "game/actors/ActorFrames.h"

#include "engine/resources/SpriteFrameCache.h"

namespace actors {

bool showFrame(eng::Sprite& sprite, const std::string& frameName) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame)
        return false;
    sprite.setSpriteFrame(frame);
    return true;
}

}  // namespace actors
