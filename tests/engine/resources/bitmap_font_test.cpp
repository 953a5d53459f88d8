/*
 * Feeds text font descriptions to loadBitmapFont() and checks the parsed metrics, then the quads
 * that layoutBitmapText() places from them. Each test builds a temporary resource root and writes
 * the page pictures there, because a page whose file is missing makes the whole load fail. The
 * good font serves both halves, so changing its numbers also moves the positions expected from the
 * layout.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/resources/BitmapFontConfig.h"
#include "engine/resources/BitmapTextLayout.h"

using namespace eng;

namespace {
// Written the way common exporters pad their columns.
const char* kFont =
    "info face=\"Stage Font\" size=32 bold=0 italic=1 charset=\"\" unicode=1 stretchH=100 "
    "smooth=1 aa=1 padding=1,2,3,4 spacing=1,1 outline=0\r\n"
    "common lineHeight=38 base=30 scaleW=256 scaleH=128 pages=2 packed=0\r\n"
    "page id=0 file=\"stage_0.png\"\n"
    "page id=1 file=\"pages/stage_1.png\"\n"
    "chars count=3\n"
    "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=0     "
    "xadvance=8     page=0  chnl=15\n"
    "char id=65   x=10    y=20    width=18    height=24    xoffset=-1    yoffset=6     "
    "xadvance=17    page=0  chnl=15\n"
    "char id= 86  x= 30   y=20    width=17    height=24    xoffset=-2    yoffset=6     "
    "xadvance=16    page=1  chnl=15\n"
    "kernings count=2\n"
    "kerning first=65  second=86  amount=-2\n"
    "kerning first=86  second=65  amount=-3\n";
}  // namespace

TEST(BitmapFont, ReadsMetricsPagesCharsAndKerning) {
    test::TempResourceRoot root;
    root.write("fonts/stage.fnt", kFont);
    // The pages hold just "x": loading a font needs the files to exist but does not decode them as
    // pictures.
    root.write("fonts/stage_0.png", "x");
    root.write("fonts/pages/stage_1.png", "x");
    BitmapFontResult r = loadBitmapFont("stage.fnt");
    ASSERT_TRUE(r.ok) << r.error;
    const BitmapFontConfig& f = r.config;
    EXPECT_EQ(f.face, "Stage Font");
    EXPECT_EQ(f.size, 32);
    EXPECT_TRUE(f.italic);
    EXPECT_FALSE(f.bold);
    EXPECT_EQ(f.padding[1], 2);
    EXPECT_EQ(f.padding[3], 4);
    EXPECT_EQ(f.lineHeight, 38);
    EXPECT_EQ(f.base, 30);
    EXPECT_EQ(f.scaleW, 256);
    ASSERT_EQ(f.pages.size(), 2u);
    EXPECT_EQ(f.pages[0], root.full("fonts/stage_0.png"));
    EXPECT_EQ(f.pages[1], root.full("fonts/pages/stage_1.png"));
    ASSERT_EQ(f.chars.size(), 3u);
    // Characters are looked up by code point. 'V' is 86, whose row has blanks after some of its
    // equals signs.
    const BitmapFontChar* v = f.getChar('V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 30);
    EXPECT_EQ(v->xOffset, -2);
    EXPECT_EQ(v->xAdvance, 16);
    EXPECT_EQ(v->page, 1);
    EXPECT_EQ(f.getChar('A')->yOffset, 6);
    EXPECT_EQ(f.getChar('B'), nullptr);
    // Kerning depends on order: A then V is -2, V then A is -3, and a pair that is not listed
    // gives 0.
    EXPECT_EQ(f.getKerning('A', 'V'), -2);
    EXPECT_EQ(f.getKerning('V', 'A'), -3);
    EXPECT_EQ(f.getKerning('A', 'A'), 0);
}

// The kernings block, the chars count and several info keys are left out here too, so none of them
// is required.
TEST(BitmapFont, AFontWithoutKerningLoads) {
    test::TempResourceRoot root;
    root.write("fonts/a.fnt",
               "info face=\"a\" size=8\ncommon lineHeight=10 base=8 scaleW=16 scaleH=16 "
               "pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=4 height=4 "
               "xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n");
    root.write("fonts/a.png", "x");
    BitmapFontResult r = loadBitmapFont("a.fnt");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.config.getKerning('A', 'A'), 0);
}

TEST(BitmapFont, MalformedFontsAreRefusedWithTheLine) {
    test::TempResourceRoot root;
    root.write("fonts/p.png", "x");
    const std::string common = "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"no common", "info face=\"x\"\n", "no common"},
        {"bad number", common + page + "char id=6x x=0\n", "line 3: char id"},
        {"unterminated quote", "info face=\"x\ncommon\n", "line 1: unterminated"},
        {"key without value", common + "page id\n", "line 2"},
        {"page outside the count", common + "page id=3 file=\"p.png\"\n", "page id 3"},
        {"char on a missing page", common + page + "char id=65 page=2\n", "page that does"},
        {"page escaping the root", common + "page id=0 file=\"../../p.png\"\n", "refused"},
        {"missing page file", common + "page id=0 file=\"q.png\"\n", "not found"},
        {"page not described", common, "page 0 is not described"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        // Each case overwrites the same file, which works only if loadBitmapFont() reads it anew.
        root.write("fonts/bad.fnt", c.text);
        BitmapFontResult r = loadBitmapFont("bad.fnt");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("bad.fnt"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST(BitmapTextLayout, KerningLinesAndAlignmentPlaceTheGlyphs) {
    test::TempResourceRoot root;
    root.write("fonts/stage.fnt", kFont);
    root.write("fonts/stage_0.png", "x");
    root.write("fonts/pages/stage_1.png", "x");
    BitmapFontResult font = loadBitmapFont("stage.fnt");
    ASSERT_TRUE(font.ok) << font.error;

    // The second line is 16 wide in a block 31 wide, so it starts at 0, 7.5 or 15; V's xoffset of
    // -2 then gives -2, 5.5 and 13.
    const struct {
        TextHAlignment alignment;
        float secondLineX;
    } cases[] = {
        {TextHAlignment::Left, -2}, {TextHAlignment::Center, 5.5f}, {TextHAlignment::Right, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        BitmapTextLayout layout = layoutBitmapText(font.config, "AV\nV", c.alignment);
        // Line one: A advances 17, the A-V kerning pulls V back by 2: 31 wide.
        EXPECT_EQ(layout.size, Size(31, 76));
        ASSERT_EQ(layout.glyphs.size(), 3u);
        // y runs upwards from the bottom of the block. Two lines of 38 make 76; the yoffset 6 and
        // height 24 come off that, leaving 46, and on the second line another 38, leaving 8.
        EXPECT_EQ(layout.glyphs[0].destination, Rect(-1, 76 - 6 - 24, 18, 24));
        // V's pen position is 17 - 2 = 15, and its xoffset of -2 puts the quad at 13.
        EXPECT_EQ(layout.glyphs[1].destination, Rect(13, 46, 17, 24));
        EXPECT_EQ(layout.glyphs[1].source, Rect(30, 20, 17, 24));
        EXPECT_EQ(layout.glyphs[1].page, 1);
        EXPECT_EQ(layout.glyphs[2].destination, Rect(c.secondLineX, 8, 17, 24));
        EXPECT_TRUE(layout.missing.empty());
    }
    // Spaces advance without a quad; unknown characters are listed once and skipped.
    BitmapTextLayout spaced = layoutBitmapText(font.config,
                                               "A A\xC3\xA9"
                                               "B\xFF\xC3\xA9");
    // The literal is split before B because the hex escape would swallow it as another digit. The
    // byte FF is not valid UTF-8 and does not appear in the missing list.
    EXPECT_EQ(spaced.glyphs.size(), 2u);
    EXPECT_EQ(spaced.glyphs[1].destination.origin.x, 17 + 8 - 1);
    EXPECT_EQ(spaced.missing, (std::vector<std::uint32_t>{0xE9, 'B'}));
    // Even empty text is one line high.
    EXPECT_EQ(layoutBitmapText(font.config, "").size, Size(0, 38));
}
