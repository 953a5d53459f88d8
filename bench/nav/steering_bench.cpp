// The steering step the game runs every frame for every enemy and movable prop: follow a path
// while pursuing the player.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/nav/AllocationCounter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "game/steering/Component.h"
#include "game/steering/MoveEntity.h"

namespace {

using eng::Vec2;
using steering::Component;

// Builds a seeded crowd of agents that share one pursuit target, then times steering alone and
// steering plus movement over it, reporting heap allocations beside the times. Agents are handed
// the player as a raw pointer, so the crowd holds the reference; members are destroyed in reverse
// order, so the agents' references go before the player's.
struct Crowd {
    eng::RefPtr<MoveEntity> player;
    std::vector<eng::RefPtr<MoveEntity>> agents;
};

Crowd makeCrowd(int count) {
    Crowd crowd;
    // The fixed seed gives both benchmarks the same starts and velocities for the same count.
    eng::Random random(7);
    crowd.player = MoveEntity::create(nullptr);
    crowd.player->setPosition({500, 500});
    crowd.player->setVeloc({30, -10}, true);
    for (int i = 0; i < count; ++i) {
        eng::RefPtr<MoveEntity> agent = MoveEntity::create(nullptr);
        const Vec2 start(random.nextFloat(0, 1000), random.nextFloat(0, 1000));
        agent->setPosition(start);
        agent->setVeloc({random.nextFloat(-40, 40), random.nextFloat(-40, 40)}, true);
        Component* comp = agent->getComp();
        std::vector<Vec2> patrol;
        // A zigzag from the agent's own start: offsets (0,0), (32,16), (64,0), (96,16), (128,0),
        // (160,16).
        for (int k = 0; k < 6; ++k) patrol.push_back(start + Vec2(32.0f * k, 16.0f * (k % 2)));
        comp->getPath()->setPath(patrol);
        comp->getPath()->setLooped(true);
        comp->setTargetAgent1(crowd.player.get());
        comp->turnOn(Component::BehaviorFollowPath | Component::BehaviorPursuit);
        crowd.agents.push_back(agent);
    }
    // Drained here so that objects left in the pool by the setup are not released inside a timed
    // loop.
    eng::AutoreleasePool::current().drain();
    return crowd;
}

void BM_SteeringCalculate(benchmark::State& state) {
    Crowd crowd = makeCrowd(static_cast<int>(state.range(0)));
    // Read after the crowd is built, which keeps the setup's allocations out of the count.
    const std::size_t allocationsBefore = nav_bench::allocationCount();
    for (auto _ : state) {
        for (const auto& agent : crowd.agents)
            benchmark::DoNotOptimize(agent->getComp()->calculate());
    }
    // Per pass over the whole crowd: one allocation per agent would show as 1000 with 1000 agents.
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(nav_bench::allocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The full per-frame agent work of the world: steer, then move.
void BM_MoveEntityFrame(benchmark::State& state) {
    Crowd crowd = makeCrowd(static_cast<int>(state.range(0)));
    const std::size_t allocationsBefore = nav_bench::allocationCount();
    for (auto _ : state) {
        for (const auto& agent : crowd.agents) {
            // Steering runs first, so the move below reads the velocity as this step left it.
            // Agents carry their state into the next iteration, while the loop never steps the
            // player.
            agent->updateCalculate(1.0f / 60);
            agent->updateObjectWithVeloc(agent->getVelocity(), 1.0f / 60);
        }
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(nav_bench::allocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_SteeringCalculate)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveEntityFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
