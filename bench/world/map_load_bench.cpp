// Cost of building a world from a big map whose every cell is a dark room cell, and of
// drawing a big tile layer of which only a phone screen is in view. Both should grow with
// what matters (the cells, the screen), not with its square or the whole layer.
// A real stage's load side by side with its yardstick, for stage 1, the biggest stage (30) and
// the two with the most enemies (15, 29): the bare XML parse of its map and tileset, the TMX
// loader alone, the whole world build (in this thread's CPU time, the teardown left out). Read
// BM_StageLoad_*/N against BM_StageBareParse/N; BM_StageLoadRatio/N gives every stage's build
// over its parse, the two timed in turns. The worlds are built with everything the game has
// loaded by then (all shared atlases, every actor's animations).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <pugixml.hpp>
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"

#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TmxLoader.h"
#include "engine/scene/Scene.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/TerrainSprite.h"
#include "game/app/AppResources.h"
#include "game/world/GameWorldNode.h"

using namespace eng;

namespace {

// A square map inside the content's data folder (beside the stages' tileset): a "floor" of
// walkable floor and, when asked, a "room" layer of darkness over every cell.
class BigMap {
  public:
    BigMap(int side, bool room)
        : path_(std::filesystem::path(MW_CONTENT_ROOT) / "data" /
                ("bench_" + std::to_string(::getpid()) + "_" + std::to_string(side) + ".tmx")) {
        auto layer = [side](const char* name, const char* gid) {
            std::string csv;
            csv.reserve(static_cast<std::size_t>(side) * side * 3);
            for (int i = 0; i < side * side; ++i) (csv += i ? "," : "") += gid;
            return std::string(" <layer name=\"") + name + "\" width=\"" + std::to_string(side) +
                   "\" height=\"" + std::to_string(side) + "\"><data encoding=\"csv\">" + csv +
                   "</data></layer>\n";
        };
        std::ofstream(path_) << "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\""
                             << side << "\" height=\"" << side
                             << "\" tilewidth=\"64\" tileheight=\"64\">\n"
                                " <tileset firstgid=\"1\" source=\"midnight_ward.tsx\"/>\n"
                             << layer("floor", "1") << (room ? layer("room", "41") : "")
                             << "</map>\n";
    }
    ~BigMap() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    std::string name() const { return path_.filename().string(); }

