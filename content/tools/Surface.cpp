/*
 * Wraps cairo image surfaces for loading, measuring and copying pictures. loadPng brings pictures
 * to 32-bit ARGB, and the pixel functions rely on that layout when they address memory directly.
 * They flush a surface before reading its bytes, and blit marks its target dirty after writing.
 */
#include "Surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "SurfacePng.h"

namespace content {

// Sizes below 1 are raised to 1. cairo clears a new image surface, so it starts fully transparent.
SurfacePtr makeSurface(int w, int h) {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1)));
    return s;
}

SurfacePtr loadPng(const std::string& path) {
    SurfacePtr s(cairo_image_surface_create_from_png(path.c_str()));
    // cairo reports a failed load through the surface's status and not through a null pointer.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    // Everything downstream reads four bytes per pixel.
    if (cairo_image_surface_get_format(s.get()) != CAIRO_FORMAT_ARGB32) {
        // cairo loads a PNG without alpha in a format whose top byte is undefined. Painting it
        // onto an ARGB surface gives those pixels alpha 255, so alphaAt can read them.
        SurfacePtr converted = makeSurface(surfaceWidth(s.get()), surfaceHeight(s.get()));
        cairo_t* cr = cairo_create(converted.get());
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        return converted;
    }
    return s;
}

bool writePng(cairo_surface_t* s, const std::string& path) {
    return writeSurfacePng(s, path);
}

int surfaceWidth(cairo_surface_t* s) {
    return cairo_image_surface_get_width(s);
}
int surfaceHeight(cairo_surface_t* s) {
    return cairo_image_surface_get_height(s);
}

// Does no range check; x and y must lie inside the surface.
int alphaAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t px;
    // Copies the pixel as one native 32-bit number, in which alpha is the top byte whatever the
    // machine's byte order: 0x80402010 gives 128.
    std::memcpy(&px, data + y * stride + x * 4, 4);
    return static_cast<int>(px >> 24);
}

PixelRect opaqueBounds(cairo_surface_t* s, int threshold) {
    const int w = surfaceWidth(s);
    const int h = surfaceHeight(s);
    // Starts with the edges crossed, so the first solid pixel sets all four; maxX still at -1
    // means none was found.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (alphaAt(s, x, y) > threshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return {0, 0, 1, 1};
    }
    // Both ends are included: columns 3 to 7 give a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Clips the rectangle to the surface and divides by the clipped area, so parts outside count
// neither way. Nothing left after clipping gives 0.0.
double opaqueFraction(cairo_surface_t* s, const PixelRect& r, int threshold) {
    const int x0 = std::max(r.x, 0);
    const int y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, surfaceWidth(s));
    const int y1 = std::min(r.y + r.h, surfaceHeight(s));
    if (x1 <= x0 || y1 <= y0) {
        return 0.0;
    }
    long solid = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            solid += alphaAt(s, x, y) > threshold ? 1 : 0;
        }
    }
    return static_cast<double>(solid) / (static_cast<double>(x1 - x0) * (y1 - y0));
}

// Overwrites target pixels, alpha included, without blending. Neither surface is range-checked, so
// src and the target region must fit; a rotated region is src.h wide and src.w high.
void blit(cairo_surface_t* from, const PixelRect& src, cairo_surface_t* to, int dx, int dy,
          bool rotated) {
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const unsigned char* in = cairo_image_surface_get_data(from);
    unsigned char* out = cairo_image_surface_get_data(to);
    const int inStride = cairo_image_surface_get_stride(from);
    const int outStride = cairo_image_surface_get_stride(to);
    // For a rotated 3x2 source placed at (0,0), pixel (0,0) goes to (1,0) and pixel (2,0) to
    // (1,2), filling a region 2 wide and 3 high.
    for (int y = 0; y < src.h; ++y) {
        for (int x = 0; x < src.w; ++x) {
            // Clockwise: the source's top-left corner lands on the region's top-right corner.
            const int tx = rotated ? dx + (src.h - 1 - y) : dx + x;
            const int ty = rotated ? dy + x : dy + y;
            std::memcpy(out + ty * outStride + tx * 4,
                        in + (src.y + y) * inStride + (src.x + x) * 4, 4);
        }
    }
    // Tells cairo that the pixels changed behind its back.
    cairo_surface_mark_dirty(to);
}

}  // namespace content
