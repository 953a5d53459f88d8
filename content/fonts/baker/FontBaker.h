#pragma once

// Renders a TrueType face into one glyph page and describes it as an AngelCode BMFont.
// Glyphs are white with a dark outline so a label's colour tints the fill and keeps the edge.

#include <string>
#include <vector>

namespace fontbake {

struct BakeOptions {
    std::string fontPath;
    std::string faceName;  // written to the info line
    int pixelSize = 34;    // em size in texture pixels (content scale 2)
    double outline = 2.0;  // outline width in pixels
    int pageWidth = 512;
    int spacing = 2;  // pixels between glyphs on the page
    std::vector<unsigned> codepoints;
};

struct BakedGlyph {
    unsigned id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct BakedKerning {
    unsigned first = 0, second = 0;
    int amount = 0;
};

struct BakedFont {
    int lineHeight = 0;
    int base = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<BakedGlyph> glyphs;
    std::vector<BakedKerning> kernings;
};

// Renders the page to `pngPath` and returns the layout. Throws std::runtime_error on failure.
BakedFont bakeFont(const BakeOptions& options, const std::string& pngPath);

// The text form of the BMFont description.
std::string formatBmfont(const BakeOptions& options, const BakedFont& font,
                         const std::string& pageFile);

}  // namespace fontbake
