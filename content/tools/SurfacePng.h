#pragma once

// Writes a Cairo surface as PNG the way Cairo does (straight alpha, RGB when every pixel is
// opaque, 8 bits a channel), with one difference: rows are filtered with none, sub or up
// only. The files come out as small, but the game's decoder never meets the paeth filter,
// which costs it a serial chain of work per pixel; the decoded pixels are the same.

#include <cairo.h>

#include <string>

namespace content {

bool writeSurfacePng(cairo_surface_t* surface, const std::string& path);

}  // namespace content
