#pragma once

// Sprite frames by name, filled from atlas plist files.

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();

    // Reads a TexturePacker-style plist atlas and adds its frames. False when the file or its
    // texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when absent: logged once per name, and reported to the miss handler.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

    // Tests turn every miss into a failure with this.
    using MissHandler = std::function<void(const std::string& name)>;
    void setMissHandler(MissHandler handler) { missHandler_ = std::move(handler); }

  private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesByFile_;
    std::unordered_set<std::string> reportedMissing_;
    MissHandler missHandler_;
};

}  // namespace eng
