// mw_font_bake: renders the game's bitmap font from a TrueType file.
//   mw_font_bake FONT.ttf "Face Name" PIXEL_SIZE OUT_DIR BASENAME
// writes OUT_DIR/BASENAME.fnt and OUT_DIR/BASENAME.png.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "FontBaker.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FONT.ttf FACE PIXEL_SIZE OUT_DIR BASENAME\n", argv[0]);
        return 2;
    }
    fontbake::BakeOptions options;
    options.fontPath = argv[1];
    options.faceName = argv[2];
    options.pixelSize = std::stoi(argv[3]);
    // Printable ASCII, plus a few marks a label might show.
    for (unsigned c = 32; c < 127; ++c) {
        options.codepoints.push_back(c);
    }
    for (unsigned c : {0x00B7u, 0x2026u, 0x2019u}) {
        options.codepoints.push_back(c);
    }
    const std::string dir = argv[4];
    const std::string base = argv[5];
    try {
        const fontbake::BakedFont font = fontbake::bakeFont(options, dir + "/" + base + ".png");
        std::ofstream fnt(dir + "/" + base + ".fnt");
        fnt << fontbake::formatBmfont(options, font, base + ".png");
        if (!fnt) {
            throw std::runtime_error("cannot write " + dir + "/" + base + ".fnt");
        }
        std::printf("%s: %zu glyphs, %zu kerning pairs, page %dx%d\n", base.c_str(),
                    font.glyphs.size(), font.kernings.size(), font.pageWidth, font.pageHeight);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mw_font_bake: %s\n", e.what());
        return 1;
    }
    return 0;
}
