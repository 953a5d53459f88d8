#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"

namespace eng {

// The plist atlas reader is under construction; until then no atlas loads.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    ENG_LOG_WARN("sprite", "cannot read atlas %s: atlas reader not built yet", plist.c_str());
    return false;
}

}  // namespace eng
