/*
 * Keeps frames by name and puts off reading an atlas until a lookup misses or a removal by name or
 * file needs its frames. All additions draw numbers from one counter, and a postponed atlas takes
 * its number when it is requested, not when it is read. The late read compares that number with
 * those of the frames already present, so its place in the order does not depend on when it
 * happens.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <algorithm>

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
    frames_[name] = {frame, ++additions_};
}

void SpriteFrameCache::addSpriteFramesWithFileWhenNeeded(const std::string& plist) {
    deferred_.push_back({plist, ++additions_});
}

void SpriteFrameCache::loadDeferredAtlases() {
    // Taken first: reading one atlas must not start on the others again.
    std::vector<DeferredAtlas> waiting;
    waiting.swap(deferred_);
    // An atlas that fails here has been logged and is not queued again.
    for (const DeferredAtlas& atlas : waiting) addSpriteFramesAt(atlas.plist, atlas.addedAt);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Read in full now, it need not be read again later.
    std::erase_if(deferred_, [&](const DeferredAtlas& atlas) { return atlas.plist == plist; });
    // The fresh number is the highest so far, so these frames replace existing ones of the same
    // name.
    return addSpriteFramesAt(plist, ++additions_);
}

bool SpriteFrameCache::addSpriteFramesWithData(std::string_view plistText, const std::string& key,
                                               const std::string& plistPath) {
    return addSpriteFramesWithDataAt(plistText, key, plistPath, ++additions_);
}

SpriteFrame* SpriteFrameCache::frameNamed(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (SpriteFrame* frame = frameNamed(name))
        return frame;
    if (!deferred_.empty()) {
        loadDeferredAtlases();
        if (SpriteFrame* frame = frameNamed(name))
            return frame;
    }
    // The warning comes once per name until an atlas adds that name; the handler runs on every
    // miss.
    if (reportedMissing_.insert(name).second) {
        ENG_LOG_WARN("sprite", "missing sprite frame: %s", name.c_str());
    }
    if (missHandler_)
        missHandler_(name);
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) {
    if (!frames_.count(name) && !deferred_.empty())
        loadDeferredAtlases();
    return frames_.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // What an atlas put off would have added must be there to be removed.
    loadDeferredAtlases();
    auto it = framesByFile_.find(plist);
    if (it == framesByFile_.end())
        return;
    for (const auto& [name, frame] : it->second) {
        auto found = frames_.find(name);
        // If atlas A and then B added "hero", A's record still lists it, but the pointers differ,
        // so B's frame stays.
        if (found != frames_.end() && found->second.frame.get() == frame)
            frames_.erase(found);
    }
    framesByFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    loadDeferredAtlases();
    frames_.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    // Postponed atlases are dropped unread, since whatever they would have added goes too.
    deferred_.clear();
    frames_.clear();
    framesByFile_.clear();
}

}  // namespace eng
