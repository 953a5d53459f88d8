// What the main thread pays for the path worker when a stage is left and while it searches:
// the stall of destroying a world whose worker is at a random point of its tenth-of-a-second
// pace, and the longest wait to queue a request during that tenth. The baseline is the
// former worker, kept here as a reference: it polled a try-lock, searched while holding the
// mutex and slept 100 ms between looks at its stop flag.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/pathfinding/PathFinding.h"
#include "game/world/GameWorldNode.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSide = 128;

// An open floor map inside the content's data folder, beside the stages' tileset.
class FloorMap {
  public:
    FloorMap()
        : path_(std::filesystem::path(MW_CONTENT_ROOT) / "data" /
                ("bench_worker_" + std::to_string(::getpid()) + ".tmx")) {
        std::string csv;
        for (int i = 0; i < kSide * kSide; ++i) (csv += i ? "," : "") += "1";
        std::ofstream(path_) << "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\""
                             << kSide << "\" height=\"" << kSide
                             << "\" tilewidth=\"64\" tileheight=\"64\">\n"
                                " <tileset firstgid=\"1\" source=\"midnight_ward.tsx\"/>\n"
                                " <layer name=\"floor\" width=\""
                             << kSide << "\" height=\"" << kSide << "\"><data encoding=\"csv\">"
                             << csv << "</data></layer>\n</map>\n";
    }
    ~FloorMap() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    std::string name() const { return path_.filename().string(); }

  private:
    std::filesystem::path path_;
};

void useContent() {
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(MW_CONTENT_ROOT);
    files.setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("main_gameimage_1.plist");
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("main_gameimage_5.plist");
}

// The former worker, as it was: one finder under one mutex, searched while holding it.
class FormerWorker {
  public:
    explicit FormerWorker(const GameWorldNode::Grid& grid)
        : finder_(pathfinding::PathFinding::create()) {
        finder_->setupMap(grid);
        thread_ = std::thread([this] { run(); });
    }
    void queue(int id, Vec2 from) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& r : requests_)
            if (r.first == id)
                return;
        requests_.emplace_back(id, from);
    }
    void stop() {
        stop_.store(true);
        thread_.join();
    }

  private:
    void run() {
        while (!stop_.load()) {
            std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
            if (!lock.owns_lock()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            if (!requests_.empty()) {
                benchmark::DoNotOptimize(finder_->getShortestPath(requests_.front().second,
                                                                  {kSide - 2.0f, kSide - 2.0f}));
                requests_.erase(requests_.begin());
            }
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    RefPtr<pathfinding::PathFinding> finder_;
    std::mutex mutex_;
    std::vector<std::pair<int, Vec2>> requests_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Figures {
    std::vector<double> stallMs;
    std::vector<double> queueWaitMs;
    void report(benchmark::State& state) {
        auto pct = [](std::vector<double> v, double q) {
            std::sort(v.begin(), v.end());
            return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
        };
        state.counters["stall_p50_ms"] = pct(stallMs, 0.5);
        state.counters["stall_max_ms"] = pct(stallMs, 1.0);
        state.counters["queue_wait_max_ms"] = pct(queueWaitMs, 1.0);
    }
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each iteration: a fresh world, a far search asked for, a random part of the worker's
// tenth spent queuing again every millisecond (the longest queue call kept), then the world
// destroyed as leaving the stage does; the destruction is the stall timed.
template <bool kFormer>
void BM_LeaveStageWithWorker(benchmark::State& state) {
    TestHarness harness;
    useContent();
    GameWorldNode::setPathTiming(GameWorldNode::PathTiming::WorkerThread);
    const FloorMap map;
    Random phase(7);
    Figures figures;
    int standIn[2] = {0, 0};
    for (auto _ : state) {
        GameWorldNode* world = GameWorldNode::createWithMapFile(1, map.name());
        if (!world) {
            state.SkipWithError("the map was refused");
            return;
        }
        world->retain();
        AutoreleasePool::current().drain();
        std::unique_ptr<FormerWorker> former;
        if (kFormer)
            former = std::make_unique<FormerWorker>(world->getWalkGrid());
        world->setPlayerFootPosition(world->positionForCoordinate({kSide - 2.0f, kSide - 2.0f}));
        const Vec2 from = world->positionForCoordinate({1, 1});
        double queueWait = 0;
        const auto until = Clock::now() + std::chrono::milliseconds(phase.next() % 100);
        for (int n = 0; Clock::now() < until; ++n) {
            const auto start = Clock::now();
            if (kFormer)
                former->queue(n % 2, {1, 1});
            else
                world->queuePathRequest(reinterpret_cast<EnemySprite*>(&standIn[n % 2]), from,
                                        false);
            queueWait = std::max(queueWait, msSince(start));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto start = Clock::now();
        if (former)
            former->stop();
        world->release();
        const double stall = msSince(start);
        state.SetIterationTime(stall / 1000.0);
        figures.stallMs.push_back(stall);
        figures.queueWaitMs.push_back(queueWait);
    }
    figures.report(state);
}

void BM_LeaveStage_FormerWorker(benchmark::State& state) {
    BM_LeaveStageWithWorker<true>(state);
}
void BM_LeaveStage_Worker(benchmark::State& state) {
    BM_LeaveStageWithWorker<false>(state);
}
BENCHMARK(BM_LeaveStage_FormerWorker)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveStage_Worker)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
