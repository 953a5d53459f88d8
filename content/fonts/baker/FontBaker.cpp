/*
 * Bakes a font in two passes over the requested characters. The first measures each glyph with
 * cairo and collects a cell and a rectangle; packShelves then gives the rectangles their places,
 * which also settles the page height. The second pass strokes and fills each outline on the page
 * and records its metrics, and the kerning pairs are gathered last from the glyphs that were kept.
 * The resulting BakedFont is plain data that formatBmfont turns into text, so baking has to come
 * first.
 */
#include "FontBaker.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "ShelfPacker.h"

namespace fontbake {

namespace {

// Owns the FreeType library handle. It must be declared before any Face that uses it: locals are
// destroyed in reverse order, and FT_Done_FreeType also discards faces that are still open.
// Copying is off because two owners would release the same handle twice.
struct FreeTypeLibrary {
    FT_Library lib = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&lib) != 0) {
            throw std::runtime_error("FreeType failed to start");
        }
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(lib); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

// Opens face 0 of the file and closes it on scope exit. When the constructor throws, the
// destructor does not run, so only a face that was really opened is released.
struct Face {
    FT_Face face = nullptr;
    Face(FT_Library lib, const std::string& path) {
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
            throw std::runtime_error("cannot open font " + path);
        }
    }
    ~Face() { FT_Done_Face(face); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
};

// The destroy function is a template argument rather than a stored pointer, so the deleter has no
// state and each alias below releases its object with the matching cairo call.
template <typename T, void (*Destroy)(T*)>
struct CairoDeleter {
    void operator()(T* p) const { Destroy(p); }
};
using SurfacePtr =
    std::unique_ptr<cairo_surface_t, CairoDeleter<cairo_surface_t, cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, CairoDeleter<cairo_t, cairo_destroy>>;
using FacePtr =
    std::unique_ptr<cairo_font_face_t, CairoDeleter<cairo_font_face_t, cairo_font_face_destroy>>;
using OptionsPtr = std::unique_ptr<cairo_font_options_t,
                                   CairoDeleter<cairo_font_options_t, cairo_font_options_destroy>>;

// What the measuring pass hands to the drawing pass. A cell and its PackedRect share the same
// index in two parallel vectors.
struct Cell {
    unsigned id;
    unsigned long glyphIndex;
    int left, top;  // cell corner relative to the pen position, y down
    double advance;
};

// Tries each ordered pair of baked glyphs, as the kerning of A then V can differ from V then A.
// The cost grows with the square of the glyph count: 98 glyphs mean 9604 lookups. It opens a face
// of its own, so the pixel size set here does not touch the face that cairo draws with.
void collectKernings(FT_Library lib, const BakeOptions& options, BakedFont& font) {
    Face face(lib, options.fontPath);
    FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(options.pixelSize));
    if (!FT_HAS_KERNING(face.face)) {
        return;
    }
    for (const BakedGlyph& a : font.glyphs) {
        for (const BakedGlyph& b : font.glyphs) {
            FT_Vector k{};
            FT_Get_Kerning(face.face, FT_Get_Char_Index(face.face, a.id),
                           FT_Get_Char_Index(face.face, b.id), FT_KERNING_UNFITTED, &k);
            // FreeType gives the distance in 1/64 pixel. A k.x of -96 is -1.5 and rounds to -2,
            // while -20 is about -0.3, rounds to 0 and is left out.
            const int amount = static_cast<int>(std::lround(static_cast<double>(k.x) / 64.0));
            if (amount != 0) {
                font.kernings.push_back({a.id, b.id, amount});
            }
        }
    }
}

}  // namespace

