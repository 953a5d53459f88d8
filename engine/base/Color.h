/*
 * Holds colours as bytes without alpha, bytes with alpha, or floats with alpha, and converts
 * between them. Widening from Color3B is implicit and gives an opaque colour, while going from
 * Color4B to Color4F has to be spelled out. The named colours get their numbers once, as Color3B,
 * and the other two types derive theirs from those.
 */
#pragma once

#include <cstdint>

namespace eng {

struct Color3B {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Color3B&) const = default;

    static const Color3B WHITE, BLACK, GRAY, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE;
};

struct Color4B {
    // A default-constructed value is transparent black, unlike BLACK, whose alpha is 255.
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so a Color3B can be passed wherever a Color4B is expected.
    constexpr Color4B(Color3B c, std::uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;

    // Only declared here: the type is still incomplete inside its own body, so the constexpr
    // definitions follow below.
    static const Color4B WHITE, BLACK, GRAY, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE;
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 onto 0..1, so 255 becomes exactly 1.
    constexpr explicit Color4F(Color4B c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Alpha is already a float here and is stored as given, neither scaled nor clamped.
    constexpr Color4F(Color3B c, float a_ = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    constexpr bool operator==(const Color4F&) const = default;

    static const Color4F WHITE, BLACK, GRAY, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};

// Goes through the Color3B constructor, whose default alpha of 255 makes these constants opaque.
inline constexpr Color4B Color4B::WHITE{Color3B::WHITE};
inline constexpr Color4B Color4B::BLACK{Color3B::BLACK};
inline constexpr Color4B Color4B::GRAY{Color3B::GRAY};
inline constexpr Color4B Color4B::RED{Color3B::RED};
inline constexpr Color4B Color4B::GREEN{Color3B::GREEN};
inline constexpr Color4B Color4B::BLUE{Color3B::BLUE};
inline constexpr Color4B Color4B::YELLOW{Color3B::YELLOW};
inline constexpr Color4B Color4B::MAGENTA{Color3B::MAGENTA};
inline constexpr Color4B Color4B::ORANGE{Color3B::ORANGE};

// Channels are divided by 255 and alpha defaults to 1, so GRAY is about 0.651 in each colour
// channel.
inline constexpr Color4F Color4F::WHITE{Color3B::WHITE};
inline constexpr Color4F Color4F::BLACK{Color3B::BLACK};
inline constexpr Color4F Color4F::GRAY{Color3B::GRAY};
inline constexpr Color4F Color4F::RED{Color3B::RED};
inline constexpr Color4F Color4F::GREEN{Color3B::GREEN};
inline constexpr Color4F Color4F::BLUE{Color3B::BLUE};
inline constexpr Color4F Color4F::YELLOW{Color3B::YELLOW};
inline constexpr Color4F Color4F::MAGENTA{Color3B::MAGENTA};
inline constexpr Color4F Color4F::ORANGE{Color3B::ORANGE};

}  // namespace eng
