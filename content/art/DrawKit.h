#pragma once

// Small drawing vocabulary shared by every family: the palette, shapes, grime and blood,
// soft light and labels. Everything is in points, y down.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

namespace pal {
inline constexpr std::uint32_t kFloorDark = 0x0d1117;
inline constexpr std::uint32_t kFloor = 0x1c2430;
inline constexpr std::uint32_t kFloorLine = 0x27303d;
inline constexpr std::uint32_t kWall = 0x4a5a4c;  // sickly green-grey
inline constexpr std::uint32_t kWallLight = 0x66786a;
inline constexpr std::uint32_t kWallDark = 0x2c362f;
inline constexpr std::uint32_t kTile = 0x8d9a8a;
inline constexpr std::uint32_t kRust = 0x7a4a2a;
inline constexpr std::uint32_t kRustDark = 0x4a2c1a;
inline constexpr std::uint32_t kSteel = 0x7d8790;
inline constexpr std::uint32_t kSteelDark = 0x3f464d;
inline constexpr std::uint32_t kSheet = 0xcfc7a3;  // yellowed sheets
inline constexpr std::uint32_t kSheetDark = 0x9c946f;
inline constexpr std::uint32_t kCurtain = 0xa89a62;
inline constexpr std::uint32_t kBloodDry = 0x5a0a0a;
inline constexpr std::uint32_t kBlood = 0x8b0000;
inline constexpr std::uint32_t kBone = 0xe8e2d0;
inline constexpr std::uint32_t kSkinPale = 0xb8b2a2;
inline constexpr std::uint32_t kWarm = 0xffc46b;  // the one warm light
inline constexpr std::uint32_t kInk = 0x101010;
inline constexpr std::uint32_t kPaper = 0xd9d0b4;
inline constexpr std::uint32_t kPaperDark = 0xa79d7e;
}  // namespace pal

void setColor(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);
void fillColor(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);  // fill, keep nothing
void strokeColor(cairo_t* cr, std::uint32_t rgb, double width, double alpha = 1.0);
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void fillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, std::uint32_t rgb,
                 double alpha = 1.0);
void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, std::uint32_t rgb,
                   double alpha = 1.0);

// A dark blurred ellipse under a thing standing on the floor.
void floorShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
// A radial glow that fades to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, std::uint32_t rgb, double alpha);
// A vertical gradient filling the rectangle.
void verticalGradient(cairo_t* cr, double x, double y, double w, double h, std::uint32_t top,
                      std::uint32_t bottom, double alpha = 1.0);

// Deterministic pseudo-random numbers so every build draws the same pictures.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    std::uint32_t next();
    double uniform(double lo, double hi);

  private:
    std::uint32_t state_;
};

// A splash of blood: a main blob, satellite drops and a few drips; `fresh` picks the colour.
void bloodSplat(cairo_t* cr, Rng& rng, double cx, double cy, double r, bool fresh,
                double alpha = 1.0);
// Fine dirt speckles over a rectangle.
void grime(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count,
           std::uint32_t rgb, double alpha);
// Rust patches along a rectangle's edges.
void rust(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count);

// Centred label drawn with the toy text API in DejaVu Sans; returns the text width.
double label(cairo_t* cr, const std::string& text, double cx, double cy, double size,
             std::uint32_t rgb, bool bold = true, double alpha = 1.0);
// The same with a dark outline, for labels on busy pictures.
void outlinedLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                   std::uint32_t fill, std::uint32_t outline, double outlineWidth);
// Serif variant, for the title and the paperwork screens.
double serifLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                  std::uint32_t rgb, bool bold = true, double alpha = 1.0);

// A hospital-style button: plate, rim, bevel and its label.
void buttonPlate(cairo_t* cr, double w, double h, std::uint32_t face, std::uint32_t rim,
                 const std::string& text, double textSize, std::uint32_t textColor);

// A sheet of stained paper filling the rectangle.
void stainedPaper(cairo_t* cr, Rng& rng, double x, double y, double w, double h);

}  // namespace art
