#pragma once

// Where the game area sits in the output. The fixed-width policy lets the design height follow
// the area's aspect, but only within a phone-like range: beyond it, bars fill the rest.

#include "engine/base/Geometry.h"
#include "engine/platform/RenderBackend.h"

namespace eng::sdl {

struct ViewPolicy {
    float designWidth = 320.0f;
    // Height over width of the game area: from 4:3 up to 19.5:9 phones.
    float minAspect = 4.0f / 3.0f;
    float maxAspect = 19.5f / 9.0f;
    bool integerScale = false;
};

// The game area in output pixels (y down), centred, whole pixels.
Rect letterboxArea(int outputWidth, int outputHeight, const ViewPolicy& policy);

// Design size for a game area under the fixed-width policy.
Size fixedWidthDesignSize(Size areaPixels, float designWidth);

// A full view: area, design size and output size together.
RenderView makeRenderView(int outputWidth, int outputHeight, const ViewPolicy& policy);

// Output pixels (y down) to design points (y up) and back.
Vec2 pixelToDesign(const RenderView& view, Vec2 pixel);
Vec2 designToPixel(const RenderView& view, Vec2 point);

}  // namespace eng::sdl
