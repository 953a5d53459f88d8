/*
 * Turns packed 0xRRGGBB colours, shapes, gradients, random dirt and centred text into cairo calls
 * on a context the caller owns. Path builders only append an outline; the fill and stroke helpers
 * then set the source, paint and use the path up, so a path comes first and a painting call
 * follows. Dirt and blood helpers draw their variety from an Rng passed by reference, so the order
 * of calls decides what each one paints. Button plates and paper sheets are layered from these
 * pieces, back to front.
 */
#include "DrawKit.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
// Shift 16 picks red, 8 green and 0 blue, scaled to cairo's 0 to 1 range: 0x8b0000 at shift 16
// gives 139 / 255, about 0.545.
double channel(std::uint32_t rgb, int shift) {
    return ((rgb >> shift) & 0xff) / 255.0;
}
}  // namespace

void setColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

void fillColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    setColor(cr, rgb, alpha);
    cairo_fill(cr);
}

// The line width is in the units of the transform in force at the stroke, and it stays set on the
// context afterwards.
void strokeColor(cairo_t* cr, std::uint32_t rgb, double width, double alpha) {
    setColor(cr, rgb, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    auto ch = [&](int s) {
        // The clamp keeps a t outside 0 to 1 from spilling into the neighbouring channel's bits;
        // adding 0.5 rounds instead of truncating.
        const double v = channel(a, s) * (1 - t) + channel(b, s) * t;
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// Scales a unit circle into the ellipse. The restore drops the scaling but keeps the path, so a
// later stroke has an even width all round.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale cannot be inverted and would put the context into an error state, hence the
    // small floor on both radii.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap; at the limit the
    // short sides become half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // The arcs run clockwise on screen from the top right corner. Cairo joins each arc to the
    // previous point with a line, which forms the straight edges.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, std::uint32_t rgb,
                 double alpha) {
    ellipsePath(cr, cx, cy, rx, ry);
    fillColor(cr, rgb, alpha);
}

void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, std::uint32_t rgb,
                   double alpha) {
    roundRectPath(cr, x, y, w, h, r);
    fillColor(cr, rgb, alpha);
}

// The gradient is built on the unit circle and stretched by the scale, so it fades evenly to the
// rim of any ellipse.
void floorShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
    // A straight fade would be down to 0.4 of alpha here; holding 0.6 keeps the middle dark and
    // softens mainly the rim.
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, std::uint32_t rgb, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0),
                                      alpha);
    // The same colour at zero alpha, so only the opacity falls towards the rim and the hue holds.
    cairo_pattern_add_color_stop_rgba(g, 1, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // Drops only this function's reference; the context holds its own while the pattern is its
    // source.
    cairo_pattern_destroy(g);
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, std::uint32_t top,
                      std::uint32_t bottom, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, channel(top, 16), channel(top, 8), channel(top, 0),
                                      alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, channel(bottom, 16), channel(bottom, 8),
                                      channel(bottom, 0), alpha);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A xorshift step: state 1 becomes 270369. A zero state would stay zero for ever; the
// constructor's added 1 keeps seed 0 away from it.
std::uint32_t Rng::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Picks one of 100000 even steps from lo, with hi itself left out: a remainder of 25000 between
// 0.5 and 0.9 gives 0.6.
double Rng::uniform(double lo, double hi) {
    return lo + (hi - lo) * (next() % 100000) / 100000.0;
}

void bloodSplat(cairo_t* cr, Rng& rng, double cx, double cy, double r, bool fresh, double alpha) {
    const std::uint32_t c = fresh ? pal::kBlood : pal::kBloodDry;
    // Lumpy main blob: a ring of bulges.
    const int lobes = 9;
    cairo_new_path(cr);
    for (int i = 0; i <= lobes * 4; ++i) {
        const double a = 2 * M_PI * i / (lobes * 4);
        // The radius swings between 0.5 r and r. With four points per lobe the sine is sampled a
        // quarter turn apart, and the random phase makes the bulges uneven.
        const double rr = r * (0.75 + 0.25 * std::sin(a * lobes + rng.uniform(0, 0.6)));
        const double px = cx + std::cos(a) * rr;
        const double py = cy + std::sin(a) * rr * 0.8;
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
    fillColor(cr, c, alpha);
    fillEllipse(cr, cx - r * 0.2, cy - r * 0.15, r * 0.35, r * 0.2, mix(c, 0xffffff, 0.12),
                alpha * 0.5);
    // Five to ten drops, centred between r and 1.7 r away and flattened by 0.8 like the blob.
    const int drops = 5 + static_cast<int>(rng.next() % 6);
    for (int i = 0; i < drops; ++i) {
        const double a = rng.uniform(0, 2 * M_PI);
        const double d = r * rng.uniform(1.0, 1.7);
        fillEllipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * 0.8,
                    r * rng.uniform(0.05, 0.16), r * rng.uniform(0.05, 0.14), c, alpha);
    }
}

void grime(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count,
           std::uint32_t rgb, double alpha) {
    for (int i = 0; i < count; ++i) {
        fillEllipse(cr, x + rng.uniform(0, w), y + rng.uniform(0, h), rng.uniform(0.2, 0.9),
                    rng.uniform(0.2, 0.9), rgb, alpha * rng.uniform(0.3, 1.0));
    }
}

