/*
 * Plays a stage by walking to one target after another: a key if one is needed, a power item close
 * by, then an exit. Each step refreshes what it knows of the world, calls chooseTarget if the
 * route is no longer good, and turns the route into a stick push through follow. At the end of the
 * route it pushes onto the item or into the door. planTo stores the aim, target and route that the
 * later steps share. A failure that replanning cannot cure sets gaveUp_, after which step returns
 * empty input.
 */
#include "game/autopilot/StageDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/autopilot/Hazards.h"
#include "game/autopilot/ObstacleSnapshot.h"
#include "game/play/GameLayer.h"
#include "game/world/GameWorldNode.h"

namespace autopilot {

namespace {

constexpr float kCell = 4.0f;
// A power item this close along the walk is worth the detour.
constexpr float kPowerDetour = 320.0f;
// Ahead of a walk this long, the LIGHT button is worth a tap.
constexpr float kDarkWalk = 200.0f;
constexpr int kGridRefreshFrames = 30;
// Pushing longer than this without getting more than a point away counts as stuck.
constexpr int kStuckFrames = 45;
// Replans from one spot; needing a ninth ends the attempt.
constexpr int kMaxStuckReplans = 8;
// Also the limit for stepping onto an item. At a door, a round ends on its 91st frame, and the
// sixth such round gives up.
constexpr int kExitPushFrames = 90;
constexpr int kMaxExitPushes = 5;
constexpr float kOffRoute = 24.0f;

bool canWalk(const PlayerSprite& player) {
    const PlayerSprite::Status s = player.getStatus();
    return s == PlayerSprite::StatusStay || s == PlayerSprite::StatusWalk;
}

// Clamping t keeps the nearest point between a and b: from (5, 3) to the line (0, 0) to (10, 0), t
// is 0.5 and the distance 3. If a and b are the same point, t is 0 and the distance to a counts.
float distanceToSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 ab = b - a;
    const float length = ab.lengthSquared();
    const float t = length > 0.0f ? std::clamp((p - a).dot(ab) / length, 0.0f, 1.0f) : 0.0f;
    return p.distance(a + ab * t);
}

}  // namespace

StageDriver::StageDriver(GameLayer& layer, bool avoidDanger)
    : layer_(layer), world_(*layer.getGameWorld()), avoidDanger_(avoidDanger), fit_(world_) {
    // The grid is filled at once because the first step already plans on it, while step itself
    // rebuilds it only for moving props or a stuck player.
    planner_ = std::make_unique<WalkPlanner>(world_.getContentSize(), kCell);
    rebuildGrid();
}

StageDriver::~StageDriver() = default;

// One snapshot serves the whole rebuild, instead of one for each point of the grid.
void StageDriver::rebuildGrid() {
    const ObstacleSnapshot obstacles(world_);
    planner_->rebuild([this, &obstacles](eng::Vec2 p) { return fit_.fits(p, obstacles); });
    lastGridFrame_ = frame_;
}

// Grows from 0 at a hazard's edge to 50 at its centre, and overlapping hazards add up. With a
// radius of 80, a point 20 away costs 50 * 60 / 80 = 37.5.
float StageDriver::dangerCost(eng::Vec2 point) const {
    float cost = 0.0f;
    for (const Hazard& h : hazards_) {
        const float d = point.distance(h.position);
        if (d < h.radius)
            cost += 50.0f * (h.radius - d) / h.radius;
    }
    return cost;
}

// Needs either an item or a goal; goal is read when item is null. The aim and route change only if
// a route is found, so a failed try leaves the earlier plan in place.
bool StageDriver::planTo(Aim aim, const ItemSprite* item, const GoalSprite* goal) {
    WalkPlanner::PointTest reached;
    if (item) {
        const eng::Rect target = item->getCollisionRect();
        reached = [this, target](eng::Vec2 p) { return fit_.legAt(p).intersectsRect(target); };
    } else {
        const eng::Rect door = goal->getCollisionRect();
        // Just under the door: one more step up walks into it.
        reached = [this, door](eng::Vec2 p) {
            const eng::Rect body = fit_.bodyAt(p);
            // The body must be clear of the door here but touch it 6 points higher, and its middle
            // must be within 0.3 of the door's width of the door's middle: 12 points for a door 40
            // wide.
            eng::Rect above = body;
            above.origin.y += kCell + 2.0f;
            return !body.intersectsRect(door) && above.intersectsRect(door) &&
                   std::fabs(body.getMidX() - door.getMidX()) < door.size.width * 0.3f;
        };
    }
    WalkPlanner::PointCost cost;
    if (avoidDanger_ && !hazards_.empty())
        cost = [this](eng::Vec2 p) { return dangerCost(p); };
    const WalkPlanner::Route route =
        planner_->plan(world_.getPlayerSprite()->getPosition(), reached, cost);
    if (!route.found)
        return false;
    aim_ = aim;
    targetItem_ = item;
    targetGoal_ = goal;
    route_ = route.waypoints;
    routeLength_ = route.length;
    next_ = 0;
    pushFrames_ = 0;
    return true;
}

