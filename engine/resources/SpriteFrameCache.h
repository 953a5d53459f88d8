#pragma once

// Sprite frames by name, filled from atlas plist files.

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
    // The same from plist text already in memory; `key` names the atlas for removal and
    // `plistPath` is the full path that the texture name is resolved against.
    bool addSpriteFramesWithData(std::string_view plistText, const std::string& key,
                                 const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when absent: logged once per name, and reported to the miss handler.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    // Removes the frames (and aliases) the atlas added; frames replaced since by another
    // atlas stay.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

    // Tests turn every miss into a failure with this.
    using MissHandler = std::function<void(const std::string& name)>;
    void setMissHandler(MissHandler handler) { missHandler_ = std::move(handler); }

  private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Names each atlas added, with the frame it added under that name.
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFrame*>>>
        framesByFile_;
    std::unordered_set<std::string> reportedMissing_;
    MissHandler missHandler_;
};

}  // namespace eng
