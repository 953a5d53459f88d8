/*
 * Builds autoreleased frames from an atlas entry's values, substituting the stored size when no
 * usable original size is given.
 */
#include "engine/resources/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectInPixels, bool rotated,
                                 Vec2 offsetInPixels, Size originalSizeInPixels) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rectInPixels;
    frame->rotated_ = rotated;
    frame->offset_ = offsetInPixels;
    // A side of zero or less counts as unset: rect 40 x 20 with original 0 x 0 reports 40 x 20.
    frame->originalSize_ = (originalSizeInPixels.width > 0 && originalSizeInPixels.height > 0)
                               ? originalSizeInPixels
                               : rectInPixels.size;
    frame->autorelease();
    return frame;
}

}  // namespace eng
