// contact_sheet <resource-root> <out-dir> [--zoom N] <plist>...: one PNG per atlas showing every
// frame untrimmed, at up to full pixel size, on a checkerboard, with its name and size, to look at
// as a player.
// contact_sheet --pictures <out.png> <png>...: the pictures themselves (the stage previews, say)
// side by side on one sheet, each shrunk to fit its cell and named under it.

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AtlasBuilder.h"
#include "AtlasPlist.h"

namespace {

// Each cell is 170 pixels square. sheetFor() fits pictures into 160 by 140 of that, which leaves
// the strip at the bottom for the label.
constexpr int kCell = 170;
constexpr int kColumns = 8;

// Fills the box in 10-pixel squares before the frame is painted, so transparent parts show as a
// pattern. Squares at the right and lower edges are cut to what is left: a box 25 wide gets
// columns of 10, 10 and 5.
void checker(cairo_t* cr, int x, int y, int w, int h) {
    for (int j = 0; j < h; j += 10) {
        for (int i = 0; i < w; i += 10) {
            const bool dark = ((i + j) / 10) % 2;
            cairo_set_source_rgb(cr, dark ? 0.22 : 0.30, dark ? 0.22 : 0.30, dark ? 0.24 : 0.32);
            cairo_rectangle(cr, x + i, y + j, std::min(10, w - i), std::min(10, h - j));
            cairo_fill(cr);
        }
    }
}

int sheetFor(const std::filesystem::path& plist, const std::filesystem::path& out, double zoom) {
    std::string error;
    auto d = content::readAtlasPlist(plist.string(), &error);
    if (!d) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The texture name in the plist is taken relative to the plist's own folder.
    auto texture = content::loadPng((plist.parent_path() / d->textureFileName).string());
    if (!texture) {
        std::fprintf(stderr, "%s: texture missing\n", plist.c_str());
        return 1;
    }
    const int n = static_cast<int>(d->frames.size());
    // Rounds up, so a part-filled last row still gets its space: 9 frames give (9 + 7) / 8 = 2
    // rows.
    const int rows = (n + kColumns - 1) / kColumns;
    auto sheet = content::makeSurface(kColumns * kCell, rows * kCell);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
    cairo_paint(cr);
    int i = 0;
    for (const auto& [name, f] : d->frames) {
        const int cx = (i % kColumns) * kCell;
        const int cy = (i / kColumns) * kCell;
        ++i;
        auto pic = content::extractFrame(texture.get(), f);
        // The zoom is an upper limit, and the frame must also fit 160 by 140. At zoom 1 a 320x140
        // frame gets min(1, 0.5, 1) = 0.5 and is drawn at 160x70, with px = cx + 5 and py = cy +
        // 39.
        const double scale = std::min({zoom, 160.0 / f.sourceW, 140.0 / f.sourceH});
        const int w = static_cast<int>(f.sourceW * scale);
        const int h = static_cast<int>(f.sourceH * scale);
        const int px = cx + (kCell - w) / 2;
        const int py = cy + 4 + (140 - h) / 2;
        checker(cr, px, py, w, h);
        // The shift and scale belong to this frame alone. Without the restore they would pile up
        // from cell to cell and also move the label below.
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pic.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.8);
        // The size shown is half the pixel size, so a 64x64 frame reads 32x32. The "R" marks a
        // frame stored rotated in the atlas.
        const std::string text = name + " " + std::to_string(f.sourceW / 2) + "x" +
                                 std::to_string(f.sourceH / 2) + (f.rotated ? " R" : "");
        cairo_move_to(cr, cx + 4, cy + kCell - 8);
        cairo_show_text(cr, text.c_str());
    }
    cairo_destroy(cr);
    return content::writePng(sheet.get(), out.string()) ? 0 : 1;
}

// Five to a row: a chapter of stages is one row.
constexpr int kPictureColumns = 5;
constexpr int kPictureW = 240;
constexpr int kPictureH = 480;
constexpr int kLabelH = 22;

