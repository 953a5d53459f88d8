// The path-finding worker: one thread per world that serves chase-path requests one at a
// time, so the frame loop never waits for a search. Finished paths are handed back to the
// main thread, which alone touches an enemy's steering state. The worker searches its own
// copy of the grid with its own finder, holding the lock only to take a request and hand
// the path back, and sleeps on a condition variable, so leaving a stage never waits out a
// sleep.
//
// Replays cannot have thread timing decide when a path arrives, so there the requests are
// served on the main thread instead, one at each tenth of a second of the world's own clock
// (the pace the worker keeps in real time).

#include <algorithm>
#include <chrono>
#include <cstring>

#include "game/world/GameWorldNode.h"

using eng::Vec2;

namespace {

constexpr auto kIdleSleep = std::chrono::milliseconds(100);
constexpr float kGameClockInterval = 0.1f;
constexpr const char* kGameClockKey = "GameWorldNode.pathClock";

GameWorldNode::PathTiming gPathTiming = GameWorldNode::PathTiming::WorkerThread;

// std::bit_cast by hand: the web build's standard library has none yet.
template <typename To, typename From>
To bitsOf(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

std::uint64_t packPosition(Vec2 p) {
    return (static_cast<std::uint64_t>(bitsOf<std::uint32_t>(p.x)) << 32) |
           bitsOf<std::uint32_t>(p.y);
}

Vec2 unpackPosition(std::uint64_t bits) {
    return {bitsOf<float>(static_cast<std::uint32_t>(bits >> 32)),
            bitsOf<float>(static_cast<std::uint32_t>(bits))};
}

}  // namespace

void GameWorldNode::setPathTiming(PathTiming timing) {
    gPathTiming = timing;
}

GameWorldNode::PathTiming GameWorldNode::getPathTiming() {
    return gPathTiming;
}

void GameWorldNode::setPlayerFootPosition(Vec2 position) {
    playerFootPosition_.store(packPosition(position), std::memory_order_relaxed);
}

Vec2 GameWorldNode::getPlayerFootPosition() const {
    return unpackPosition(playerFootPosition_.load(std::memory_order_relaxed));
}

bool GameWorldNode::queuePathRequest(EnemySprite* enemy, Vec2 from, bool doubleSize) {
    {
        std::lock_guard<std::mutex> lock(pathMutex_);
        for (PathRequest& request : pathRequests_) {
            if (request.enemy == enemy) {
                request.from = from;
                return false;
            }
        }
        // Served since this frame took the finished paths: the path is on its way, and a
        // second request would only bring a stale one a tenth later.
        for (const FinishedPath& finished : finishedPaths_) {
            if (finished.enemy == enemy)
                return false;
        }
        pathRequests_.push_back({enemy, from, doubleSize, ++nextPathRequestSerial_});
    }
    pathWake_.notify_one();
    return true;
}

bool GameWorldNode::isPathRequested(EnemySprite* enemy) {
    std::lock_guard<std::mutex> lock(pathMutex_);
    for (const PathRequest& request : pathRequests_) {
        if (request.enemy == enemy)
            return true;
    }
    return false;
}

void GameWorldNode::removePathRequest(EnemySprite* enemy) {
    std::lock_guard<std::mutex> lock(pathMutex_);
    std::erase_if(pathRequests_, [enemy](const PathRequest& r) { return r.enemy == enemy; });
    std::erase_if(finishedPaths_, [enemy](const FinishedPath& p) { return p.enemy == enemy; });
}

void GameWorldNode::publishPathGrid(const Grid& grid) {
    std::lock_guard<std::mutex> lock(pathMutex_);
    // Assignment keeps the rows' storage: a frame that moves furniture allocates nothing.
    publishedPathGrid_ = grid;
    ++publishedPathGridVersion_;
}

std::vector<GameWorldNode::FinishedPath> GameWorldNode::takeFinishedPaths() {
    std::lock_guard<std::mutex> lock(pathMutex_);
    return std::exchange(finishedPaths_, {});
}

std::vector<Vec2> GameWorldNode::scatterPath(const std::vector<Vec2>& tiles) {
    std::vector<Vec2> waypoints;
    if (tiles.size() > 1)
        waypoints.reserve(tiles.size() - 1);
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        const auto dx = static_cast<float>(static_cast<int>(pathRandom_.next() % 21) - 10);
        const auto dy = static_cast<float>(static_cast<int>(pathRandom_.next() % 21) - 10);
        waypoints.push_back(positionForCoordinate(tiles[i]) + Vec2{dx, dy});
    }
    return waypoints;
}

