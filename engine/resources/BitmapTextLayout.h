#pragma once

// Places the glyphs of a text in a bitmap font: kerning, several lines, alignment. Pure
// geometry in font pixels, so a label node only has to scale and draw the quads.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/resources/BitmapFontConfig.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };

struct BitmapGlyphQuad {
    std::uint32_t codepoint = 0;
    int page = 0;
    Rect source;       // in the page picture, pixels, y down from its top-left
    Rect destination;  // in the text block, pixels, origin at its lower-left, y up
};

struct BitmapTextLayout {
    std::vector<BitmapGlyphQuad> glyphs;
    Size size;  // pixels: widest line x (lines x lineHeight)
    // Codepoints the font has no glyph for, each once, in order of appearance.
    std::vector<std::uint32_t> missing;
};

// `utf8` may hold '\n' line breaks; invalid sequences are skipped.
BitmapTextLayout layoutBitmapText(const BitmapFontConfig& font, std::string_view utf8,
                                  TextHAlignment alignment = TextHAlignment::Left);

// Decodes UTF-8, dropping malformed sequences.
std::vector<std::uint32_t> decodeUtf8(std::string_view utf8);

}  // namespace eng
