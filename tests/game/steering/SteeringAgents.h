/*
 * Builds agents without a sprite at a given place and velocity, and compares vectors component by
 * component within a tolerance, so the steering tests can state expected forces directly.
 */
#pragma once

// Agents placed by hand for the steering tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "game/steering/Component.h"
#include "game/steering/MoveEntity.h"

namespace steering_test {

inline eng::RefPtr<MoveEntity> agentAt(eng::Vec2 position, eng::Vec2 velocity = {}) {
    eng::RefPtr<MoveEntity> agent = MoveEntity::create(nullptr);
    agent->setPosition(position);
    agent->setVeloc(velocity, true);
    return agent;
}

// Heading along `heading` while standing still.
inline eng::RefPtr<MoveEntity> agentFacing(eng::Vec2 position, eng::Vec2 heading) {
    // The heading is passed as a velocity first, because that call turns the agent.
    auto agent = agentAt(position, heading);
    // False keeps the heading; true would zero it along with the velocity.
    agent->setVeloc({}, false);
    return agent;
}

MATCHER_P2(NearVec, expected, tolerance, "") {
    *result_listener << "is (" << arg.x << ", " << arg.y << ")";
    return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance;
}

inline auto Near(eng::Vec2 expected) {
    return NearVec(expected, 1e-3f);
}

}  // namespace steering_test
