/*
 * Gives a test two offscreen targets of equal size, each with a backend under the same view, and
 * one texture to draw through both. The entries of backends_ are empty until useOutput() has run,
 * so that call comes before any drawing; rectQuad() and kQuadIndices then supply matching vertices
 * and indices.
 */
#pragma once

// Two software backends on one output size, the first blending what it can itself, the second
// leaving everything to SDL, so a test can draw the same through both and compare.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Texture.h"

namespace eng::sdl::testing_support {

// Two triangles, 0-1-2 and 2-1-3, share the diagonal from corner 1 to corner 2. This fits
// rectQuad()'s order: bottom left, bottom right, top left, top right.
inline constexpr std::array<std::uint16_t, 6> kQuadIndices{0, 1, 2, 2, 1, 3};

// Corners of a design-space rectangle (y up) in RenderContext's order.
inline std::array<Vertex, 4> rectQuad(Rect r, Color4B color = {255, 255, 255, 255},
                                      Rect uv = {0, 0, 1, 1}) {
    const float u0 = uv.getMinX(), u1 = uv.getMaxX(), v0 = uv.getMinY(), v1 = uv.getMaxY();
    // The bottom corners take v1 and the top ones v0, because texture rows run downwards while y
    // runs up.
    return {{{{r.getMinX(), r.getMinY()}, {u0, v1}, color},
             {{r.getMaxX(), r.getMinY()}, {u1, v1}, color},
             {{r.getMinX(), r.getMaxY()}, {u0, v0}, color},
             {{r.getMaxX(), r.getMaxY()}, {u1, v0}, color}}};
}

class TwoBackendsFixture : public ::testing::Test {
  protected:
    void useOutput(int w, int h, float designWidth) {
        for (int i = 0; i < 2; ++i) {
            targets_[i] = std::make_unique<OffscreenTarget>(w, h);
            ASSERT_TRUE(targets_[i]->isValid());
            backends_[i] = std::make_unique<SdlRenderBackend>(targets_[i]->getRenderer(),
                                                              targets_[i]->getSurface());
            ViewPolicy policy;
            policy.designWidth = designWidth;
            // Equal limits pin the picture to 2:3: an 80 x 96 output gets a 64 x 96 area, and a
            // design width of 32 makes that 2 pixels per point.
            policy.minAspect = 1.5f;
            policy.maxAspect = 1.5f;
            const RenderView view = makeRenderView(w, h, policy);
            backends_[i]->setView(view);
            backends_[i]->setPlacement(view);
        }
        backends_[1]->setOwnBlending(false);
    }

    // texelAt(x, y) gives RGBA32 (red in the lowest byte).
    template <typename TexelAt>
    void useTexture(int w, int h, TexelAt texelAt) {
        auto image = std::make_shared<Image>();
        image->width = w;
        image->height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = texelAt(x, y);
                // The lowest byte goes first, so 0xFF0000FF is stored as FF 00 00 FF, opaque red.
                for (int c = 0; c < 4; ++c)
                    image->rgba.push_back(static_cast<std::uint8_t>(p >> (8 * c)));
            }
        texture_ = Texture::create(std::move(image), "test texels");
    }

    void TearDown() override {
        AutoreleasePool::current().drain();
        texture_ = nullptr;
        // Backends go before targets, since they were built on the targets' renderers and
        // surfaces.
        for (auto& b : backends_) b.reset();
        for (auto& t : targets_) t.reset();
    }

    std::array<std::unique_ptr<OffscreenTarget>, 2> targets_;
    std::array<std::unique_ptr<SdlRenderBackend>, 2> backends_;
    RefPtr<Texture> texture_;
};

}  // namespace eng::sdl::testing_support
