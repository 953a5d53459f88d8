// The path-finding worker: one thread per world that serves chase-path requests one at a
// time, so the frame loop never waits for a search. Finished paths are handed back to the
// main thread, which alone touches an enemy's steering state.
//
// Replays cannot have thread timing decide when a path arrives, so there the requests are
// served on the main thread instead, one at each tenth of a second of the world's own clock
// (the pace the worker keeps in real time).

#include <bit>
#include <chrono>

#include "game/world/GameWorldNode.h"

using eng::Vec2;

namespace {

constexpr auto kBusyRetry = std::chrono::milliseconds(50);
constexpr auto kIdleSleep = std::chrono::milliseconds(100);
constexpr float kGameClockInterval = 0.1f;
constexpr const char* kGameClockKey = "GameWorldNode.pathClock";

GameWorldNode::PathTiming gPathTiming = GameWorldNode::PathTiming::WorkerThread;

std::uint64_t packPosition(Vec2 p) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(p.x)) << 32) |
           std::bit_cast<std::uint32_t>(p.y);
}

Vec2 unpackPosition(std::uint64_t bits) {
    return {std::bit_cast<float>(static_cast<std::uint32_t>(bits >> 32)),
            std::bit_cast<float>(static_cast<std::uint32_t>(bits))};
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
    std::lock_guard<std::mutex> lock(pathMutex_);
    for (PathRequest& request : pathRequests_) {
        if (request.enemy == enemy) {
            request.from = from;
            return false;
        }
    }
    pathRequests_.push_back({enemy, from, doubleSize});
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

// Both searches expect the caller to hold pathMutex_ (the worker does, for a whole request).
std::vector<Vec2> GameWorldNode::findMoveablePath(Vec2 from, Vec2 to) {
    return scatterPath(pathFinder_->getShortestPath(tileCoordinateForPosition(from),
                                                    tileCoordinateForPosition(to)));
}

std::vector<Vec2> GameWorldNode::findMoveablePath_DoubleSize(Vec2 from, Vec2 to) {
    return scatterPath(pathFinder_->getShortestPath_DoubleSize(tileCoordinateForPosition(from),
                                                               tileCoordinateForPosition(to)));
}

bool GameWorldNode::serveFrontPathRequest() {
    if (pathRequests_.empty())
        return false;
    const PathRequest request = pathRequests_.front();
    const Vec2 to = getPlayerFootPosition();
    std::vector<Vec2> path = request.doubleSize ? findMoveablePath_DoubleSize(request.from, to)
                                                : findMoveablePath(request.from, to);
    if (!path.empty())
        finishedPaths_.push_back({request.enemy, std::move(path)});
    pathRequests_.erase(pathRequests_.begin());
    return true;
}

void* GameWorldNode::findPathThreadRun() {
    while (!stopPathThread_.load()) {
        std::unique_lock<std::mutex> lock(pathMutex_, std::try_to_lock);
        if (!lock.owns_lock()) {
            std::this_thread::sleep_for(kBusyRetry);
            continue;
        }
        serveFrontPathRequest();
        lock.unlock();
        std::this_thread::sleep_for(kIdleSleep);
    }
    return nullptr;
}

void GameWorldNode::startPathThread() {
    pathRandom_.seed(eng::Random::shared().next());
    stopPathThread_.store(false);
    if (gPathTiming == PathTiming::GameClock) {
        schedule(
            [this](float) {
                std::lock_guard<std::mutex> lock(pathMutex_);
                serveFrontPathRequest();
            },
            kGameClockInterval, kGameClockKey);
        return;
    }
    pathThread_ = std::make_unique<std::thread>([this] { findPathThreadRun(); });
}

void GameWorldNode::stopPathWorker() {
    if (!pathThread_)
        return;
    stopPathThread_.store(true);
    pathThread_->join();
    pathThread_.reset();
    std::lock_guard<std::mutex> lock(pathMutex_);
    pathRequests_.clear();
    finishedPaths_.clear();
}
