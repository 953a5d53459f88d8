#pragma once

// Frame animations kept by name, so screens can build them once and share them.

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/resources/Animation.h"

namespace eng {

class AnimationCache {
  public:
    static AnimationCache& getInstance();

    // Retains the animation; replaces any under the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when absent.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

  private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace eng
