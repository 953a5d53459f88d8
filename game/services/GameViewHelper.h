#pragma once

// Screen metrics every screen lays itself out by.

#include "engine/base/Geometry.h"

namespace eng {
class Label;
}

class GameViewHelper {
  public:
    // (window width / base width, window height / base height), the base being 320 x 480 for
    // a window narrower than tall and 480 x 320 otherwise. Computed once, then cached.
    static eng::Vec2 getBGScaleRate();
    // (visible width / frame width, visible height / frame height): points per pixel.
    // Computed once, then cached.
    static eng::Vec2 getNativeScreenScale();
    // Height kept free for an advertising banner.
    static float getAdHeight() { return 50.0f; }
    static bool isOrientationPortrait();
    // The frame's short side over its long side is above 2:3.
    static bool isAspectRatioWidePortrait();

    // Re-applies the label's TrueType configuration with only the size replaced. Nothing for
    // a null label.
    static void changeLabelTTFFontSize(eng::Label* label, float size);

    // Forgets both cached values, for a view whose size changed.
    static void clearCachedScales();
};