BakedFont bakeFont(const BakeOptions& options, const std::string& pngPath) {
    FreeTypeLibrary ft;
    Face face(ft.lib, options.fontPath);
    FacePtr cairoFace(cairo_ft_font_face_create_for_ft_face(face.face, FT_LOAD_NO_HINTING));

    // Measuring needs a scaled font; a 1x1 surface is enough to make one.
    SurfacePtr probe(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    ContextPtr probeCr(cairo_create(probe.get()));
    OptionsPtr fontOptions(cairo_font_options_create());
    // With metric hinting off, advances keep their fractions until they are rounded once for the
    // glyph record. The page context gets these same options, so the drawn shapes match the
    // measured ones.
    cairo_font_options_set_hint_metrics(fontOptions.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fontOptions.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(fontOptions.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_face(probeCr.get(), cairoFace.get());
    cairo_set_font_size(probeCr.get(), options.pixelSize);
    cairo_set_font_options(probeCr.get(), fontOptions.get());
    // This pointer is borrowed from probeCr, so it must not be destroyed here and is good only
    // while that context keeps its font settings.
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(probeCr.get());

    cairo_font_extents_t fe;
    cairo_scaled_font_extents(scaled, &fe);
    // The stroke reaches `outline` pixels beyond the shape, and one more pixel leaves room for the
    // smoothed edge. An outline of 2.0 gives a pad of 3.
    const int pad = static_cast<int>(std::ceil(options.outline)) + 1;

    BakedFont font;
    font.base = static_cast<int>(std::ceil(fe.ascent));
    font.lineHeight = static_cast<int>(std::ceil(fe.height));
    font.pageWidth = options.pageWidth;

    std::vector<Cell> cells;
    std::vector<PackedRect> rects;
    for (unsigned cp : options.codepoints) {
        const FT_UInt index = FT_Get_Char_Index(face.face, cp);
        // Index 0 is the font's missing-glyph box. Skipping it leaves the character out of the
        // description instead of baking a box for it.
        if (index == 0) {
            continue;
        }
        cairo_glyph_t g{index, 0.0, 0.0};
        cairo_text_extents_t ext;
        cairo_scaled_font_glyph_extents(scaled, &g, 1, &ext);
        Cell cell{cp, index, 0, 0, ext.x_advance};
        PackedRect r;
        // A space has no ink, so its rectangle stays 0 by 0 while its advance is still kept.
        if (ext.width > 0 && ext.height > 0) {
            // Edges round outward before padding. With x_bearing 1.3, width 15.2 and pad 3, left
            // is 1 - 3 = -2, the right edge is 17 + 3 = 20, and the cell is 22 wide.
            cell.left = static_cast<int>(std::floor(ext.x_bearing)) - pad;
            cell.top = static_cast<int>(std::floor(ext.y_bearing)) - pad;
            r.w = static_cast<int>(std::ceil(ext.x_bearing + ext.width)) + pad - cell.left;
            r.h = static_cast<int>(std::ceil(ext.y_bearing + ext.height)) + pad - cell.top;
        }
        cells.push_back(cell);
        rects.push_back(r);
    }
    if (cells.empty()) {
        throw std::runtime_error("the font has none of the requested characters");
    }

    const int used = packShelves(rects, options.pageWidth, options.spacing);
    // Power-of-two height keeps the page friendly to every GPU.
    font.pageHeight = 16;
    // Doubling from 16 finds the first power of two that holds the rows: 300 used pixels give a
    // 512 page.
    while (font.pageHeight < used) {
        font.pageHeight *= 2;
    }

    SurfacePtr page(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, font.pageWidth, font.pageHeight));
    ContextPtr cr(cairo_create(page.get()));
    cairo_set_font_face(cr.get(), cairoFace.get());
    cairo_set_font_size(cr.get(), options.pixelSize);
    cairo_set_font_options(cr.get(), fontOptions.get());
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    // A stroke is centred on its path, so only half its width falls outside the glyph. Doubling
    // makes the visible edge `outline` pixels wide, and the fill painted later covers the inner
    // half.
    cairo_set_line_width(cr.get(), 2.0 * options.outline);

    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const PackedRect& r = rects[i];
        BakedGlyph g;
        g.id = c.id;
        g.xadvance = static_cast<int>(std::lround(c.advance));
        if (r.w > 0) {
            g.x = r.x;
            g.y = r.y;
            g.width = r.w;
            g.height = r.h;
            g.xoffset = c.left;
            // The cell top is measured from the baseline, and adding base turns it into a distance
            // from the top of the line: base 32 and top -27 give 5.
            g.yoffset = font.base + c.top;
            // Undoes the cell offset so the padded ink lands exactly in the packed rectangle: r.x
            // 2 with left -2 puts the pen at 4.
            const double penX = r.x - c.left;
            const double penY = r.y - c.top;
            cairo_glyph_t glyph{c.glyphIndex, penX, penY};
            cairo_new_path(cr.get());
            cairo_glyph_path(cr.get(), &glyph, 1);
            cairo_set_source_rgba(cr.get(), 0.06, 0.02, 0.02, 0.95);
            // Preserving the path lets the fill below reuse it. The stroke has to come first, or
            // the dark edge would cover the inside of the letter.
            cairo_stroke_preserve(cr.get());
            // Bone white fading to a cold grey toward the baseline.
            cairo_pattern_t* fill =
                cairo_pattern_create_linear(0, penY - fe.ascent, 0, penY + fe.descent * 0.5);
            cairo_pattern_add_color_stop_rgb(fill, 0.0, 1.0, 1.0, 0.98);
            cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.80, 0.80, 0.82);
            cairo_set_source(cr.get(), fill);
            cairo_fill(cr.get());
            cairo_pattern_destroy(fill);
        }
        font.glyphs.push_back(g);
    }
    cairo_surface_flush(page.get());
    if (cairo_surface_write_to_png(page.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + pngPath);
    }
    // This has to wait until font.glyphs is filled, because the pairs are built from that list.
    collectKernings(ft.lib, options, font);
    return font;
}

// Pure formatting: pageFile is only named in the text, not opened. The counts come from the
// vectors, so they agree with the lines that follow them, and chnl=15 marks a glyph as using all
// four colour channels.
std::string formatBmfont(const BakeOptions& options, const BakedFont& font,
                         const std::string& pageFile) {
    std::ostringstream out;
    out << "info face=\"" << options.faceName << "\" size=" << options.pixelSize
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1"
        << " padding=0,0,0,0 spacing=" << options.spacing << ',' << options.spacing
        << " outline=" << static_cast<int>(std::ceil(options.outline)) << '\n';
    out << "common lineHeight=" << font.lineHeight << " base=" << font.base
        << " scaleW=" << font.pageWidth << " scaleH=" << font.pageHeight
        << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << font.glyphs.size() << '\n';
    for (const BakedGlyph& g : font.glyphs) {
        out << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    out << "kernings count=" << font.kernings.size() << '\n';
    for (const BakedKerning& k : font.kernings) {
        out << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount
            << '\n';
    }
    return out.str();
}

}  // namespace fontbake
