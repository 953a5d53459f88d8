/*
 * Decodes a text and places its glyphs with a pen that moves right along each line. The first pass
 * puts quads at left-aligned positions measured downwards and notes where each line's glyphs begin
 * and how wide it is. Only then are the widest line and the total height known, so a second pass
 * shifts the lines for alignment and turns the y axis upwards.
 */
#include "engine/resources/BitmapTextLayout.h"

#include <algorithm>

namespace eng {

// The lead byte gives the length and the top bits, and each following byte adds six more. E2 82 AC
// starts with 2, becomes 130, then 8364, the euro sign.
std::vector<std::uint32_t> decodeUtf8(std::string_view utf8) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            ++i;
            continue;
        }
        // Checking the length first keeps the loop below from reading past the end when a sequence
        // is cut off.
        bool valid = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            // Moves on by one byte, not by the announced length, so a good character right after a
            // broken lead byte is still decoded.
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        out.push_back(cp);
    }
    return out;
}

BitmapTextLayout layoutBitmapText(const BitmapFontConfig& font, std::string_view utf8,
                                  TextHAlignment alignment) {
    BitmapTextLayout layout;
    struct Line {
        std::size_t firstGlyph = 0;
        float width = 0.0f;
    };
    std::vector<Line> lines(1);
    // Glyphs are first placed y down from the block's top; flipped once the height is known.
    float penX = 0.0f;
    std::uint32_t previous = 0;
    for (std::uint32_t cp : decodeUtf8(utf8)) {
        if (cp == '\n') {
            lines.back().width = penX;
            lines.push_back({layout.glyphs.size(), 0.0f});
            penX = 0.0f;
            previous = 0;
            continue;
        }
        const BitmapFontChar* c = font.getChar(cp);
        if (!c) {
            if (std::find(layout.missing.begin(), layout.missing.end(), cp) == layout.missing.end())
                layout.missing.push_back(cp);
            // The pen and `previous` stay as they are, so the glyphs on either side of a missing
            // one are kerned as neighbours.
            continue;
        }
        if (previous)
            penX += static_cast<float>(font.getKerning(previous, cp));
        const float top = static_cast<float>(lines.size() - 1) * font.lineHeight;
        BitmapGlyphQuad quad;
        quad.codepoint = cp;
        quad.page = c->page;
        quad.source = Rect(static_cast<float>(c->x), static_cast<float>(c->y),
                           static_cast<float>(c->width), static_cast<float>(c->height));
        quad.destination =
            Rect(penX + static_cast<float>(c->xOffset), top + static_cast<float>(c->yOffset),
                 static_cast<float>(c->width), static_cast<float>(c->height));
        // A glyph without area, as a space often is, gets no quad but still advances the pen.
        if (c->width > 0 && c->height > 0)
            layout.glyphs.push_back(quad);
        penX += static_cast<float>(c->xAdvance);
        previous = cp;
    }
    lines.back().width = penX;

    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    layout.size = Size(widest, static_cast<float>(lines.size()) * font.lineHeight);
    const float factor = alignment == TextHAlignment::Left     ? 0.0f
                         : alignment == TextHAlignment::Center ? 0.5f
                                                               : 1.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::size_t end =
            l + 1 < lines.size() ? lines[l + 1].firstGlyph : layout.glyphs.size();
        // With a widest line of 100 and this one 60, centring shifts by 20 and right alignment by
        // 40.
        const float shift = (widest - lines[l].width) * factor;
        for (std::size_t g = lines[l].firstGlyph; g < end; ++g) {
            Rect& d = layout.glyphs[g].destination;
            d.origin.x += shift;
            // Gives the glyph's lower edge measured from the block's bottom: in a block 40 high, a
            // glyph 10 high whose top is 5 down lands at 25.
            d.origin.y = layout.size.height - d.origin.y - d.size.height;
        }
    }
    return layout;
}

}  // namespace eng
