// A software target blends pictures from their decoded pixels and gives SDL its own copy only
// when SDL draws them: whichever path draws a picture first, and however often the two take
// turns over frames, the frame must come out as SDL alone draws it, and readPixels() as
// SDL_RenderReadPixels reads it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Texture.h"
#include "tests/engine/platform_sdl/TwoBackends.h"

using namespace eng;
using namespace eng::sdl;
using namespace eng::sdl::testing_support;

namespace {

using Quad = std::array<Vertex, 4>;

// How a quad of the 40 x 30 texel picture is drawn.
enum class Way {
    Own,       // unscaled: the backend blends it itself
    Turned,    // stored turned in its texture: SDL rasterises it
    Scaled,    // SDL scales it
    Additive,  // another blend mode: SDL
    Fill,      // untextured rectangle: the backend fills it
};

struct Draw {
    Way way;
    float x, y;
};

Quad quadFor(const Draw& d) {
    switch (d.way) {
        case Way::Turned: {
            // Upright on screen, its left edge the texture's top row.
            const Color4B white{255, 255, 255, 255};
            const Rect r{d.x, d.y, 15, 20};
            return {{{r.origin, {0, 0}, white},
                     {{r.getMaxX(), r.getMinY()}, {0, 1}, white},
                     {{r.getMinX(), r.getMaxY()}, {1, 0}, white},
                     {{r.getMaxX(), r.getMaxY()}, {1, 1}, white}}};
        }
        case Way::Scaled:
            return rectQuad({d.x, d.y, 26, 17});
        case Way::Fill:
            return rectQuad({d.x, d.y, 12, 9}, {40, 200, 90, 150});
        case Way::Own:
        case Way::Additive:
            break;
    }
    return rectQuad({d.x, d.y, 20, 15});
}

std::uint32_t randomTexel(std::mt19937& rng) {
    static constexpr std::uint32_t kAlphas[] = {0, 255, 128, 1, 254};
    const std::uint32_t a = rng() % 3 == 0 ? rng() & 0xFF : kAlphas[rng() % 5];
    std::uint32_t rgb = rng() & 0x00FFFFFFu;
    // Premultiplied texels have no channel above their alpha.
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t v = ((rgb >> (8 * c)) & 0xFF) * a / 255;
        rgb = (rgb & ~(0xFFu << (8 * c))) | (v << (8 * c));
    }
    return rgb | (a << 24);
}

std::shared_ptr<Image> randomImage(unsigned seed) {
    std::mt19937 rng(seed);
    auto image = std::make_shared<Image>();
    image->width = 40;
    image->height = 30;
    for (int i = 0; i < 40 * 30; ++i) {
        const std::uint32_t p = randomTexel(rng);
        for (int c = 0; c < 4; ++c) image->rgba.push_back(static_cast<std::uint8_t>(p >> (8 * c)));
    }
    return image;
}

// Each backend draws its own texture of the same pixels, so what it keeps of a picture lasts
// from frame to frame as in a game.
class OwnTexelsTest : public TwoBackendsFixture {
  protected:
    void SetUp() override { useOutput(80, 96, 32.0f); }

    void usePicture(unsigned seed, bool premultiplied) {
        const std::shared_ptr<Image> image = randomImage(seed);
        for (auto& picture : pictures_) {
            picture = Texture::create(image, "picture " + std::to_string(seed));
            picture->setPremultipliedAlpha(premultiplied);
        }
    }

    // One frame through both backends; every draw is a batch of its own.
    void drawFrame(const std::vector<Draw>& draws, bool end = true) {
        for (std::size_t i = 0; i < backends_.size(); ++i) {
            SdlRenderBackend& backend = *backends_[i];
            backend.beginFrame({10, 20, 30, 255});
            for (const Draw& d : draws) {
                const Quad q = quadFor(d);
                backend.drawTriangles(
                    d.way == Way::Fill ? nullptr : pictures_[i].get(), q.data(), 4,
                    kQuadIndices.data(), 6,
                    d.way == Way::Additive ? BlendMode::Additive : BlendMode::Alpha);
            }
            if (end)
                backend.endFrame();
        }
    }