// Picks the next target and leaves its route in place. A needed key comes before anything else,
// and without a route to one the driver gives up rather than try a door.
bool StageDriver::chooseTarget() {
    const PlayerSprite& player = *world_.getPlayerSprite();
    const bool needKey =
        world_.getKeyRequire() > 0 && player.getItemKey()->getCurrentQuantity() < 1;
    // The nearest item of the kind wanted: A* stops at the first one it meets.
    auto nearest = [this](bool key) -> const ItemSprite* {
        const ItemSprite* best = nullptr;
        float bestLength = 0.0f;
        for (const ItemSprite* item : world_.getItemObjects()) {
            if (item->isKey() != key)
                continue;
            if (!planTo(key ? Aim::Key : Aim::Power, item, nullptr))
                continue;
            if (!best || routeLength_ < bestLength) {
                best = item;
                bestLength = routeLength_;
            }
        }
        // Each try overwrites the stored plan, so the winner has to be planned once more at the
        // end. The exits below are handled the same way.
        if (best)
            planTo(key ? Aim::Key : Aim::Power, best, nullptr);
        return best;
    };
    if (needKey) {
        if (nearest(true))
            return true;
        giveUp("no route to a key");
        return false;
    }
    if (nearest(false) && routeLength_ <= kPowerDetour)
        return true;
    const GoalSprite* bestExit = nullptr;
    float bestLength = 0.0f;
    for (const GoalSprite* goal : world_.getGoalObjects()) {
        if (goal->getType() != TerrainSprite::TypeGoal ||
            goal->getStatus() == GoalSprite::StatusOpen)
            continue;
        if (planTo(Aim::Exit, nullptr, goal) && (!bestExit || routeLength_ < bestLength)) {
            bestExit = goal;
            bestLength = routeLength_;
        }
    }
    if (bestExit && planTo(Aim::Exit, nullptr, bestExit))
        return true;
    giveUp("no route to the exit");
    return false;
}

// A zero stick tells step that the route is finished. Waypoints nearer than a point are passed
// over, so length is at least 1 in the division; at 1.5 points the push is 0.75.
eng::Vec2 StageDriver::follow(eng::Vec2 position) {
    while (next_ < route_.size() && position.distance(route_[next_]) < 1.0f) ++next_;
    if (next_ >= route_.size())
        return {};
    const eng::Vec2 to = route_[next_] - position;
    const float length = to.length();
    // The player walks two points a frame at full stick; closer, a lighter push lands on it.
    const float push = std::min(1.0f, length / 2.0f);
    return to * (push / length);
}

// Full push upwards with a little steering to the door's middle: 1 point off gives 0.25 sideways,
// and 0.3 is the most.
eng::Vec2 StageDriver::pushIntoExit(eng::Vec2 position) {
    ++pushFrames_;
    const eng::Rect body = fit_.bodyAt(position);
    const float dx = targetGoal_->getCollisionRect().getMidX() - body.getMidX();
    return {std::clamp(dx / 4.0f, -0.3f, 0.3f), 1.0f};
}

// Distance is measured from stuckFrom_, not from the last frame, so slow progress adds up and
// counts as movement. Standing still on purpose resets the frame count but not the replans, which
// need real movement.
bool StageDriver::isStuck(eng::Vec2 position, eng::Vec2 stick) {
    if (stick.isZero() || !canWalk(*world_.getPlayerSprite())) {
        stuckFrames_ = 0;
        stuckFrom_ = position;
        return false;
    }
    if (position.distance(stuckFrom_) > 1.0f) {
        stuckFrames_ = 0;
        stuckFrom_ = position;
        replansWhileStuck_ = 0;
        return false;
    }
    return ++stuckFrames_ > kStuckFrames;
}

// Returns where to tap the item button, or nothing. The tap is held back for 60 frames after the
// last one and needs a power item in hand.
std::optional<eng::Vec2> StageDriver::maybeUseItem() {
    if (itemCooldown_ > 0) {
        --itemCooldown_;
        return std::nullopt;
    }
    const PlayerSprite& player = *world_.getPlayerSprite();
    if (player.getItemPower()->getCurrentQuantity() < 1 || !world_.canUseItem())
        return std::nullopt;
    // Adds up the walk still to come, from the player through the remaining waypoints: 120 and
    // then 100 points make 220, enough for a tap.
    float ahead = 0.0f;
    eng::Vec2 from = player.getPosition();
    for (std::size_t i = next_; i < route_.size(); ++i) {
        ahead += from.distance(route_[i]);
        from = route_[i];
    }
    const eng::Sprite* button = layer_.getButtonItem();
    if (ahead < kDarkWalk || !button || !button->getParent())
        return std::nullopt;
    itemCooldown_ = 60;
    ++itemsUsed_;
    return button->getParent()->convertToWorldSpace(button->getPosition());
}