std::vector<Vec2> GameWorldNode::findMoveablePath(Vec2 from, Vec2 to) {
    return scatterPath(searchFinder_->getShortestPath(tileCoordinateForPosition(from),
                                                      tileCoordinateForPosition(to)));
}

std::vector<Vec2> GameWorldNode::findMoveablePath_DoubleSize(Vec2 from, Vec2 to) {
    return scatterPath(searchFinder_->getShortestPath_DoubleSize(tileCoordinateForPosition(from),
                                                                 tileCoordinateForPosition(to)));
}

bool GameWorldNode::serveFrontPathRequest() {
    PathRequest request;
    bool gridChanged = false;
    {
        std::lock_guard<std::mutex> lock(pathMutex_);
        if (pathRequests_.empty())
            return false;
        request = pathRequests_.front();
        if (searchGridVersion_ != publishedPathGridVersion_) {
            searchGrid_ = publishedPathGrid_;
            searchGridVersion_ = publishedPathGridVersion_;
            gridChanged = true;
        }
    }
    if (gridChanged)
        searchFinder_->setupMap(searchGrid_);
    const Vec2 to = getPlayerFootPosition();
    std::vector<Vec2> path = request.doubleSize ? findMoveablePath_DoubleSize(request.from, to)
                                                : findMoveablePath(request.from, to);
    std::lock_guard<std::mutex> lock(pathMutex_);
    // The enemy may have left (or been queued afresh) meanwhile; then the path is stale.
    const auto served =
        std::find_if(pathRequests_.begin(), pathRequests_.end(),
                     [&](const PathRequest& r) { return r.serial == request.serial; });
    if (served == pathRequests_.end())
        return true;
    pathRequests_.erase(served);
    if (!path.empty())
        finishedPaths_.push_back({request.enemy, std::move(path)});
    return true;
}

void* GameWorldNode::findPathThreadRun() {
    std::unique_lock<std::mutex> lock(pathMutex_);
    while (!stopPathThread_.load()) {
        pathWake_.wait(lock, [this] { return stopPathThread_.load() || !pathRequests_.empty(); });
        if (stopPathThread_.load())
            break;
        lock.unlock();
        serveFrontPathRequest();
        lock.lock();
        // One request per tenth of a second, as the chase routes were tuned to.
        pathWake_.wait_for(lock, kIdleSleep, [this] { return stopPathThread_.load(); });
    }
    return nullptr;
}

void GameWorldNode::startPathThread() {
    pathRandom_.seed(eng::Random::shared().next());
    searchFinder_ = pathfinding::PathFinding::create();
    searchGridVersion_ = 0;
    stopPathThread_.store(false);
    if (gPathTiming == PathTiming::GameClock) {
        schedule([this](float) { serveFrontPathRequest(); }, kGameClockInterval, kGameClockKey);
        return;
    }
    pathThread_ = std::make_unique<std::thread>([this] { findPathThreadRun(); });
}

void GameWorldNode::stopPathWorker() {
    if (!pathThread_)
        return;
    {
        std::lock_guard<std::mutex> lock(pathMutex_);
        stopPathThread_.store(true);
    }
    pathWake_.notify_all();
    pathThread_->join();
    pathThread_.reset();
    std::lock_guard<std::mutex> lock(pathMutex_);
    pathRequests_.clear();
    finishedPaths_.clear();
}
