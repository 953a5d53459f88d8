#pragma once

// Where the game area sits in the output. The fixed-width policy lets the design height follow
// the area's aspect within the policy's range; beyond it, bars fill the rest. By default the
// range is the one 2:3 design frame, so a window of any shape, fullscreen or not, shows the
// same layout, only scaled: the game lays out once and never moves its nodes on a resize.

#include "engine/base/Geometry.h"
#include "engine/platform/RenderBackend.h"

namespace eng::sdl {

struct ViewPolicy {
    float designWidth = 320.0f;
    // Height over width of the game area (a phone-like range would be 4:3 to 19.5:9).
    float minAspect = 1.5f;
    float maxAspect = 1.5f;
    bool integerScale = false;
};

// The game area in output pixels (y down), centred, whole pixels. With a single aspect the
// area's sides keep it exactly, so the design size does not drift by a fraction of a point.
Rect letterboxArea(int outputWidth, int outputHeight, const ViewPolicy& policy);

// Design size for a game area under the fixed-width policy.
Size fixedWidthDesignSize(Size areaPixels, float designWidth);

// A full view: area, design size and output size together.
RenderView makeRenderView(int outputWidth, int outputHeight, const ViewPolicy& policy);

// Output pixels (y down) to design points (y up) and back.
Vec2 pixelToDesign(const RenderView& view, Vec2 pixel);
Vec2 designToPixel(const RenderView& view, Vec2 point);

}  // namespace eng::sdl
