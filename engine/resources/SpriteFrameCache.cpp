#include "engine/resources/SpriteFrameCache.h"

#include "engine/base/Log.h"

namespace eng {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (auto it = frames_.find(name); it != frames_.end())
        return it->second.get();
    if (reportedMissing_.insert(name).second) {
        ENG_LOG_WARN("sprite", "missing sprite frame: %s", name.c_str());
    }
    if (missHandler_)
        missHandler_(name);
    return nullptr;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesByFile_.find(plist);
    if (it == framesByFile_.end())
        return;
    for (const auto& [name, frame] : it->second) {
        auto found = frames_.find(name);
        if (found != frames_.end() && found->second.get() == frame)
            frames_.erase(found);
    }
    framesByFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    framesByFile_.clear();
}

}  // namespace eng
