#pragma once

// A region of a texture as an atlas describes it. Rectangle, offset and original size are in
// texture pixels; divide by the content scale factor for points.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Texture.h"

namespace eng {

class SpriteFrame : public Ref {
  public:
    // `rectInPixels` is the stored (trimmed) region, y down from the texture's top-left, with
    // the unrotated width and height: a rotated frame occupies h x w pixels in the texture,
    // turned 90 degrees clockwise. `offsetInPixels` is the trimmed centre minus the original
    // centre, y up. Autoreleased.
    static SpriteFrame* create(Texture* texture, Rect rectInPixels, bool rotated = false,
                               Vec2 offsetInPixels = {}, Size originalSizeInPixels = {});

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffsetInPixels() const { return offset_; }
    Size getOriginalSizeInPixels() const { return originalSize_; }

    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

  private:
    SpriteFrame() = default;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace eng
