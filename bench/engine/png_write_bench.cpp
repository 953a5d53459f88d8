// Writing screenshots as PNG files: the pictures of a real run (a folder of PNGs, such as the
// headless demo's --shots) decoded once, then written again and again the way a headless run
// writes its shots. Before timing, every picture is written once and read back, and the run
// stops if any comes back with other pixels. Counters: the pictures' pixels per second and
// the written files' total size.
//
// Usage: png_write_bench SHOTS_DIR [--benchmark_...]   (bench/engine/png_write_bench.sh runs
// the demo for its pictures and compares two builds)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/Image.h"

namespace {

struct Shot {
    std::string name;
    eng::Image image;
};

std::vector<Shot> shots;
std::filesystem::path scratch;

// Writes the pictures `pick` names (all of them when empty); the written files' total size.
std::int64_t writeAll(const std::string& pick) {
    std::int64_t bytes = 0;
    for (const Shot& shot : shots) {
        if (!pick.empty() && shot.name != pick)
            continue;
        const std::filesystem::path file = scratch / shot.name;
        if (!eng::writePng(shot.image, file.string()))
            return -1;
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(file));
    }
    return bytes;
}

void writeShots(benchmark::State& state, const std::string& pick) {
    std::int64_t pixels = 0;
    for (const Shot& shot : shots)
        if (pick.empty() || shot.name == pick)
            pixels += static_cast<std::int64_t>(shot.image.width) * shot.image.height;
    std::int64_t written = 0;
    for (auto _ : state) {
        written = writeAll(pick);
        if (written < 0) {
            state.SkipWithError("cannot write");
            return;
        }
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(pixels) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = static_cast<double>(written);
}

bool loadShots(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto image = eng::decodeImageFile(file.string());
        if (!image) {
            std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
            return false;
        }
        shots.push_back({file.filename().string(), std::move(*image)});
    }
    return !shots.empty();
}

// What the writer makes must read back as the same pixels, or its speed means nothing.
bool writesTheSamePixels() {
    for (const Shot& shot : shots) {
        const std::filesystem::path file = scratch / shot.name;
        const auto back = eng::writePng(shot.image, file.string())
                              ? eng::decodeImageFile(file.string())
                              : std::nullopt;
        if (!back || back->width != shot.image.width || back->height != shot.image.height ||
            back->rgba != shot.image.rgba) {
            std::fprintf(stderr, "%s does not read back as the same pixels\n", shot.name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SHOTS_DIR [--benchmark_...]\n", argv[0]);
        return 2;
    }
    if (!loadShots(argv[1])) {
        std::fprintf(stderr, "no pictures in %s\n", argv[1]);
        return 2;
    }
    scratch = std::filesystem::temp_directory_path() /
              ("mw_png_write_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    int status = 1;
    if (writesTheSamePixels()) {
        benchmark::RegisterBenchmark("write/all", writeShots, std::string())
            ->Unit(benchmark::kMillisecond);
        for (const Shot& shot : shots)
            benchmark::RegisterBenchmark(("write/" + shot.name).c_str(), writeShots, shot.name)
                ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        status = 0;
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch);
    return status;
}