    // Both frames alike, and each read back as SDL reads it.
    void expectSameFrames() {
        std::array<std::optional<Image>, 2> read;
        for (std::size_t i = 0; i < backends_.size(); ++i) {
            read[i] = backends_[i]->readPixels();
            ASSERT_TRUE(read[i]);
            const Image bySdl = readBySdl(targets_[i]->getRenderer());
            ASSERT_EQ(read[i]->width, bySdl.width);
            ASSERT_EQ(read[i]->height, bySdl.height);
            EXPECT_EQ(differences(*read[i], bySdl), 0) << "backend " << i << " reads otherwise";
        }
        EXPECT_EQ(differences(*read[0], *read[1]), 0) << "the frames differ";
    }

    static Image readBySdl(SDL_Renderer* renderer) {
        Image image;
        SDL_GetRendererOutputSize(renderer, &image.width, &image.height);
        image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                                       image.width * 4),
                  0);
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
        return image;
    }

    static int differences(const Image& a, const Image& b) {
        int diffs = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (std::memcmp(a.pixel(x, y), b.pixel(x, y), 4) != 0 && diffs++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " differs";
        return diffs;
    }

    void TearDown() override {
        for (auto& picture : pictures_) picture = nullptr;
        TwoBackendsFixture::TearDown();
    }

    std::array<RefPtr<Texture>, 2> pictures_;
};

using Frames = std::vector<std::vector<Draw>>;

// Frames in turn: which path draws the picture first, and the other one later.
const Frames kTakingTurns[] = {
    // own first, SDL later, own again (from its runs by then)
    {{{Way::Own, 2, 3}}, {{Way::Turned, 4, 5}}, {{Way::Own, 6.5f, 1}}, {{Way::Own, -3, 30}}},
    // SDL first, own later
    {{{Way::Turned, 1, 2}}, {{Way::Own, 3, 4}}, {{Way::Scaled, 0, 0}}, {{Way::Own, 9, 21}}},
    // both in one frame, interleaved with fills and another blend mode
    {{{Way::Own, 0, 0}, {Way::Fill, 5, 5}, {Way::Turned, 8, 8}, {Way::Own, 12, 20}},
     {{Way::Additive, 3, 3}, {Way::Own, 4, 4}, {Way::Scaled, 2, 14}, {Way::Own, 14.5f, 30}},
     {{Way::Own, 1, 1}, {Way::Own, 11, 24}}},
    // the same picture over itself, SDL's copy between two own ones
    {{{Way::Own, 4, 4}, {Way::Scaled, 4, 4}, {Way::Own, 4, 4}}, {{Way::Own, 5, 5}}},
};

}  // namespace

TEST_F(OwnTexelsTest, EitherPathMayDrawAPictureFirstInStraightOrPremultipliedAlpha) {
    for (const bool premultiplied : {false, true})
        for (std::size_t c = 0; c < std::size(kTakingTurns); ++c) {
            SCOPED_TRACE(testing::Message()
                         << (premultiplied ? "premultiplied" : "straight") << ", case " << c);
            usePicture(static_cast<unsigned>(c + 1), premultiplied);
            for (std::size_t f = 0; f < kTakingTurns[c].size(); ++f) {
                SCOPED_TRACE(testing::Message() << "frame " << f);
                drawFrame(kTakingTurns[c][f]);
                expectSameFrames();
            }
        }
}

TEST_F(OwnTexelsTest, APictureReleasedAndMadeAgainIsDrawnFromItsNewPixels) {
    for (const bool premultiplied : {false, true}) {
        SCOPED_TRACE(premultiplied ? "premultiplied" : "straight");
        usePicture(7, premultiplied);
        drawFrame({{Way::Own, 2, 2}, {Way::Turned, 10, 10}});
        drawFrame({{Way::Own, 3, 3}});
        expectSameFrames();
        // Released, then made again with other pixels (perhaps where the old one lay).
        for (auto& picture : pictures_) picture = nullptr;
        AutoreleasePool::current().drain();
        usePicture(8, premultiplied);
        drawFrame({{Way::Own, 2, 2}, {Way::Turned, 10, 10}});
        expectSameFrames();
        drawFrame({{Way::Turned, 1, 1}, {Way::Own, 3, 3}});
        expectSameFrames();
    }
}

TEST_F(OwnTexelsTest, AFrameSdlDrewLastReadsAsSdlReadsIt) {
    usePicture(9, false);
    // SDL's draws last and the frame not ended.
    drawFrame({{Way::Own, 0, 0}, {Way::Turned, 5, 5}, {Way::Additive, 10, 20}}, false);
    expectSameFrames();
    // An empty frame reads as its clear colour and bars.
    drawFrame({});
    expectSameFrames();
}
