/*
 * Works out screen ratios and orientation from the director's sizes and resizes label fonts. The
 * two scale ratios are computed on first use and kept in function-local statics until
 * clearCachedScales zeroes them; orientation and aspect ratio are read afresh on each call.
 */
#include "game/services/GameViewHelper.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"

namespace {
// (0, 0) means not computed yet.
eng::Vec2& bgScaleRate() {
    // Handed out by reference, so filling and clearing the cache both write to this one object.
    static eng::Vec2 rate;
    return rate;
}
eng::Vec2& nativeScreenScale() {
    static eng::Vec2 scale;
    return scale;
}
bool unset(const eng::Vec2& v) {
    return v.x == 0.0f && v.y == 0.0f;
}
}  // namespace

eng::Vec2 GameViewHelper::getBGScaleRate() {
    eng::Vec2& rate = bgScaleRate();
    if (unset(rate)) {
        const eng::Size win = eng::Director::getInstance().getWinSize();
        // A 640 x 960 window gives (2, 2). A square window takes the 480 x 320 base.
        const eng::Size base = win.width < win.height ? eng::Size(320, 480) : eng::Size(480, 320);
        rate = {win.width / base.width, win.height / base.height};
    }
    return rate;
}

eng::Vec2 GameViewHelper::getNativeScreenScale() {
    eng::Vec2& scale = nativeScreenScale();
    if (unset(scale)) {
        const eng::Director& director = eng::Director::getInstance();
        const eng::Size visible = director.getVisibleSize();
        const eng::Size frame = director.getFrameSize();
        scale = {visible.width / frame.width, visible.height / frame.height};
    }
    return scale;
}

bool GameViewHelper::isOrientationPortrait() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // A square view counts as landscape.
    return visible.height > visible.width;
}

bool GameViewHelper::isAspectRatioWidePortrait() {
    const eng::Size frame = eng::Director::getInstance().getFrameSize();
    const float shortSide = std::min(frame.width, frame.height);
    const float longSide = std::max(frame.width, frame.height);
    // Taking short over long makes the answer the same in either orientation. 768 x 1024 gives
    // 0.75 and passes; 640 x 960 is exactly 2:3 and does not.
    return shortSide / longSide > 0.6666667f;
}

void GameViewHelper::clearCachedScales() {
    bgScaleRate() = {};
    nativeScreenScale() = {};
}

void GameViewHelper::changeLabelTTFFontSize(eng::Label* label, float size) {
    if (!label)
        return;
    // Edits a copy of the current configuration, so the font and the other settings carry over.
    eng::TTFConfig config = label->getTTFConfig();
    config.fontSize = size;
    label->setTTFConfig(config);
}
