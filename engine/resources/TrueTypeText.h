#pragma once

// Rasterises text in a TrueType font (SDL2_ttf) into a picture: white glyphs with coverage
// in alpha, so a label tints it with its colour and opacity. Lines split at '\n'.

#include <optional>
#include <string>

#include "engine/resources/BitmapTextLayout.h"
#include "engine/resources/Image.h"

namespace eng {

struct TrueTypeTextStyle {
    std::string fontFile;  // looked up through FileUtils
    int pixelSize = 16;    // font size in picture pixels
    TextHAlignment alignment = TextHAlignment::Left;
};

// Empty optional (logged once per font file) when the font cannot be opened; an empty text
// gives a 0 x lineSkip picture.
std::optional<Image> renderTrueTypeText(const std::string& utf8, const TrueTypeTextStyle& style);

}  // namespace eng
