/*
 * Fits the game picture into an output and converts between its pixels and design points.
 * letterboxArea picks a centred rectangle in whole pixels, makeRenderView pairs it with a design
 * size of fixed width, and the converters scale between the two. Aspects are height over width.
 * Pixels count y downwards and points upwards, so both converters flip y.
 */
#include "engine/platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

Rect letterboxArea(int outputWidth, int outputHeight, const ViewPolicy& policy) {
    if (outputWidth <= 0 || outputHeight <= 0)
        return {};
    const float outW = static_cast<float>(outputWidth);
    const float outH = static_cast<float>(outputHeight);
    // The widest picture whose lowest allowed height still fits: 1920 x 1080 with minAspect 1.5
    // gives min(1920, 720) = 720.
    float w = std::min(outW, outH / policy.minAspect);
    if (policy.integerScale) {
        const float k = std::floor(w / policy.designWidth);
        // Below one pixel per point there is no whole scale to keep.
        if (k >= 1.0f)
            w = k * policy.designWidth;
    }
    w = std::floor(w);
    // With one fixed aspect the height must come out whole too: at 1.5, width 641 would need
    // 961.5, so 640 x 960 is taken.
    if (policy.minAspect == policy.maxAspect) {
        // A few pixels narrower at most (2:3 needs an even width).
        for (int i = 0; i < 64 && w > 1.0f; ++i) {
            const float exact = w * policy.maxAspect;
            if (std::fabs(exact - std::round(exact)) < 1e-3f)
                break;
            w -= 1.0f;
        }
    }
    // The small addend keeps a rounding error such as 959.9999 from costing a row.
    const float h = std::floor(std::min(outH, w * policy.maxAspect) + 1e-3f);
    const float x = std::floor((outW - w) * 0.5f);
    const float y = std::floor((outH - h) * 0.5f);
    return {x, y, w, h};
}

Size fixedWidthDesignSize(Size areaPixels, float designWidth) {
    if (areaPixels.width <= 0.0f)
        return {designWidth, designWidth};
    return {designWidth, designWidth * areaPixels.height / areaPixels.width};
}

RenderView makeRenderView(int outputWidth, int outputHeight, const ViewPolicy& policy) {
    RenderView view;
    view.outputWidth = outputWidth;
    view.outputHeight = outputHeight;
    view.viewportPixels = letterboxArea(outputWidth, outputHeight, policy);
    view.designSize = fixedWidthDesignSize(view.viewportPixels.size, policy.designWidth);
    return view;
}

Vec2 pixelToDesign(const RenderView& view, Vec2 pixel) {
    const Rect& vp = view.viewportPixels;
    if (vp.size.width <= 0.0f || vp.size.height <= 0.0f)
        return {};
    const float x = (pixel.x - vp.origin.x) * view.designSize.width / vp.size.width;
    const float yDown = (pixel.y - vp.origin.y) * view.designSize.height / vp.size.height;
    // Pixels in the bars give points outside the design size; nothing is clamped.
    return {x, view.designSize.height - yDown};
}

Vec2 designToPixel(const RenderView& view, Vec2 point) {
    const Rect& vp = view.viewportPixels;
    if (view.designSize.width <= 0.0f || view.designSize.height <= 0.0f)
        return vp.origin;
    const float sx = vp.size.width / view.designSize.width;
    const float sy = vp.size.height / view.designSize.height;
    return {vp.origin.x + point.x * sx, vp.origin.y + (view.designSize.height - point.y) * sy};
}

}  // namespace eng::sdl