void rust(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count) {
    for (int i = 0; i < count; ++i) {
        const bool vertical = rng.next() % 2;
        // A patch on a vertical side picks left or right and a random height; otherwise it picks
        // top or bottom and a random x. Centres sit half a unit inside the edge.
        const double px = vertical ? x + (rng.next() % 2 ? 0.5 : w - 0.5) : x + rng.uniform(0, w);
        const double py = vertical ? y + rng.uniform(0, h) : y + (rng.next() % 2 ? 0.5 : h - 0.5);
        fillEllipse(cr, px, py, rng.uniform(0.6, 2.0), rng.uniform(0.5, 1.6),
                    rng.next() % 2 ? pal::kRust : pal::kRustDark, rng.uniform(0.5, 0.9));
    }
}

namespace {
// Paints with the source already set, so callers choose the colour first. The returned width is
// that of the inked glyphs, not the advance.
double textAt(cairo_t* cr, const std::string& text, const char* family, double cx, double cy,
              double size, bool bold, bool strokeOnly, double outlineWidth) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Bearings run from the text origin to the ink box. With cx 50, width 40 and bearing 2, x is
    // 28 and the ink spans 30 to 70.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    if (strokeOnly) {
        cairo_text_path(cr, text.c_str());
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_show_text(cr, text.c_str());
    }
    // Showing text leaves a current point; an arc drawn next would start with a line from it.
    cairo_new_path(cr);
    return ext.width;
}
}  // namespace

double label(cairo_t* cr, const std::string& text, double cx, double cy, double size,
             std::uint32_t rgb, bool bold, double alpha) {
    setColor(cr, rgb, alpha);
    return textAt(cr, text, "DejaVu Sans", cx, cy, size, bold, false, 0);
}

void outlinedLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                   std::uint32_t fill, std::uint32_t outline, double outlineWidth) {
    setColor(cr, outline);
    // The stroke straddles the glyph edges, so it goes first and the fill covers its inner half; a
    // width of 3 shows about 1.5 outside.
    textAt(cr, text, "DejaVu Sans", cx, cy, size, true, true, outlineWidth);
    setColor(cr, fill);
    textAt(cr, text, "DejaVu Sans", cx, cy, size, true, false, 0);
}

double serifLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                  std::uint32_t rgb, bool bold, double alpha) {
    setColor(cr, rgb, alpha);
    return textAt(cr, text, "DejaVu Serif", cx, cy, size, bold, false, 0);
}

// Draws at the origin, so the caller translates first. The shadow reaches down to h, the rim to h
// - 2 and the face to h - 4, leaving a two-unit rim and a dark lower lip.
void buttonPlate(cairo_t* cr, double w, double h, std::uint32_t face, std::uint32_t rim,
                 const std::string& text, double textSize, std::uint32_t textColor) {
    const double r = h * 0.22;
    fillRoundRect(cr, 1, 2, w - 2, h - 2, r, 0x000000, 0.5);
    fillRoundRect(cr, 1, 1, w - 2, h - 3, r, rim);
    roundRectPath(cr, 3, 3, w - 6, h - 7, r * 0.8);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, h - 4);
    const auto hi = mix(face, 0xffffff, 0.18);
    const auto lo = mix(face, 0x000000, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, ((hi >> 16) & 255) / 255.0, ((hi >> 8) & 255) / 255.0,
                                     (hi & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, ((lo >> 16) & 255) / 255.0, ((lo >> 8) & 255) / 255.0,
                                     (lo & 255) / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Seeded from size and text length, so a button keeps its rust between draws: 120 by 40 with
    // five bytes of text gives seed 16405.
    Rng rng(static_cast<std::uint32_t>(w * 131 + h * 17 + text.size()));
    rust(cr, rng, 3, 3, w - 6, h - 7, static_cast<int>(w / 8));
    label(cr, text, w / 2 + 0.6, h / 2 - 0.4, textSize, 0x000000, true, 0.6);
    label(cr, text, w / 2, h / 2 - 1, textSize, textColor);
}

// Advances the caller's generator, so successive sheets get different stains.
void stainedPaper(cairo_t* cr, Rng& rng, double x, double y, double w, double h) {
    verticalGradient(cr, x, y, w, h, pal::kPaper, pal::kPaperDark);
    for (int i = 0; i < 6; ++i) {
        const double cx = x + rng.uniform(0, w);
        const double cy = y + rng.uniform(0, h);
        const double r = rng.uniform(w * 0.05, w * 0.18);
        glow(cr, cx, cy, r, 0x6b5a2a, 0.25);
    }
    // One speck per 40 square units: a 200 by 100 sheet gets 500.
    grime(cr, rng, x, y, w, h, static_cast<int>(w * h / 40), 0x3a3020, 0.25);
    for (int i = 0; i < 3; ++i) {
        bloodSplat(cr, rng, x + rng.uniform(0.1, 0.9) * w, y + rng.uniform(0.1, 0.9) * h,
                   rng.uniform(2, 6), false, 0.55);
    }
    // Inset by half the line width, so the one-unit border lies wholly inside the rectangle.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    strokeColor(cr, 0x5a4e33, 1.0);
}

}  // namespace art
