#pragma once

// Sprite frames by name, filled from atlas plist files. An atlas may be put off until one of
// its frames is needed: the first screen then reads only the atlases it draws from.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();

    // Reads a TexturePacker-style plist atlas (formats 0 to 3) and adds its frames. The
    // texture is the metadata's realTextureFileName or textureFileName, resolved beside the
    // plist; without metadata, the plist name with ".png". False (with a log line) when the
    // file, its texture or a frame cannot be read; then no frame of it is added.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Reads the atlas only when it is needed: a name not found, anything removed, or
    // loadDeferredAtlases(). The frames are then as if it had been read now: what was added
    // since keeps its names, and a frame it adds replaces what was there before. An atlas
    // read in full in the meantime is not read again.
    void addSpriteFramesWithFileWhenNeeded(const std::string& plist);
    // Reads every atlas still put off, in the order they were put off.
    void loadDeferredAtlases();
    bool hasDeferredAtlases() const { return !deferred_.empty(); }
    // The same from plist text already in memory; `key` names the atlas for removal and
    // `plistPath` is the full path that the texture name is resolved against.
    bool addSpriteFramesWithData(std::string_view plistText, const std::string& key,
                                 const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when absent (after reading the atlases put off): logged once per name, and
    // reported to the miss handler.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name);
    // Removes the frames (and aliases) the atlas added; frames replaced since by another
    // atlas stay.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

    // Tests turn every miss into a failure with this.
    using MissHandler = std::function<void(const std::string& name)>;
    void setMissHandler(MissHandler handler) { missHandler_ = std::move(handler); }

  private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        // When it was added, in additions counted by `additions_`.
        std::uint64_t addedAt = 0;
    };
    struct DeferredAtlas {
        std::string plist;
        std::uint64_t addedAt = 0;
    };

    bool addSpriteFramesAt(const std::string& plist, std::uint64_t addedAt);
    bool addSpriteFramesWithDataAt(std::string_view plistText, const std::string& key,
                                   const std::string& plistPath, std::uint64_t addedAt);
    SpriteFrame* frameNamed(const std::string& name) const;

    std::unordered_map<std::string, Entry> frames_;
    std::uint64_t additions_ = 0;
    std::vector<DeferredAtlas> deferred_;
    // Names each atlas added, with the frame it added under that name.
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFrame*>>>
        framesByFile_;
    std::unordered_set<std::string> reportedMissing_;
    MissHandler missHandler_;
};

}  // namespace eng
