/*
 * Builds labels from a small hand-written bitmap font and from an installed TrueType font, then
 * checks their size in points and the quads they send to the recording backend. The fixture writes
 * the font and its picture into a temporary resource root, so labels find them by bare file name.
 * Sizes in the font data are pixels, and content scale 2 halves them to points. A label is drawn
 * only after it joins the running scene and a frame passes, so geometry checks follow
 * `advanceFrames`.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nodes/Label.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "tests/engine/resources/ResourceTestSupport.h"

using namespace eng;

namespace {
const char* kFont =
    "info face=\"Stage\" size=32 bold=0 italic=0 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=38 base=30 scaleW=256 scaleH=128 pages=1 packed=0\n"
    "page id=0 file=\"stage.png\"\n"
    "chars count=3\n"
    "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=0     "
    "xadvance=8     page=0  chnl=15\n"
    "char id=65   x=10    y=20    width=18    height=24    xoffset=-1    yoffset=6     "
    "xadvance=17    page=0  chnl=15\n"
    "char id=86   x=30    y=20    width=17    height=24    xoffset=-2    yoffset=6     "
    "xadvance=16    page=0  chnl=15\n"
    "kerning first=65  second=86  amount=-2\n";

class LabelNode : public ::testing::Test {
  protected:
    void SetUp() override {
        root.write("fonts/stage.fnt", kFont);
        root.writePicture("fonts/stage.png", 256, 128);
        scene = Scene::create();
        harness.runScene(scene);
    }
    TestHarness harness;
    test::TempResourceRoot root;
    Scene* scene = nullptr;
};
}  // namespace

TEST_F(LabelNode, BitmapTextIsDrawnGlyphByGlyphInPointsWithTheNodesColour) {
    // The 31-pixel width is A's advance of 17, the kerning of -2 and V's advance of 16.
    Label* label = Label::createWithBMFont("stage.fnt", "AV");
    ASSERT_NE(label, nullptr);
    // 31 x 38 font pixels at content scale 2.
    EXPECT_EQ(label->getContentSize(), Size(15.5f, 19));
    label->setPosition(100, 100);
    label->setColor(Color3B::RED);
    label->setOpacity(127);
    scene->addChild(label);
    harness.advanceFrames(1);
    const auto& draws = harness.backend().getDraws();
    ASSERT_EQ(draws.size(), 1u) << harness.backend().describeFrame();
    // Two glyphs at six vertices each; the second glyph therefore starts at vertex 6.
    ASSERT_EQ(draws[0].vertices.size(), 12u);
    // "A": destination (-1, 8) 18 x 24 pixels inside the block, whose lower-left sits at
    // (100 - 7.75, 100 - 9.5).
    const Vertex& bottomLeft = draws[0].vertices[0];
    EXPECT_NEAR(bottomLeft.position.x, 92.25f - 0.5f, 1e-4f);
    // Below the glyph, the 38-pixel line has 38 - 6 (y offset) - 24 (height) = 8 pixels left,
    // which is 4 points.
    EXPECT_NEAR(bottomLeft.position.y, 90.5f + 4.0f, 1e-4f);
    EXPECT_NEAR(bottomLeft.texCoord.x, 10.0f / 256, 1e-6f);
    // Texture v grows downwards, so the glyph's bottom edge is pixel row 20 + 24 = 44.
    EXPECT_NEAR(bottomLeft.texCoord.y, 44.0f / 128, 1e-6f);
    EXPECT_EQ(bottomLeft.color, Color4B(255, 0, 0, 127));
    // "V" starts after A's advance minus the kerning: 17 - 2 - 2 pixels.
    EXPECT_NEAR(draws[0].vertices[6].position.x, 92.25f + 6.5f, 1e-4f);

    label->setString("A\nAV");
    // Two lines of 38 pixels are 76 pixels, or 38 points. The width is that of the longer line,
    // "AV", and the line break adds no quad to the three glyphs.
    EXPECT_EQ(label->getContentSize(), Size(15.5f, 38));
    label->setAlignment(TextHAlignment::Right);
    harness.advanceFrames(1);
    EXPECT_EQ(harness.backend().getDraws()[0].vertices.size(), 18u);
}

TEST_F(LabelNode, UnknownGlyphsAndFontsAreReported) {
    test::LogCapture log;
    Label* label = Label::createWithBMFont("stage.fnt", "AzzA");
    ASSERT_NE(label, nullptr);
    // The unknown "z" occurs twice in the text but is logged once, and the label is still created.
    EXPECT_EQ(log.count("U+007A"), 1);
    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "A"), nullptr);
    EXPECT_EQ(log.count("missing.fnt"), 1);
    EXPECT_EQ(Label::createWithTTF("A", "missing.ttf", 12), nullptr);
}

TEST_F(LabelNode, TrueTypeFontSizeCanBeChangedAfterwards) {
    const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(system))
        GTEST_SKIP() << "DejaVu font not installed";
    std::filesystem::copy_file(system, root.path() / "fonts" / "main.ttf");
    Label* label = Label::createWithTTF(TTFConfig{"main.ttf", 10}, "Ward");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isTrueType());
    const Size small = label->getContentSize();
    EXPECT_GT(small.width, 10);
    // How a screen changes only the size: take the configuration, replace the size.
    TTFConfig config = label->getTTFConfig();
    config.fontSize = 20;
    ASSERT_TRUE(label->setTTFConfig(config));
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "main.ttf");
    // Doubling the font size should roughly double the text; 1.6 leaves room for glyph metrics
    // that do not scale exactly.
    EXPECT_GT(label->getContentSize().width, small.width * 1.6f);
    EXPECT_GT(label->getContentSize().height, small.height * 1.6f);
    label->setString("Ward Ward");
    // Twice the size and twice the text give about four times the first width, so three is a loose
    // lower bound.
    EXPECT_GT(label->getContentSize().width, small.width * 3.0f);

    scene->addChild(label);
    label->setPosition(160, 240);
    harness.advanceFrames(1);
    const auto& draws = harness.backend().getDraws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_NE(draws[0].texture, nullptr);
    // The label draws from a texture as wide as its text: two pixels for each point of content
    // width.
    EXPECT_EQ(static_cast<float>(draws[0].texture->getPixelsWide()),
              label->getContentSize().width * 2);
}
