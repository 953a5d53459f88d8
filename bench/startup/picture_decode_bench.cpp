// Decoding the built atlases: the plain-PNG path the game takes, slice by slice in parallel
// where the file carries a slice table, against the same path over the whole stream (the same
// file without its table) and against SDL2_image (libpng and zlib), side by side on the same
// bytes; and the slices of a band of rows alone, as the software renderer decodes them.
// Wall-clock time: the slices are decoded on several threads.
//
// Usage: picture_decode_bench [--benchmark_filter=...]   (reads MW_CONTENT_ROOT/images)
//        taskset -c 0 picture_decode_bench              (one core: the slices take turns)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/resources/ImageLibraryDecoder.h"
#include "engine/resources/PngPlainDecoder.h"
#include "engine/resources/PngSliceTable.h"
#include "engine/resources/PngSlicedPicture.h"

namespace {

enum class Path { Slices, WholeStream, ImageLibrary };

const std::vector<std::uint8_t>& fileBytes(const std::string& name) {
    static std::vector<std::pair<std::string, std::vector<std::uint8_t>>> loaded;
    for (const auto& [n, bytes] : loaded)
        if (n == name)
            return bytes;
    auto bytes = eng::readWholeFile(std::string(MW_CONTENT_ROOT) + "/images/" + name);
    loaded.emplace_back(name, bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end())
                                    : std::vector<std::uint8_t>{});
    return loaded.back().second;
}

// The file with its slice table chunk left out: every decoder then reads the stream whole.
std::vector<std::uint8_t> withoutSliceTable(const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> out(file.begin(),
                                  file.begin() + std::min<std::size_t>(8, file.size()));
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = (std::size_t{file[at]} << 24) |
                                   (std::size_t{file[at + 1]} << 16) |
                                   (std::size_t{file[at + 2]} << 8) | file[at + 3];
        const std::size_t end = std::min(file.size(), at + 12 + length);
        if (std::memcmp(&file[at + 4], eng::kPngSliceChunk, 4) != 0)
            out.insert(out.end(), file.begin() + at, file.begin() + end);
        at = end;
    }
    return out;
}

void decodeAtlas(benchmark::State& state, const char* name, Path path) {
    const std::vector<std::uint8_t>& file = fileBytes(name);
    if (file.empty()) {
        state.SkipWithError("atlas missing: build the content first");
        return;
    }
    const std::vector<std::uint8_t> bytes =
        path == Path::WholeStream ? withoutSliceTable(file) : file;
    if (path == Path::Slices && bytes.size() == withoutSliceTable(file).size())
        state.SetLabel("no slice table");
    for (auto _ : state) {
        auto image = path == Path::ImageLibrary
                         ? eng::decodeWithImageLibrary(bytes.data(), bytes.size(), name)
                         : eng::decodePlainPng(bytes.data(), bytes.size());
        if (!image) {
            state.SkipWithError("does not decode");
            return;
        }
        benchmark::DoNotOptimize(image->rgba.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// What the software renderer decodes of an atlas it draws a band of rows from: the slices
// holding rows [0, rows) alone (the file's bytes copied for it to keep, as a texture does).
void decodeRows(benchmark::State& state, const char* name, int rows) {
    const std::vector<std::uint8_t>& file = fileBytes(name);
    if (file.empty()) {
        state.SkipWithError("atlas missing: build the content first");
        return;
    }
    for (auto _ : state) {
        eng::ByteBuffer bytes(file.begin(), file.end());
        const auto picture = eng::PngSlicedPicture::open(bytes, name);
        if (!picture || !picture->decodeRows(0, rows)) {
            state.SkipWithError("does not open in slices");
            return;
        }
        benchmark::DoNotOptimize(picture->picture()->rgba.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

}  // namespace

BENCHMARK_CAPTURE(decodeAtlas, title_slices, "title_gameimage.png", Path::Slices)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(decodeAtlas, title_whole, "title_gameimage.png", Path::WholeStream)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(decodeAtlas, title_sdl_image, "title_gameimage.png", Path::ImageLibrary)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(decodeAtlas, main_4_slices, "main_gameimage_4.png", Path::Slices)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(decodeAtlas, main_4_whole, "main_gameimage_4.png", Path::WholeStream)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(decodeAtlas, main_4_sdl_image, "main_gameimage_4.png", Path::ImageLibrary)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The demo draws from 720 of this atlas's 3612 rows.
BENCHMARK_CAPTURE(decodeRows, main_4_rows_0_720, "main_gameimage_4.png", 720)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
