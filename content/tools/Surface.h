#pragma once

// An owning handle for a Cairo image surface (ARGB32, premultiplied alpha) and the few pixel
// questions the packer and the checks ask of it.

#include <cairo.h>

#include <memory>
#include <string>

namespace content {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct PixelRect {
    int x = 0;
    int y = 0;  // y down, as stored
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

// A transparent ARGB32 surface of w x h pixels.
SurfacePtr makeSurface(int w, int h);
// Reads a PNG; null when the file is missing or does not decode.
SurfacePtr loadPng(const std::string& path);
bool writePng(cairo_surface_t* s, const std::string& path);

int surfaceWidth(cairo_surface_t* s);
int surfaceHeight(cairo_surface_t* s);
// Alpha byte (0..255) of pixel (x, y), y down.
int alphaAt(cairo_surface_t* s, int x, int y);

// Smallest rectangle holding every pixel whose alpha is above `threshold`; a fully clear
// surface gives a 1 x 1 rectangle at the origin so that every frame keeps a texture area.
PixelRect opaqueBounds(cairo_surface_t* s, int threshold = 0);

// Share of pixels inside r (clipped to the surface) whose alpha is above `threshold`.
double opaqueFraction(cairo_surface_t* s, const PixelRect& r, int threshold = 0);

// Copies the src rectangle of `from` into `to` at (dx, dy); turned 90 degrees clockwise when
// `rotated`, so the copy then covers src.h x src.w pixels.
void blit(cairo_surface_t* from, const PixelRect& src, cairo_surface_t* to, int dx, int dy,
          bool rotated);

}  // namespace content