  private:
    std::filesystem::path path_;
};

// What the game has ready when a stage loads: every shared atlas and the actors' animations
// (without them enemies are refused and a stage's load looks cheaper than it is).
void useContent() {
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(MW_CONTENT_ROOT);
    files.setSearchPaths({app_resources::kSearchPaths.begin(), app_resources::kSearchPaths.end()});
    for (const char* atlas : app_resources::kSharedAtlases)
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    PlayerSprite::makeAnimation();
    EnemySprite::makeAnimation();
    ItemSprite::makeAnimation();
    GoalSprite::makeAnimation();
    TerrainSprite::makeAnimation();
}

void BM_LoadRoomMap(benchmark::State& state) {
    TestHarness harness;
    useContent();
    const int side = static_cast<int>(state.range(0));
    const BigMap map(side, true);
    for (auto _ : state) {
        GameWorldNode* world = GameWorldNode::createWithMapFile(1, map.name());
        if (!world)
            state.SkipWithError("the map was refused");
        benchmark::DoNotOptimize(world);
        if (world)
            world->cleanup();  // see drop()
        AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_LoadRoomMap)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_DrawBigFloor(benchmark::State& state) {
    TestHarness harness;
    useContent();
    const int side = static_cast<int>(state.range(0));
    const BigMap map(side, false);
    GameWorldNode* world = GameWorldNode::createWithMapFile(1, map.name());
    if (!world) {
        state.SkipWithError("the map was refused");
        return;
    }
    Scene* scene = Scene::create();
    scene->addChild(world);
    harness.runScene(scene);
    world->setPosition(-16.0f * side, -16.0f * side);  // the middle of the map in view
    for (auto _ : state) Director::getInstance().drawScene();
    state.SetItemsProcessed(state.iterations());
}
std::string stageMap(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "stage_%02d.tmx", stage);
    return name;
}

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// A world that never entered a scene is cleaned up as leaving one would: its actors' actions
// and updates would otherwise stay with the director and slow every later build.
void drop(GameWorldNode* world, benchmark::State& state) {
    if (!world) {
        state.SkipWithError("the map was refused");
        return;
    }
    world->cleanup();
    AutoreleasePool::current().drain();
}

void BM_StageBareParse(benchmark::State& state) {
    const std::string data = std::string(MW_CONTENT_ROOT) + "/data/";
    const std::string map = data + stageMap(static_cast<int>(state.range(0)));
    const std::string tileset = data + "midnight_ward.tsx";
    for (auto _ : state) {
        pugi::xml_document mapDoc, tilesetDoc;
        if (!mapDoc.load_file(map.c_str()) || !tilesetDoc.load_file(tileset.c_str()))
            state.SkipWithError("cannot parse the stage");
        benchmark::DoNotOptimize(mapDoc);
        benchmark::DoNotOptimize(tilesetDoc);
    }
}
BENCHMARK(BM_StageBareParse)->Arg(1)->Arg(15)->Arg(29)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_StageLoad_TmxLoaderOnly(benchmark::State& state) {
    TestHarness harness;
    useContent();
    const std::string map = stageMap(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TmxLoadResult result = loadTmxFile(map, 2.0f);
        if (!result.ok)
            state.SkipWithError("the map was refused");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_StageLoad_TmxLoaderOnly)
    ->Arg(1)
    ->Arg(15)
    ->Arg(29)
    ->Arg(30)
    ->Unit(benchmark::kMicrosecond);

void BM_StageLoad_WholeWorld(benchmark::State& state) {
    TestHarness harness;
    useContent();
    const int stage = static_cast<int>(state.range(0));
    const std::string map = stageMap(stage);
    for (auto _ : state) {
        const double start = threadCpuMicroseconds();
        GameWorldNode* world = GameWorldNode::createWithMapFile(stage, map);
        const double built = threadCpuMicroseconds();
        state.SetIterationTime((built - start) / 1e6);
        drop(world, state);
    }
}
BENCHMARK(BM_StageLoad_WholeWorld)
    ->Arg(1)
    ->Arg(15)
    ->Arg(29)
    ->Arg(30)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Every stage: its bare parse and its whole world build taken in turns within each
// iteration, in this thread's CPU time, so that a busy machine slows both alike. The
// counters are per build; world_x is the build over the parse. BM_StageLoadRatio/N is the
// common case of a stage loaded after another (a retry, the next stage): the tileset was read
// by an earlier load. BM_StageLoadRatioCold/N is a process's first load: nothing kept.

void stageLoadRatio(benchmark::State& state, bool cold) {
    TestHarness harness;
    useContent();
    clearTmxTilesetCache();
    if (!cold)  // what an earlier stage's load leaves behind
        drop(GameWorldNode::createWithMapFile(1, stageMap(1)), state);
    const int stage = static_cast<int>(state.range(0));
    const std::string data = std::string(MW_CONTENT_ROOT) + "/data/";
    const std::string mapPath = data + stageMap(stage);
    const std::string tileset = data + "midnight_ward.tsx";
    const std::string map = stageMap(stage);
    double parse = 0.0, build = 0.0;
    for (auto _ : state) {
        // The parse timed is the second: the first warms the caches the build left cold, as
        // BM_StageBareParse runs warm.
        if (cold)  // outside the timing: a process starts with nothing to free
            clearTmxTilesetCache();
        double t0 = 0.0, t1 = 0.0;
        for (int pass = 0; pass < 2; ++pass) {
            t0 = threadCpuMicroseconds();
            {
                pugi::xml_document mapDoc, tilesetDoc;
                if (!mapDoc.load_file(mapPath.c_str()) || !tilesetDoc.load_file(tileset.c_str()))
                    state.SkipWithError("cannot parse the stage");
                benchmark::DoNotOptimize(mapDoc);
                benchmark::DoNotOptimize(tilesetDoc);
            }
            t1 = threadCpuMicroseconds();
        }
        GameWorldNode* world = GameWorldNode::createWithMapFile(stage, map);
        const double t2 = threadCpuMicroseconds();
        drop(world, state);
        parse += t1 - t0;
        build += t2 - t1;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["parse_us"] = parse / n;
    state.counters["world_us"] = build / n;
    state.counters["world_x"] = parse > 0.0 ? build / parse : 0.0;
}
void BM_StageLoadRatio(benchmark::State& state) {
    stageLoadRatio(state, false);
}
BENCHMARK(BM_StageLoadRatio)->DenseRange(1, 30)->Unit(benchmark::kMicrosecond);

void BM_StageLoadRatioCold(benchmark::State& state) {
    stageLoadRatio(state, true);
}
BENCHMARK(BM_StageLoadRatioCold)->DenseRange(1, 30)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_DrawBigFloor)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
