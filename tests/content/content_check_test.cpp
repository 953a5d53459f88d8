/*
 * Runs the content checker against a small resource tree made afresh for each test. SetUp writes
 * an atlas and a mask file, the tests put together manifest text from tab-separated lines, and
 * check() parses it and returns the report. Each test then compares the number of errors and a
 * telling part of each message, so an extra complaint fails as surely as a missing one. Frame
 * sizes in the manifest are in pixels, while the rectangles in the checks column are in points
 * with y up, two pixels to a point.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include <fstream>

#include "AtlasBuilder.h"
#include "ContentCheck.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// A resource root with one atlas holding a 32 x 32-point figure whose lower half is drawn, a
// dark "opening" frame and its mask file.
class ContentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        root_ = fs::temp_directory_path() / ("mw_content_check_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "images");
        std::vector<NamedSurface> frames;
        frames.push_back({"main_guy.png", solidPicture(64, 64, {0, 32, 64, 32}, 0xffc0c0c0)});
        frames.push_back({"main_hole.png", solidPicture(16, 8, {4, 2, 8, 4}, 0xff000000)});
        writeAtlas(buildAtlas(frames, "main_test.png", {}), (root_ / "images").string(),
                   "main_test");
        // The mask is a quarter of the opening frame's size: its drawn columns 1 and 2 scale to
        // 4..12, the same columns the opening covers.
        writePng(solidPicture(4, 2, {1, 0, 2, 1}, 0xffffffff).get(),
                 (root_ / "images" / "hole_mask.png").string());
    }
    void TearDown() override { fs::remove_all(root_); }

    static SurfacePtr solidPicture(int w, int h, const PixelRect& solid, std::uint32_t argb) {
        SurfacePtr s = makeSurface(w, h);
        cairo_t* cr = cairo_create(s.get());
        // Splits the packed ARGB value into the 0..1 channels cairo takes, so 0xc0 becomes 192 /
        // 255, about 0.75. Cairo does the premultiplying itself.
        cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0,
                              (argb & 255) / 255.0, (argb >> 24) / 255.0);
        cairo_rectangle(cr, solid.x, solid.y, solid.w, solid.h);
        cairo_fill(cr);
        cairo_destroy(cr);
        return s;
    }

    CheckReport check(const std::string& lines) {
        std::string error;
        auto m = parseManifest(lines, &error);
        EXPECT_TRUE(m) << error;
        // A manifest that failed to parse has already failed the test above; the empty one stands
        // in so that nothing dereferences an empty optional.
        return checkContent(m ? *m : Manifest{}, root_.string(), root_.string());
    }

    // Builds the seven columns a manifest line needs: kind, name, atlas, width, height, checks and
    // a closing text. A dash in the checks column asks for no extra check.
    static std::string frameLine(const std::string& name, int w, int h, const std::string& checks) {
        return "frame\t" + name + "\tmain_test.plist\t" + std::to_string(w) + "\t" +
               std::to_string(h) + "\t" + checks + "\trule\n";
    }

    const std::string atlasLine = "atlas\tmain_test.plist\t-\t-\t-\t-\ttest atlas\n";
    fs::path root_;
};

TEST_F(ContentCheckTest, PassesWhenEverythingNamedIsThereWithItsSize) {
    // The drawn lower half reaches from y 0 to 16 in points, so a rectangle 14 high from the
    // bottom edge lies wholly on drawn pixels.
    auto r = check(atlasLine + frameLine("main_guy.png", 64, 64, "cover=0,0,32,14") +
                   frameLine("main_hole.png", 16, 8, "-") +
                   "file\timages/hole_mask.png\t-\t4\t2\tmaskof=main_hole.png\tmask\n");
    EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front());
}

TEST_F(ContentCheckTest, ReportsMissingMisSizedAndUnnamedFrames) {
    // Three different faults at once: the figure is really 64 high, main_gone.png is in no atlas,
    // and main_hole.png is in the atlas but has no line here. The unnamed frame is reported first.
    auto r = check(atlasLine + frameLine("main_guy.png", 64, 62, "-") +
                   frameLine("main_gone.png", 10, 10, "-"));
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_NE(r.errors[0].find("main_hole.png that the manifest does not name"), std::string::npos);
    EXPECT_NE(r.errors[1].find("expected 64x62"), std::string::npos);
    EXPECT_NE(r.errors[2].find("missing"), std::string::npos);
}

TEST_F(ContentCheckTest, ReportsARectangleOverEmptyPictureOrOutsideIt) {
    // The upper half (y up 16..32) is transparent: covering it fails, lying in it is fine; a
    // rectangle reaching y 5 of a 4-point-high picture is outside.
    auto r =
        check(atlasLine + frameLine("main_guy.png", 64, 64, "cover=0,18,32,14;inside=0,18,32,14") +
              frameLine("main_hole.png", 16, 8, "inside=0,0,8,5"));
    // Three rectangles give two errors, because the inside check does not mind that its area is
    // transparent.
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("% drawn"), std::string::npos);
    EXPECT_NE(r.errors[1].find("outside"), std::string::npos);
}

TEST_F(ContentCheckTest, ReportsUndecodableFilesAndMasksOffTheOpening) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // check reads it.
    std::ofstream(root_ / "images" / "broken.png") << "not a png";
    // This mask has the right size but is drawn from edge to edge, while the opening covers just 8
    // of its frame's 16 columns.
    writePng(solidPicture(4, 2, {0, 0, 4, 2}, 0xffffffff).get(),
             (root_ / "images" / "fat_mask.png").string());
    auto r = check(atlasLine + frameLine("main_guy.png", 64, 64, "-") +
                   frameLine("main_hole.png", 16, 8, "-") +
                   "file\timages/broken.png\t-\t4\t2\t-\tbroken\n" +
                   "file\timages/fat_mask.png\t-\t4\t2\tmaskof=main_hole.png\tmask\n");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("undecodable"), std::string::npos);
    EXPECT_NE(r.errors[1].find("not on the drawn opening"), std::string::npos);
}

TEST_F(ContentCheckTest, ReportsAFrameThatDrawsNothing) {
    std::vector<NamedSurface> frames;
    // A new surface is fully transparent, so this frame has a size but no drawn pixel.
    frames.push_back({"main_blank.png", makeSurface(20, 20)});
    writeAtlas(buildAtlas(frames, "main_blank.png", {}), (root_ / "images").string(), "main_blank");
    // The atlas from SetUp is still on disk, but this manifest does not name it, and it adds no
    // error.
    auto r = check(
        "atlas\tmain_blank.plist\t-\t-\t-\t-\tblank\n"
        "frame\tmain_blank.png\tmain_blank.plist\t20\t20\t-\trule\n");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("draws nothing"), std::string::npos);
}

TEST_F(ContentCheckTest, RejectsAManifestLineWithoutSevenColumns) {
    std::string error;
    // This line has five columns. The message counts lines from 1.
    EXPECT_FALSE(parseManifest("frame\tx.png\tmain_test.plist\t1\t1\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

}  // namespace
}  // namespace content