DriverInput StageDriver::step() {
    ++frame_;
    DriverInput input;
    if (!gaveUp_.empty())
        return input;
    const PlayerSprite& player = *world_.getPlayerSprite();
    const eng::Vec2 position = player.getPosition();
    // Unlocking, walking out of the door, frozen by a scare: the stick does nothing now, and
    // the world is in the middle of a scene that must not be planned against.
    if (!canWalk(player)) {
        input.stick = aim_ == Aim::Exit ? eng::Vec2{0.0f, 1.0f} : eng::Vec2{};
        return input;
    }
    // Must come before any planning below, as the route costs are worked out from this list.
    hazards_ = collectHazards(world_);
    // An exit door already open is the clear under way: wait for it rather than replan.
    for (const GoalSprite* goal : world_.getGoalObjects())
        if (goal->getType() == TerrainSprite::TypeGoal &&
            goal->getStatus() == GoalSprite::StatusOpen)
            return input;
    // Beds and stretchers can shift, which makes the grid out of date, so with either present it
    // is rebuilt every 30 frames.
    const bool moving = !world_.getBedObjects().empty() || !world_.getStretcherObjects().empty();
    if (moving && frame_ - lastGridFrame_ >= kGridRefreshFrames) {
        rebuildGrid();
        route_.clear();
    }

    // The thing aimed at may be gone: picked up, or the key is held already.
    const auto& items = world_.getItemObjects();
    // Compares pointers without reading the item, which may no longer exist. Clearing the aim
    // forces a new choice before the item's rectangle is read further down.
    if (targetItem_ && std::find(items.begin(), items.end(), targetItem_) == items.end())
        route_.clear(), aim_ = Aim::None;
    // Hazards move, so in the real mode the route is dropped every 15 frames while there are some.
    if (avoidDanger_ && !hazards_.empty() && frame_ % 15 == 0)
        route_.clear();
    // An empty route normally asks for a new target. At the door it does not while pushFrames_ is
    // above 0, or dropping the route for moving props or hazards would break off the push.
    if (aim_ == Aim::None || (route_.empty() && aim_ != Aim::Exit) ||
        (aim_ == Aim::Exit && route_.empty() && pushFrames_ == 0)) {
        if (!chooseTarget())
            return input;
    }
    // The leg being walked runs from the waypoint before next_, so there is none to measure until
    // the first one is passed.
    if (next_ < route_.size() && next_ > 0 &&
        distanceToSegment(position, route_[next_ - 1], route_[next_]) > kOffRoute) {
        // Pushed aside by the world: walk on from where the player now stands.
        if (!chooseTarget())
            return input;
    }

    eng::Vec2 stick = follow(position);
    if (stick.isZero()) {
        if (aim_ == Aim::Exit) {
            stick = pushIntoExit(position);
            // Clearing both the route and the count makes the next step choose again, so the
            // approach to the door is repeated.
            if (pushFrames_ > kExitPushFrames) {
                if (++exitPushes_ > kMaxExitPushes) {
                    giveUp("the exit door does not open");
                    return input;
                }
                route_.clear();
                pushFrames_ = 0;
            }
        } else if (targetItem_) {
            // Items are picked up by the feet of a step that starts on them: step onto it.
            const eng::Rect r = targetItem_->getCollisionRect();
            const eng::Rect leg = fit_.legAt(position);
            const eng::Vec2 to =
                eng::Vec2{r.getMidX() - leg.getMidX(), r.getMidY() - leg.getMidY()};
            // Half a stick towards the item's middle, about a point a frame. When already centred
            // there is no direction to take, so it goes up to keep the player stepping.
            stick = to.isZero() ? eng::Vec2{0.0f, 0.5f} : to * (0.5f / to.length());
            if (++pushFrames_ > kExitPushFrames)
                route_.clear();
        } else {
            route_.clear();
        }
    }
    if (isStuck(position, stick)) {
        // The count starts over, so the new route gets its own 45 frames before it is judged.
        stuckFrames_ = 0;
        if (++replansWhileStuck_ > kMaxStuckReplans) {
            giveUp("stuck");
            return input;
        }
        rebuildGrid();
        // A little sideways shake frees a body caught on a corner.
        stick = eng::Vec2{(replansWhileStuck_ % 2 ? 1.0f : -1.0f), 0.0f};
        route_.clear();
        // Dropping the route alone would not be enough at a door, where a push under way keeps
        // step from choosing again.
        aim_ = Aim::None;
        input.stick = stick;
        return input;
    }
    input.stick = stick;
    input.tap = maybeUseItem();
    return input;
}

}  // namespace autopilot
