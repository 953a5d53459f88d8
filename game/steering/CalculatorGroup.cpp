// Behaviours of an agent among its neighbours. The agent itself and its target agent may be
// in the list and are left out.

#include "game/steering/Calculator.h"
#include "game/steering/Component.h"
#include "game/steering/Object.h"

namespace steering {

namespace {

bool counts(const Object& agent, const Object* neighbor) {
    return neighbor && neighbor != &agent && neighbor != agent.getComp()->getTargetAgent1();
}

}  // namespace

eng::Vec2 Calculator::separation(const Object& agent, const Neighbors& neighbors) {
    eng::Vec2 force;
    for (const Object* neighbor : neighbors) {
        if (!counts(agent, neighbor))
            continue;
        const eng::Vec2 away = agent.getPosition() - neighbor->getPosition();
        const float distance = away.length();
        // A neighbour on the very same spot has no direction to push along.
        if (distance == 0.0f)
            continue;
        force += away.getNormalized() / distance;
    }
    return force;
}

eng::Vec2 Calculator::alignment(const Object& agent, const Neighbors& neighbors) {
    eng::Vec2 sum;
    int count = 0;
    for (const Object* neighbor : neighbors) {
        if (!counts(agent, neighbor))
            continue;
        sum += neighbor->getVelocity();
        ++count;
    }
    if (count == 0)
        return eng::Vec2::ZERO;
    return sum / static_cast<float>(count) - agent.getHeading();
}

eng::Vec2 Calculator::cohesion(const Object& agent, const Neighbors& neighbors) {
    eng::Vec2 sum;
    int count = 0;
    for (const Object* neighbor : neighbors) {
        if (!counts(agent, neighbor))
            continue;
        sum += neighbor->getPosition();
        ++count;
    }
    if (count == 0)
        return eng::Vec2::ZERO;
    return seek(agent, sum / static_cast<float>(count)).getNormalized();
}

}  // namespace steering
