/*
 * Renders short texts with a real font and inspects the pixels, sizes and log that come back.
 * Fonts are placed in the temporary root's fonts folder and named in the style by file name alone.
 * The tests cover white glyphs with coverage in alpha, line layout and alignment, a font kept
 * after its first read, and fonts that are missing or unreadable. Those that need a real font are
 * skipped where the system one is not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceTestSupport.h"
#include "engine/resources/TrueTypeText.h"

using namespace eng;

namespace {
const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Columns that hold any covered pixel: [first, last].
std::pair<int, int> inkColumns(const Image& image) {
    // A picture with no ink keeps these starting values and gives {width, -1}, a range whose first
    // column lies past its last.
    int first = image.width, last = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3] > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}
}  // namespace

TEST(TrueTypeText, RendersWhiteCoverageThatGrowsWithTheSizeAndLines) {
    if (!std::filesystem::exists(kSystemFont))
        GTEST_SKIP() << "DejaVu font not installed";
    test::TempResourceRoot root;
    std::filesystem::create_directories(root.path() / "fonts");
    std::filesystem::copy_file(kSystemFont, root.path() / "fonts" / "main.ttf");
    TrueTypeTextStyle style{"main.ttf", 20, TextHAlignment::Left};
    auto small = renderTrueTypeText("Ward", style);
    ASSERT_TRUE(small);
    EXPECT_GT(small->width, 20);
    EXPECT_GT(inkColumns(*small).second, 0);
    // Looks for one fully covered pixel, since its colour shows the glyph's own colour; both loops
    // stop as soon as it is found.
    const std::uint8_t* any = nullptr;
    for (int x = 0; x < small->width && !any; ++x) {
        for (int y = 0; y < small->height && !any; ++y) {
            if (small->pixel(x, y)[3] == 255)
                any = small->pixel(x, y);
        }
    }
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any[0], 255);
    EXPECT_EQ(any[2], 255);

    style.pixelSize = 40;
    auto big = renderTrueTypeText("Ward", style);
    ASSERT_TRUE(big);
    // Twice the pixel size should give about twice the picture; asking for more than one and a
    // half times leaves room for rounding.
    EXPECT_GT(big->width, small->width * 3 / 2);
    EXPECT_GT(big->height, small->height * 3 / 2);

    style.pixelSize = 20;
    auto twoLines = renderTrueTypeText("Ward\nW", style);
    ASSERT_TRUE(twoLines);
    // The second line adds a full line of height, and the width stays that of the wider line,
    // "Ward".
    EXPECT_EQ(twoLines->height, small->height * 2);
    EXPECT_EQ(twoLines->width, small->width);
    style.alignment = TextHAlignment::Right;
    auto right = renderTrueTypeText("W\nWard", style);
    ASSERT_TRUE(right);
    // The short first line ends at the right edge, not the left.
    Image firstLine = *right;
    // Halving the height of the copy makes inkColumns scan the upper line alone; the pixel data
    // stays as it was.
    firstLine.height = right->height / 2;
    EXPECT_GT(inkColumns(firstLine).first, right->width / 2);
}

TEST(TrueTypeText, AFontIsReadOnceAndItsFacesAreShared) {
    if (!std::filesystem::exists(kSystemFont))
        GTEST_SKIP() << "DejaVu font not installed";
    test::TempResourceRoot root;
    std::filesystem::create_directories(root.path() / "fonts");
    const auto file = root.path() / "fonts" / "shared.ttf";
    std::filesystem::copy_file(kSystemFont, file);
    TrueTypeTextStyle style{"shared.ttf", 20, TextHAlignment::Left};
    auto first = renderTrueTypeText("Ward", style);
    ASSERT_TRUE(first);
    // Spoilt on the disk, the font still draws: its bytes and its face were kept.
    root.write("fonts/shared.ttf", "not a font");
    auto again = renderTrueTypeText("Ward", style);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, first->width);
    EXPECT_EQ(again->rgba, first->rgba);
    // A size not drawn before must also work from the kept bytes, as the file on the disk is no
    // longer a font.
    style.pixelSize = 30;
    auto bigger = renderTrueTypeText("Ward", style);
    ASSERT_TRUE(bigger);
    EXPECT_GT(bigger->height, first->height);
}

TEST(TrueTypeText, AFontMissingAtFirstIsFoundOnceItIsThere) {
    if (!std::filesystem::exists(kSystemFont))
        GTEST_SKIP() << "DejaVu font not installed";
    test::TempResourceRoot root;
    test::LogCapture log;
    TrueTypeTextStyle style{"late.ttf", 20, TextHAlignment::Left};
    EXPECT_FALSE(renderTrueTypeText("a", style));
    std::filesystem::create_directories(root.path() / "fonts");
    std::filesystem::copy_file(kSystemFont, root.path() / "fonts" / "late.ttf");
    // The same style failed a moment ago, so a failed lookup must not be remembered as final.
    EXPECT_TRUE(renderTrueTypeText("a", style));
}

TEST(TrueTypeText, AMissingFontIsLoggedOnceAndGivesNothing) {
    test::TempResourceRoot root;
    test::LogCapture log;
    TrueTypeTextStyle style{"absent.ttf", 20, TextHAlignment::Left};
    EXPECT_FALSE(renderTrueTypeText("a", style));
    EXPECT_FALSE(renderTrueTypeText("b", style));
    // Two different texts ask for the same absent font, and the second request adds no further
    // message.
    EXPECT_EQ(log.count("absent.ttf"), 1);
    root.write("fonts/junk.ttf", "not a font");
    style.fontFile = "junk.ttf";
    // A file that exists but holds no font gives nothing, just like a missing one.
    EXPECT_FALSE(renderTrueTypeText("a", style));
}
