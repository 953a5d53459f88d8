/*
 * Paints three layers onto one transparent square, back to front: a round glow, the petal body and
 * its crease. Each size is a fraction of `size`, so the picture scales as a whole.
 */
#include "PetalTexture.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>

namespace particlebake {

void drawPetalTexture(const std::string& pngPath, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double c = size / 2.0;

    // A faint glow around the petal keeps it readable against dark paperwork.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 0.6, 1, 1, 1, 0.12);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);

    // The petal: two arcs meeting in points, tilted, with a soft radial fill.
    cairo_save(cr);
    // With the origin at the centre, the petal is drawn lying flat and the rotation tilts it by
    // about 34 degrees.
    cairo_translate(cr, c, c);
    cairo_rotate(cr, -0.6);
    // For size 64, len is 26.88, so the tips stay inside the half width of 32.
    const double len = size * 0.42, wid = size * 0.2;
    cairo_move_to(cr, -len, 0);
    cairo_curve_to(cr, -len * 0.4, -wid * 1.5, len * 0.5, -wid * 1.2, len, 0);
    cairo_curve_to(cr, len * 0.4, wid * 1.1, -len * 0.5, wid * 1.3, -len, 0);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_radial(-len * 0.1, -wid * 0.2, 0, 0, 0, len);
    cairo_pattern_add_color_stop_rgba(body, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(body, 0.55, 0.92, 0.92, 0.92, 0.85);
    cairo_pattern_add_color_stop_rgba(body, 1.0, 0.8, 0.8, 0.8, 0.2);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // A darker crease down the middle gives it a curl.
    cairo_set_line_width(cr, size * 0.025);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 0.5);
    cairo_move_to(cr, -len * 0.7, wid * 0.05);
    cairo_curve_to(cr, -len * 0.2, -wid * 0.35, len * 0.3, -wid * 0.3, len * 0.75, -wid * 0.05);
    cairo_stroke(cr);
    cairo_restore(cr);

    cairo_surface_flush(surface);
    // The result is kept until both cairo objects are released, so the throw below does not leak
    // them.
    const cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + pngPath);
    }
}

}  // namespace particlebake
