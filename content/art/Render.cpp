/*
 * Turns a frame or file spec into a cairo surface, scaling the context first so that the callback
 * draws in its own units.
 */
#include "Render.h"

#include <cmath>

namespace art {

namespace {
content::SurfacePtr renderScaled(int wPx, int hPx, double scale, const DrawFn& draw) {
    content::SurfacePtr s = content::makeSurface(wPx, hPx);
    cairo_t* cr = cairo_create(s.get());
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}
}  // namespace

content::SurfacePtr renderFrame(const FrameSpec& f) {
    // Rounds to the nearest pixel: 10.3 points give 21 pixels, not 20.
    return renderScaled(static_cast<int>(std::lround(f.w * kContentScale)),
                        static_cast<int>(std::lround(f.h * kContentScale)), kContentScale, f.draw);
}

content::SurfacePtr renderFile(const FileSpec& f) {
    return renderScaled(f.wPx, f.hPx, f.scale, f.draw);
}

}  // namespace art
