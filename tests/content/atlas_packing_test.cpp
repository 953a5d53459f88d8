/*
 * Checks the way from loose pictures to a packed atlas and back. The packer tests work on bare
 * sizes and look at bounds, overlap, refusal and turning. The builder tests paint small pictures
 * with known solid blocks, so that trim rectangles and offsets can be worked out by hand and a
 * packed frame compared pixel by pixel with its source. The last test sends an atlas description
 * through a plist file on disk and compares the fields it reads back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "AtlasBuilder.h"
#include "AtlasPlist.h"
#include "MaxRectsPacker.h"

namespace content {
namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: x 0 with
// width 10 and x 10 give 10 < 10, which is false.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A surface with one opaque block, every pixel of it a distinct colour.
SurfacePtr block(int w, int h, const PixelRect& solid) {
    SurfacePtr s = makeSurface(w, h);
    cairo_surface_flush(s.get());
    unsigned char* d = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = solid.y; y < solid.y + solid.h; ++y) {
        for (int x = solid.x; x < solid.x + solid.w; ++x) {
            // Column times 7 lands in the green byte and row times 13 in the blue one. The blocks
            // used here end by row 16, and 16 * 13 = 208 still fits its byte. With alpha at 255,
            // premultiplied and plain colour are the same.
            const std::uint32_t px = 0xff000000u | (x * 7u) << 8 | (y * 13u);
            std::memcpy(d + y * stride + x * 4, &px, 4);
        }
    }
    // Cairo has to be told that the pixels changed behind its back, or it may go on using what it
    // had cached.
    cairo_surface_mark_dirty(s.get());
    return s;
}

// Compares row by row over the visible width times 4 bytes, because each surface may have its own
// stride and the padding after a row means nothing.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    if (surfaceWidth(a) != surfaceWidth(b) || surfaceHeight(a) != surfaceHeight(b)) {
        return false;
    }
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    for (int y = 0; y < surfaceHeight(a); ++y) {
        if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                        cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b),
                        surfaceWidth(a) * 4) != 0) {
            return false;
        }
    }
    return true;
}

TEST(MaxRectsPacker, PlacesEveryRectangleInsideTheBinWithoutOverlap) {
    for (bool rotation : {false, true}) {
        std::vector<PackRequest> req;
        for (int i = 0; i < 60; ++i) {
            // Spreads the sizes without a random generator: widths stay in 8..97 and heights in
            // 6..75. Request 3 is 8 + 111 % 90 = 29 wide and 6 + 159 % 70 = 25 high.
            req.push_back({8 + (i * 37) % 90, 6 + (i * 53) % 70});
        }
        auto result = packAll(req, 2, 1024, rotation);
        ASSERT_TRUE(result);
        std::vector<PixelRect> used;
        for (std::size_t i = 0; i < req.size(); ++i) {
            const Placement& p = result->placements[i];
            // A placement holds no size, so the space it takes comes from the request, with width
            // and height swapped when it was turned.
            const PixelRect r{p.x, p.y, p.rotated ? req[i].h : req[i].w,
                              p.rotated ? req[i].w : req[i].h};
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, result->width);
            EXPECT_LE(r.y + r.h, result->height);
            if (!rotation) {
                EXPECT_FALSE(p.rotated);
            }
            for (const PixelRect& o : used) {
                EXPECT_FALSE(overlap(r, o)) << "request " << i;
            }
            used.push_back(r);
        }
    }
}

TEST(MaxRectsPacker, RefusesWhatCannotFit) {
    MaxRectsPacker packer(64, 64, false);
    // The order matters: the refused 65-wide request must leave the bin empty, or the 64 x 64 one
    // that fills it exactly would fail. After that not even one pixel is left.
    EXPECT_FALSE(packer.insert(65, 10));
    EXPECT_TRUE(packer.insert(64, 64));
    EXPECT_FALSE(packer.insert(1, 1));
    // Turning is allowed here but cannot help, since 5000 exceeds 4096 along either axis.
    EXPECT_FALSE(packAll({{5000, 10}}, 2, 4096, true));
}

TEST(MaxRectsPacker, TurnsAFrameOnlyWhenThatIsWhatFits) {
    MaxRectsPacker packer(10, 40, true);
    // Upright, 40 is wider than the 10-wide bin; turned, the frame becomes 10 x 40 and fills it
    // exactly.
    auto p = packer.insert(40, 10);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->rotated);
}

TEST(AtlasBuilder, TrimOffsetIsTrimmedCentreMinusOriginalCentreWithYUp) {
    std::vector<NamedSurface> frames;
    // 10 x 8 picture, solid 2 x 2 block at (6, 1): centre (7, 2) against (5, 4).
    frames.push_back({"a.png", block(10, 8, {6, 1, 2, 2})});
    auto atlas = buildAtlas(frames, "t.png", {});
    const AtlasFrame& f = atlas.description.frames.at("a.png");
    EXPECT_EQ(f.sourceColorRect, (PixelRect{6, 1, 2, 2}));
    EXPECT_EQ(f.sourceW, 10);
    EXPECT_EQ(f.sourceH, 8);
    // Across: 7 - 5 = 2. Down the picture: 2 - 4 = -2, which changes sign to 2 because the offset
    // counts upwards.
    EXPECT_DOUBLE_EQ(f.offsetX, 2.0);
    EXPECT_DOUBLE_EQ(f.offsetY, 2.0);  // higher in the picture is positive
    EXPECT_EQ(f.frame.w, 2);
    EXPECT_EQ(f.frame.h, 2);
}

TEST(AtlasBuilder, ExtractingAFrameGivesBackTheOriginalPictureTurnedOrNot) {
    for (bool rotated : {false, true}) {
        SurfacePtr original = block(12, 20, {3, 2, 5, 15});
        const PixelRect trim = opaqueBounds(original.get());
        SurfacePtr texture = makeSurface(40, 40);
        blit(original.get(), trim, texture.get(), 4, 6, rotated);
        AtlasFrame f;
        // The frame keeps its unturned size, 5 x 15, in both passes; the rotated flag alone says
        // that it lies turned in the texture.
        f.frame = {4, 6, trim.w, trim.h};
        f.rotated = rotated;
        f.sourceColorRect = trim;
        f.sourceW = 12;
        f.sourceH = 20;
        SurfacePtr back = extractFrame(texture.get(), f);
        EXPECT_TRUE(samePixels(original.get(), back.get())) << "rotated " << rotated;
    }
}

TEST(AtlasPlist, WrittenPlistReadsBackWithEveryFormat2Key) {
    AtlasDescription d;
    d.textureFileName = "x.png";
    d.textureW = 128;
    d.textureH = 64;
    AtlasFrame f;
    // Nearly all the numbers differ within the frame, so swapped fields would show, and -1.5
    // checks that both sign and fraction survive the text form.
    f.frame = {2, 4, 10, 20};
    f.rotated = true;
    f.offsetX = -1.5;
    f.offsetY = 3;
    f.sourceColorRect = {1, 2, 10, 20};
    f.sourceW = 16;
    f.sourceH = 30;
    d.frames["main_x_1.png"] = f;
    const auto path = std::filesystem::temp_directory_path() / "mw_atlas_roundtrip.plist";
    {
        FILE* out = std::fopen(path.c_str(), "wb");
        const std::string text = writeAtlasPlist(d);
        std::fwrite(text.data(), 1, text.size(), out);
        // Closing writes out the buffered text before the reader opens the same path.
        std::fclose(out);
    }
    std::string error;
    auto back = readAtlasPlist(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->textureFileName, "x.png");
    EXPECT_EQ(back->textureW, 128);
    EXPECT_EQ(back->textureH, 64);
    const AtlasFrame& g = back->frames.at("main_x_1.png");
    EXPECT_EQ(g.frame, f.frame);
    EXPECT_TRUE(g.rotated);
    EXPECT_DOUBLE_EQ(g.offsetX, -1.5);
    EXPECT_DOUBLE_EQ(g.offsetY, 3);
    EXPECT_EQ(g.sourceColorRect, f.sourceColorRect);
    EXPECT_EQ(g.sourceW, 16);
    EXPECT_EQ(g.sourceH, 30);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace content