int pictureSheet(const std::filesystem::path& out, const std::vector<std::string>& files) {
    const int n = static_cast<int>(files.size());
    const int rows = (n + kPictureColumns - 1) / kPictureColumns;
    // The extra 12 pixels are the gap between cells, split as 6 on each side by the + 6 in cx and
    // cy. A cell is 252 by 514.
    const int cellW = kPictureW + 12;
    const int cellH = kPictureH + kLabelH + 12;
    auto sheet = content::makeSurface(kPictureColumns * cellW, std::max(1, rows) * cellH);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
    cairo_paint(cr);
    int status = 0;
    for (int i = 0; i < n; ++i) {
        const int cx = (i % kPictureColumns) * cellW + 6;
        const int cy = (i / kPictureColumns) * cellH + 6;
        const std::filesystem::path file = files[static_cast<std::size_t>(i)];
        auto pic = content::loadPng(file.string());
        if (!pic) {
            std::fprintf(stderr, "%s: missing or not a PNG\n", file.c_str());
            // A picture that cannot be loaded leaves its cell empty. The others keep their places,
            // the sheet is still written, and the exit code becomes 1.
            status = 1;
            continue;
        }
        const int pw = content::surfaceWidth(pic.get());
        const int ph = content::surfaceHeight(pic.get());
        // The smaller ratio keeps the proportions and fits both ways: 480x640 gives min(0.5, 0.75)
        // = 0.5, so 240x320. Nothing caps it at 1, so a picture smaller than the cell is enlarged.
        const double scale =
            std::min(static_cast<double>(kPictureW) / pw, static_cast<double>(kPictureH) / ph);
        cairo_save(cr);
        // Centred across the cell but resting on its lower edge, so that pictures of different
        // heights all sit right above their names.
        cairo_translate(cr, cx + (kPictureW - pw * scale) / 2, cy + (kPictureH - ph * scale));
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pic.get(), 0, 0);
        // The filter is a property of the source pattern, so it has to be set after the source
        // surface, which installs a new pattern.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 14);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.8);
        cairo_move_to(cr, cx + 4, cy + kPictureH + kLabelH - 6);
        cairo_show_text(cr, file.stem().c_str());
    }
    cairo_destroy(cr);
    if (!content::writePng(sheet.get(), out.string()))
        return 1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Cairo keeps font caches for the process; hand them back so leak checks see only ours.
    struct ReleaseCairoCaches {
        // Declared first in main, so it runs last. Cairo wants its objects gone by then, and the
        // surfaces are local to the functions called below.
        ~ReleaseCairoCaches() { cairo_debug_reset_static_data(); }
    } releaseCaches;
    // Checked before the normal usage, because both forms need at least three arguments.
    if (argc >= 4 && std::string(argv[1]) == "--pictures") {
        const std::filesystem::path out = argv[2];
        if (out.has_parent_path())
            std::filesystem::create_directories(out.parent_path());
        return pictureSheet(out, std::vector<std::string>(argv + 3, argv + argc));
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: contact_sheet <resource-root> <out-dir> <plist>...\n"
                     "       contact_sheet --pictures <out.png> <png>...\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path outDir = argv[2];
    std::filesystem::create_directories(outDir);
    int status = 0;
    double zoom = 1.0;  // "--zoom N" enlarges small frames up to N times their pixel size
    for (int a = 3; a < argc; ++a) {
        // Applies to the plists that follow it, until another --zoom replaces it.
        if (std::string(argv[a]) == "--zoom" && a + 1 < argc) {
            zoom = std::stod(argv[++a]);
            continue;
        }
        const std::filesystem::path plist = root / "images" / argv[a];
        // Combining with |= carries on after a failed plist and still reports the failure at the
        // end. The output is named by the plist's stem, so stems have to differ within one run.
        status |= sheetFor(plist, outDir / (plist.stem().string() + "_sheet.png"), zoom);
    }
    return status;
}
