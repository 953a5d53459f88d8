// Decoding the built atlases: the plain-PNG path the game takes against SDL2_image (libpng and
// zlib), the decoder it used before, side by side on the same bytes.
//
// Usage: picture_decode_bench [--benchmark_filter=...]   (reads MW_CONTENT_ROOT/images)

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/resources/ImageLibraryDecoder.h"
#include "engine/resources/PngPlainDecoder.h"

namespace {

const std::vector<std::uint8_t>& fileBytes(const std::string& name) {
    static std::vector<std::pair<std::string, std::vector<std::uint8_t>>> loaded;
    for (const auto& [n, bytes] : loaded)
        if (n == name)
            return bytes;
    auto bytes = eng::readWholeFile(std::string(MW_CONTENT_ROOT) + "/images/" + name);
    loaded.emplace_back(name, bytes ? std::move(*bytes) : std::vector<std::uint8_t>{});
    return loaded.back().second;
}

void decodeAtlas(benchmark::State& state, const char* name, bool plain) {
    const std::vector<std::uint8_t>& bytes = fileBytes(name);
    if (bytes.empty()) {
        state.SkipWithError("atlas missing: build the content first");
        return;
    }
    for (auto _ : state) {
        auto image = plain ? eng::decodePlainPng(bytes.data(), bytes.size())
                           : eng::decodeWithImageLibrary(bytes.data(), bytes.size(), name);
        if (!image) {
            state.SkipWithError("does not decode");
            return;
        }
        benchmark::DoNotOptimize(image->rgba.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK_CAPTURE(decodeAtlas, title_plain, "title_gameimage.png", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAtlas, title_sdl_image, "title_gameimage.png", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAtlas, main_4_plain, "main_gameimage_4.png", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAtlas, main_4_sdl_image, "main_gameimage_4.png", false)
    ->Unit(benchmark::kMillisecond);
