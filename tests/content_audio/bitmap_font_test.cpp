/*
 * Checks the baked stage font against its own description and its page image, and that the
 * TrueType label font opens. The fixture parses the description once per suite and sorts its lines
 * into shared static maps, which the tests then query. Glyph records are indexed by character id
 * and other lines by tag, while the full line list remains for kerning, whose tag repeats.
 * Problems within one glyph are reported with its id and the loop goes on, so one run can show
 * several.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "DecodedSound.h"
#include "FntFile.h"

namespace content_test {
namespace {

struct Rect {
    int x, y, w, h;
};

class StageFont : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        lines_ = readFnt(contentPath("fonts/main_font_stage-export.fnt"));
        for (const FntLine& l : lines_) {
            if (l.tag == "char") {
                // A repeated id overwrites the earlier glyph, leaving chars_ smaller than the
                // declared count, which the count test then reports.
                chars_[l.number("id")] = l;
            } else {
                ++tagCount_[l.tag];
                // Only the last line of each tag survives here; tagCount_ is what reveals that a
                // tag occurred more than once.
                tags_[l.tag] = l;
            }
        }
    }
    // Throws std::out_of_range for an absent tag, which ends the calling test as a failure.
    static const FntLine& tag(const std::string& name) { return tags_.at(name); }

    static std::vector<FntLine> lines_;
    static std::map<int, FntLine> chars_;
    static std::map<std::string, FntLine> tags_;
    static std::map<std::string, int> tagCount_;
};

std::vector<FntLine> StageFont::lines_;
std::map<int, FntLine> StageFont::chars_;
std::map<std::string, FntLine> StageFont::tags_;
std::map<std::string, int> StageFont::tagCount_;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Returns null when loading or converting fails. The converted surface is a separate copy, so the
// loaded one is freed on return.
SurfacePtr loadRgba(const std::string& path) {
    SurfacePtr raw(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!raw) {
        return SurfacePtr(nullptr, SDL_FreeSurface);
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0),
                      SDL_FreeSurface);
}

Uint8 alphaAt(const SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which can be more than 4 * w because of padding. RGBA32 fixes
    // the byte order in memory, so alpha is byte 3 of each pixel on any platform.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
}

TEST_F(StageFont, HasEveryBlockOnceWithConsistentCounts) {
    for (const char* name : {"info", "common", "page", "chars", "kernings"}) {
        // operator[] gives 0 for a missing tag, so absence shows up as a failed comparison and not
        // as an exception.
        EXPECT_EQ(tagCount_[name], 1) << name;
    }
    EXPECT_EQ(tag("common").number("pages"), 1);
    EXPECT_EQ(tag("page").number("id"), 0);
    EXPECT_EQ(static_cast<size_t>(tag("chars").number("count")), chars_.size());
    int kerningLines = 0;
    for (const FntLine& l : lines_) {
        kerningLines += l.tag == "kerning" ? 1 : 0;
    }
    EXPECT_EQ(tag("kernings").number("count"), kerningLines);
    EXPECT_GT(kerningLines, 0);
}

TEST_F(StageFont, CoversDigitsLettersAndPunctuation) {
    std::string needed = "0123456789 .,:;!?%-+/()'\"";
    for (char c = 'A'; c <= 'Z'; ++c) {
        needed += c;
        needed += static_cast<char>(c - 'A' + 'a');
    }
    for (char c : needed) {
        EXPECT_TRUE(chars_.count(static_cast<unsigned char>(c))) << "missing '" << c << "'";
    }
}

TEST_F(StageFont, IsDrawnAtContentScaleTwo) {
    // A label line of about 12 to 30 points is 24 to 60 texture pixels.
    const int lineHeight = tag("common").number("lineHeight");
    EXPECT_GE(lineHeight, 24);
    EXPECT_LE(lineHeight, 60);
    EXPECT_LE(tag("common").number("base"), lineHeight);
    const FntLine& s = chars_.at('S');
    // A capital must fill at least half the line height, so small glyphs inside a tall line do not
    // pass.
    EXPECT_GE(s.number("height"), lineHeight / 2);
}

TEST_F(StageFont, GlyphsLieInsideThePageWithoutOverlapAndAreDrawn) {
    const std::string page = contentPath("fonts/" + tag("page").values.at("file"));
    SurfacePtr png = loadRgba(page);
    // Fatal, because everything below dereferences the image.
    ASSERT_TRUE(png) << page << ": " << IMG_GetError();
    EXPECT_EQ(png->w, tag("common").number("scaleW"));
    EXPECT_EQ(png->h, tag("common").number("scaleH"));
    std::vector<Rect> placed;
    for (const auto& [id, l] : chars_) {
        const Rect r{l.number("x"), l.number("y"), l.number("width"), l.number("height")};
        EXPECT_GE(r.x, 0) << id;
        EXPECT_GE(r.y, 0) << id;
        EXPECT_LE(r.x + r.w, png->w) << id;
        EXPECT_LE(r.y + r.h, png->h) << id;
        EXPECT_GT(l.number("xadvance"), 0) << id;
        // Blank glyphs such as a space may have no area and need no ink. Those reaching past the
        // right or bottom edge have already failed above and are skipped because alphaAt does no
        // bounds check.
        if (r.w == 0 || r.h == 0 || r.x + r.w > png->w || r.y + r.h > png->h) {
            continue;
        }
        for (const Rect& o : placed) {
            // Shared edges are allowed: a glyph at x 10 with width 5 and another at x 15 are
            // apart. Comparing with the glyphs placed so far covers each pair once.
            const bool apart =
                r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
            EXPECT_TRUE(apart) << "glyph " << id << " overlaps another";
        }
        placed.push_back(r);
        int opaque = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                // A glyph counts as drawn once a single pixel is more than about half opaque.
                opaque += alphaAt(png.get(), x, y) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(opaque, 0) << "glyph " << id << " is empty";
    }
}

TEST_F(StageFont, KerningPairsNameKnownGlyphs) {
    // At least one A-V pair must have a negative amount, which shows that the table holds real
    // tightening and is not merely well formed.
    bool tightensAV = false;
    for (const FntLine& l : lines_) {
        if (l.tag != "kerning") {
            continue;
        }
        EXPECT_TRUE(chars_.count(l.number("first")));
        EXPECT_TRUE(chars_.count(l.number("second")));
        EXPECT_NE(l.number("amount"), 0);
        tightensAV = tightensAV || (l.number("first") == 'A' && l.number("second") == 'V' &&
                                    l.number("amount") < 0);
    }
    EXPECT_TRUE(tightensAV);
}

TEST(LabelFont, TrueTypeFileOpens) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(contentPath("fonts/main_font.ttf").c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, "STAGE 01", &w, &h), 0);
    EXPECT_GT(w, 0);
    // The font has to be closed while SDL_ttf is still initialised, so this comes before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
}  // namespace content_test
