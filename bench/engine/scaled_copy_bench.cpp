// One picture copied at another size onto the 640 x 960 software target headless runs draw
// into: the darkness mask (960 x 1280) stretched to 2400 x 3200 around the player, a
// background a texel short of the screen stretched to fill it, and a sprite grown by a tenth;
// and, for comparison, the mask at its own size, as play draws it without an item's light.
// Each is measured with the backend stretching and blending the part that shows itself (the
// default) against SDL's own scaled copy through a temporary surface (the yardstick), in one
// run.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Texture.h"

using namespace eng;
using namespace eng::sdl;

namespace {

struct Case {
    int textureWidth, textureHeight;
    Rect quad;          // design points (one a pixel), y up
    bool ramp = false;  // the disk's alpha rising smoothly outwards, as in the real mask
};

const Case kCases[] = {
    {960, 1280, {-1056, -892, 2400, 3200}},      // the mask, reaching off every side
    {640, 959, {0, 0, 640, 960}},                // a background
    {53, 70, {300, 400, 58.3f, 77}},             // a sprite
    {960, 1280, {-160, -160, 960, 1280}, true},  // the mask unscaled, as drawn in play
};

RefPtr<Texture> makePicture(int w, int h, bool ramp) {
    // A translucent disk in opaque black, as the mask: noise, or the mask's own smooth ramp of
    // a 320-texel radius.
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    std::mt19937 rng(1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2, dy = y - h / 2;
            const int radius = ramp ? 320 : w / 4;
            const bool inside = dx * dx + dy * dy < radius * radius;
            std::uint32_t p =
                inside ? (rng() & 0x00FFFFFFu) | ((rng() & 0xFFu) << 24) : 0xFF000000u;
            if (ramp && inside) {
                const double share = std::sqrt(dx * dx + dy * dy) / radius;
                p = 0x00081020u | (static_cast<std::uint32_t>(1 + 253 * share) << 24);
            }
            for (int c = 0; c < 4; ++c)
                image->rgba.push_back(static_cast<std::uint8_t>(p >> (8 * c)));
        }
    return Texture::create(std::move(image), "bench picture");
}

void BM_ScaledCopy(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    OffscreenTarget target(640, 960);
    if (!target.isValid()) {
        state.SkipWithError("no software target");
        return;
    }
    SdlRenderBackend backend(target.getRenderer(), target.getSurface());
    backend.setOwnBlending(state.range(1) != 0);
    ViewPolicy policy;
    policy.designWidth = 640.0f;
    const RenderView view = makeRenderView(640, 960, policy);
    backend.setView(view);
    backend.setPlacement(view);
    RefPtr<Texture> picture = makePicture(c.textureWidth, c.textureHeight, c.ramp);
    const Rect& r = c.quad;
    const Color4B white{255, 255, 255, 255};
    const std::array<Vertex, 4> quad{{{{r.getMinX(), r.getMinY()}, {0, 1}, white},
                                      {{r.getMaxX(), r.getMinY()}, {1, 1}, white},
                                      {{r.getMinX(), r.getMaxY()}, {0, 0}, white},
                                      {{r.getMaxX(), r.getMaxY()}, {1, 0}, white}}};
    const std::array<std::uint16_t, 6> indices{0, 1, 2, 2, 1, 3};
    for (auto _ : state) {
        backend.beginFrame({10, 20, 30, 255});
        backend.drawTriangles(picture.get(), quad.data(), 4, indices.data(), 6, BlendMode::Alpha);
        backend.endFrame();
    }
    picture = nullptr;
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_ScaledCopy)
    ->ArgNames({"picture", "own_blend"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
