// One frame step of the world (updateCall) on a 100 x 100 map with enemies chasing the
// player, who walks a circle so that their paths keep going stale: chase-path requests, the
// worker's answers applied, pursuit, moves against walls and props. Every step is timed on its
// own and reported as percentiles; allocations are those of the main thread during the steps
// (the worker allocates for its searches on its own thread).
//
// The player is kept in the struck state so that the chasers, once on him, keep chasing
// instead of ending the attempt.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/nav/AllocationCounter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/steering/Component.h"
#include "game/world/GameWorldNode.h"

namespace {

using eng::Vec2;
namespace fs = std::filesystem;

constexpr int kMapSize = 100;
constexpr float kFrame = 1.0f / 60.0f;

// Walls round the edge and short wall runs scattered inside, so chase routes bend.
std::string writeMap() {
    eng::Random random(11);
    std::vector<std::vector<int>> cells(kMapSize, std::vector<int>(kMapSize, 1));
    for (int r = 0; r < kMapSize; ++r)
        for (int c = 0; c < kMapSize; ++c)
            if (r == 0 || c == 0 || r == kMapSize - 1 || c == kMapSize - 1)
                cells[r][c] = 5;
    for (int run = 0; run < 220; ++run) {
        const int r = 2 + static_cast<int>(random.next() % (kMapSize - 4));
        const int c = 2 + static_cast<int>(random.next() % (kMapSize - 10));
        const bool across = random.next() % 2 == 0;
        for (int k = 0; k < 6; ++k) {
            const int rr = across ? r : std::min(kMapSize - 2, r + k);
            const int cc = across ? c + k : c;
            // The middle stays open for the player's circle.
            if (std::abs(rr - 50) > 6 || std::abs(cc - 50) > 6)
                cells[rr][cc] = 5;
        }
    }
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
            tmx << cells[r][c];
            if (r != kMapSize - 1 || c != kMapSize - 1)
                tmx << ',';
        }
        tmx << '\n';
    }
    tmx << "</data>\n </layer>\n <objectgroup id=\"2\" name=\"player\">\n"
        << "  <object id=\"1\" name=\"start\" x=\"" << 50 * 64 << "\" y=\"" << 50 * 64
        << "\" width=\"64\" height=\"64\"/>\n </objectgroup>\n</map>\n";
    // Beside the stages' tileset in the content's data folder (maps may only name files
    // inside the resource root); removed once the world is built.
    const fs::path map =
        fs::path(MW_CONTENT_ROOT) / "data" / ("bench_chase_" + std::to_string(::getpid()) + ".tmx");
    std::ofstream(map) << tmx.str();
    eng::FileUtils::getInstance().setResourceRoot(MW_CONTENT_ROOT);
    return map.filename().string();
}

struct Stage {
    eng::TestHarness harness;
    GameWorldNode* world = nullptr;
    PlayerSprite* player = nullptr;
    std::vector<EnemySprite*> chasers;
    float angle = 0.0f;

    explicit Stage(int chaserCount) {
        const std::string map = writeMap();
        eng::FileUtils::getInstance().setSearchPaths({"images", "data", "sounds"});
        auto& frames = eng::SpriteFrameCache::getInstance();
        for (const char* atlas : {"main_gameimage_1.plist", "main_gameimage_2.plist",
                                  "main_gameimage_3.plist", "main_gameimage_5.plist"})
            frames.addSpriteFramesWithFile(atlas);
        PlayerSprite::makeAnimation();
        EnemySprite::makeAnimation();
        world = GameWorldNode::createWithMapFile(2, map);
        std::error_code ec;
        fs::remove(fs::path(MW_CONTENT_ROOT) / "data" / map, ec);
        if (!world)
            return;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(world);
        harness.runScene(scene);
        player = world->getPlayerSprite();
        player->setStatus(PlayerSprite::StatusHit);
        eng::Random random(5);
        while (static_cast<int>(chasers.size()) < chaserCount) {
            const Vec2 tile(static_cast<float>(1 + random.next() % (kMapSize - 2)),
                            static_cast<float>(1 + random.next() % (kMapSize - 2)));
            const Vec2 at = world->positionForCoordinate(tile);
            if (world->hitTilesAtPos(at) || at.distance(player->getPosition()) < 400)
                continue;
            EnemySprite* enemy = EnemySprite::create(1 + static_cast<int>(chasers.size() % 5));
            world->getActorLayer()->addChild(enemy, 6, 6);
            enemy->setAnchorPoint(GameWorldNode::anchorForEnemy(enemy->getType()));
            enemy->setPosition(at);
            enemy->setShouldHarmPlayer(true);
            enemy->setShouldMove(true);
            enemy->setShouldFollowPlayer(true);
            enemy->setBaseFollowPlayer(true);
            enemy->getEntity()->setMaxSpeed(60);
            enemy->getEntity()->setMaxForce(100);
            chasers.push_back(enemy);
        }
        world->setAppearedEnemyObjects(chasers);
    }

    // The player walks a circle of 64 units round the middle of the map.
    void walk() {
        angle += 0.02f;
        const Vec2 centre = world->positionForCoordinate({50, 50});
        const Vec2 at = centre + Vec2{std::cos(angle), std::sin(angle)} * 64.0f;
        player->getEntity()->setVeloc((at - player->getPosition()) / kFrame, true);
        // Past the sprite's own setPosition, whose turn would make him walk again (and be
        // struck).
        player->eng::Node::setPosition(at);
        player->getEntity()->setPosition(at);
    }

    // One whole frame: the walk, the world step (timed by the caller), the engine's frame.
    void engineFrame() {
        harness.advanceFrames(1);
        eng::AutoreleasePool::current().drain();
    }
};

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_WorldStepWithChasers(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    if (!stage.world) {
        state.SkipWithError("cannot build the bench map (is the content built?)");
        return;
    }
    // Warm up: paths found, buffers grown, the chasers on their way. The worker answers on its
    // own clock (one path per 100 ms), so the frames are paced in real time here, and a little
    // below (1 ms apart) while measuring, for the answers to keep coming.
    for (int i = 0; i < 300; ++i) {
        stage.walk();
        stage.world->updateCall(kFrame);
        stage.engineFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::size_t allocations = 0;
    for (auto _ : state) {
        stage.walk();
        const std::size_t before = nav_bench::allocationCountOnThisThread();
        const auto start = std::chrono::steady_clock::now();
        stage.world->updateCall(kFrame);
        const auto end = std::chrono::steady_clock::now();
        allocations += nav_bench::allocationCountOnThisThread() - before;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        stage.engineFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
    state.counters["allocs/step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    int pursuing = 0;
    for (EnemySprite* e : stage.chasers)
        pursuing += e->getEntity()->getComp()->isOn(steering::Component::BehaviorPursuit);
    state.counters["pursuing"] = pursuing;
    double distance = 0;
    for (EnemySprite* e : stage.chasers)
        distance += e->getPosition().distance(stage.player->getPosition()) / stage.chasers.size();
    state.counters["mean_distance"] = distance;
    if (stage.player->getStatus() != PlayerSprite::StatusHit)
        state.SkipWithError("the player was struck: the steps measured less than they should");
}
// 0 chasers: the step without enemies, for comparison.
BENCHMARK(BM_WorldStepWithChasers)
    ->Arg(0)
    ->Arg(30)
    ->UseManualTime()
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
