// One picture copied at another size onto the 640 x 960 software target headless runs draw
// into: the darkness mask (960 x 1280) stretched to 2400 x 3200 around the player, a
// background a texel short of the screen stretched to fill it, and a sprite grown by a tenth.
// Each is measured with the backend stretching and blending the part that shows itself (the
// default) against SDL's own scaled copy through a temporary surface (the yardstick), in one
// run.

#include <benchmark/benchmark.h>

#include <array>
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
    Rect quad;  // design points (one a pixel), y up
};

const Case kCases[] = {
    {960, 1280, {-1056, -892, 2400, 3200}},  // the mask, reaching off every side
    {640, 959, {0, 0, 640, 960}},            // a background
    {53, 70, {300, 400, 58.3f, 77}},         // a sprite
};

RefPtr<Texture> makePicture(int w, int h) {
    // A translucent disk in opaque black, as the mask; noise elsewhere.
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    std::mt19937 rng(1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2, dy = y - h / 2;
            const bool inside = dx * dx + dy * dy < (w / 4) * (w / 4);
            const std::uint32_t p =
                inside ? (rng() & 0x00FFFFFFu) | ((rng() & 0xFFu) << 24) : 0xFF000000u;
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
    RefPtr<Texture> picture = makePicture(c.textureWidth, c.textureHeight);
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
    ->Unit(benchmark::kMillisecond);

}  // namespace
