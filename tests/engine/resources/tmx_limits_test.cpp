/*
 * Builds maps whose compressed text is small but whose cell count is large, and checks that the
 * loader bounds the total across all layers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TmxVariants.h"
#include "engine/resources/TmxLoader.h"

using namespace eng;

namespace {
// A square map of `side` cells with `layers` empty layers, each a few hundred bytes of zlib.
std::string mapOfLayers(int side, int layers) {
    // Four bytes per cell; the cast comes first so the product is computed in size_t.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(side) * side * 4, 0);
    const std::string data = test::base64(test::deflateWith(zeros, 15));
    const std::string size =
        "width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) + "\"";
    std::string xml = "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" " + size +
                      " tilewidth=\"64\" tileheight=\"64\">";
    for (int i = 0; i < layers; ++i)
        xml += "<layer name=\"l" + std::to_string(i) + "\" " + size +
               "><data encoding=\"base64\" compression=\"zlib\">" + data + "</data></layer>";
    return xml + "</map>";
}
}  // namespace

TEST(TmxLimits, TheWholeMapsCellsAreBoundedNotEachLayersAlone) {
    // The sums pin the limit down: 4 * 1024 * 1024 = 4194304 cells load, while the header of 2049
    // * 2049 = 4198401 is refused with no layers at all. Layers of 2250000 cells fit alone but not
    // in a pair.
    const struct {
        const char* what;
        int side;
        int layers;
        bool ok;
    } cases[] = {
        {"one layer of 1500 x 1500", 1500, 1, true},
        {"two layers of 1500 x 1500", 1500, 2, false},
        {"twelve layers of 1024 x 1024", 1024, 12, false},
        {"four layers of 1024 x 1024", 1024, 4, true},
        {"a header of 2049 x 2049", 2049, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TmxLoadResult result = loadTmxFromMemory(mapOfLayers(c.side, c.layers), "big.tmx");
        EXPECT_EQ(result.ok, c.ok) << result.error;
        if (!c.ok) {
            EXPECT_NE(result.error.find("too large"), std::string::npos) << result.error;
        }
    }
}
