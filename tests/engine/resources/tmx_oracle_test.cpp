// Our fixtures must be maps that Tiled's own reader accepts, so the loader is not tested
// against a private dialect. Runs only where Debian's `tiled` (tmxrasterizer) is installed.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "ResourceTestSupport.h"
#include "TmxVariants.h"

using namespace eng;

namespace {
bool haveRasterizer() {
    return std::system("command -v tmxrasterizer >/dev/null 2>&1") == 0;
}

int rasterize(const std::string& map, const std::string& png) {
    const std::string command =
        "QT_QPA_PLATFORM=offscreen tmxrasterizer '" + map + "' '" + png + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(TmxOracle, TiledReadsEveryFixtureAndRefusesABrokenOne) {
    if (!haveRasterizer())
        GTEST_SKIP() << "tmxrasterizer not installed";
    test::TempResourceRoot root;
    root.installFixtures();
    root.writePicture("data/tiles.png", 128, 128);
    const std::string out = root.full("out.png");
    EXPECT_EQ(rasterize(root.full("data/maps/sample.tmx"), out), 0);
    // Tiled draws every encoding of the layer alike: the variants hold the same cells.
    std::optional<Image> first;
    for (const auto& c : test::encodingCases()) {
        SCOPED_TRACE(c.name);
        root.write("data/variant.tmx", test::mapWithData(c.data));
        ASSERT_EQ(rasterize(root.full("data/variant.tmx"), out), 0);
        std::optional<Image> picture = decodeImageFile(out);
        ASSERT_TRUE(picture);
        if (!first)
            first = std::move(picture);
        else
            EXPECT_EQ(picture->rgba, first->rgba);
    }
    root.write("data/broken.tmx", test::mapWithData("<data encoding=\"csv\">1,2</data>"));
    EXPECT_NE(rasterize(root.full("data/broken.tmx"), out), 0);
}
