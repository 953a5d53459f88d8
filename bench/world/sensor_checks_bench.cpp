// One step of the player (processPlayerMove) on a 40 x 40 map holding N hidden enemy groups,
// each behind its own normal sensor that the player never reaches, plus N lock_2 and N lock_3
// owners: the cost the seven sensor checks and the hidden enemies' strike test add to every
// step. N = 0 is the baseline of a step with no sensors. Steps are timed one by one and
// reported as percentiles, with the main thread's allocations per step.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/nav/AllocationCounter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/world/GameWorldNode.h"

namespace {

using eng::Vec2;
namespace fs = std::filesystem;

constexpr int kMapSize = 40;
constexpr int kTile = 64;

// Floor inside a wall; the groups' sensors line the rows near the top, far from the middle
// where the player walks.
std::string writeMap(int groups) {
    std::ostringstream tmx;
    tmx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << kMapSize << "\" height=\"" << kMapSize
        << "\" tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n"
        << " <tileset firstgid=\"1\" source=\"midnight_ward.tsx\"/>\n"
        << " <layer id=\"1\" name=\"floor\" width=\"" << kMapSize << "\" height=\"" << kMapSize
        << "\">\n  <data encoding=\"csv\">\n";
    for (int r = 0; r < kMapSize; ++r) {
        for (int c = 0; c < kMapSize; ++c) {
            const bool wall = r == 0 || c == 0 || r == kMapSize - 1 || c == kMapSize - 1;
            tmx << (wall ? 5 : 1);
            if (r != kMapSize - 1 || c != kMapSize - 1)
                tmx << ',';
        }
        tmx << '\n';
    }
    tmx << "</data>\n </layer>\n <objectgroup id=\"2\" name=\"player\">\n"
        << "  <object id=\"1\" name=\"start\" x=\"" << 20 * kTile << "\" y=\"" << 30 * kTile
        << "\" width=\"64\" height=\"64\"/>\n </objectgroup>\n";
    int id = 2;
    const char* customs[] = {"", "lock_2", "lock_3"};
    for (int g = 0; g < 3 * groups; ++g) {
        const int column = 1 + g % (kMapSize - 2);
        const int row = 1 + (g / (kMapSize - 2)) % 8;
        const int groupId = id++;
        const int sensorId = id++;
        const int startId = id++;
        tmx << " <objectgroup id=\"" << groupId << "\" name=\"enemy\">\n  <properties>\n"
            << "   <property name=\"type\" type=\"int\" value=\"" << 1 + g % 5 << "\"/>\n"
            << "   <property name=\"hide\" value=\"true\"/>\n  </properties>\n"
            << "  <object id=\"" << sensorId << "\" name=\"sensor\" x=\"" << column * kTile
            << "\" y=\"" << row * kTile << "\" width=\"64\" height=\"64\">\n   <properties>\n"
            << "    <property name=\"custom\" value=\"" << customs[g % 3] << "\"/>\n"
            << "   </properties>\n  </object>\n"
            << "  <object id=\"" << startId << "\" name=\"start\" x=\"" << column * kTile
            << "\" y=\"" << (row + 1) * kTile << "\" width=\"64\" height=\"64\"/>\n"
            << " </objectgroup>\n";
    }
    tmx << "</map>\n";
    // Beside the stages' tileset in the built content (maps may only name files inside the
    // resource root); removed once the world is built.
    const std::string name =
        "bench_sensors_" + std::to_string(groups) + "_" + std::to_string(::getpid()) + ".tmx";
    std::ofstream(fs::path(MW_CONTENT_ROOT) / "data" / name) << tmx.str();
    eng::FileUtils::getInstance().setResourceRoot(MW_CONTENT_ROOT);
    return name;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_PlayerStepWithHiddenSensors(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    eng::TestHarness harness;
    const std::string map = writeMap(groups);
    eng::FileUtils::getInstance().setSearchPaths({"images", "data", "sounds"});
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* atlas : {"main_gameimage_1.plist", "main_gameimage_2.plist",
                              "main_gameimage_3.plist", "main_gameimage_5.plist"})
        frames.addSpriteFramesWithFile(atlas);
    PlayerSprite::makeAnimation();
    EnemySprite::makeAnimation();
    GameWorldNode* world = GameWorldNode::createWithMapFile(2, map);
    std::error_code ignored;
    fs::remove(fs::path(MW_CONTENT_ROOT) / "data" / map, ignored);
    if (!world) {
        state.SkipWithError("cannot build the bench map (is the content built?)");
        return;
    }
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(world);
    harness.runScene(scene);
    if (static_cast<int>(world->getHideEnemyObjects().size()) != 3 * groups) {
        state.SkipWithError("the groups were not all placed");
        return;
    }

    // Back and forth along a row in the middle of the map.
    int frame = 0;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const Vec2 step{(frame / 60) % 2 == 0 ? 2.0f : -2.0f, 0.0f};
        const std::size_t before = nav_bench::allocationCountOnThisThread();
        const auto start = std::chrono::steady_clock::now();
        world->processPlayerMove(step);
        const auto end = std::chrono::steady_clock::now();
        allocations += nav_bench::allocationCountOnThisThread() - before;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        harness.advanceFrames(1);
        eng::AutoreleasePool::current().drain();
        ++frame;
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<std::size_t>(1, micros.size()));
}

// 0: the step without sensors, for comparison; 30 and 100 groups of each kind.
BENCHMARK(BM_PlayerStepWithHiddenSensors)
    ->Arg(0)
    ->Arg(30)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
