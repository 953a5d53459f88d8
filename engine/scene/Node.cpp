/*
 * Implements the scene tree: each node owns its children by reference count, places them with a
 * transform relative to itself and passes entering, leaving and drawing down to them. Children
 * stay sorted by z-order, ties in order of insertion, and drawing and lookups rely on that.
 * Entering a running tree resumes a node's timers and leaving it pauses them, while cleanup drops
 * them along with the actions. Walks over children and over component updates use a counted
 * snapshot and recheck ownership, so callbacks may change the tree meanwhile.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// Children and components are walked over a copy, so that a callback may add or remove
// nodes on the way; the copies of all the levels share one stack per thread, which stops
// growing after the first frames, instead of a new vector per node and frame.
template <class T>
class SnapshotScope {
  public:
    // The base index marks where this scope's entries begin. If an outer walk has 3 entries, a
    // nested one starts at index 3 and cuts the stack back to 3 when it ends, so scopes must end
    // in the reverse order of their creation.
    template <class It>
    SnapshotScope(std::vector<T>& stack, It first, It last) : stack_(stack), base_(stack.size()) {
        stack_.insert(stack_.end(), first, last);
        size_ = stack_.size() - base_;
    }
    // One at a time, each dropped outside the stack: a node whose last reference was this
    // copy may take its own walks while it is destroyed.
    ~SnapshotScope() {
        while (stack_.size() > base_) {
            T last = std::move(stack_.back());
            stack_.pop_back();
        }
    }
    // A copy would share the same base and drop entries twice.
    SnapshotScope(const SnapshotScope&) = delete;
    SnapshotScope& operator=(const SnapshotScope&) = delete;

    std::size_t size() const { return size_; }
    // By index: a nested walk may grow the stack and move its storage.
    T& operator[](std::size_t i) { return stack_[base_ + i]; }

  private:
    std::vector<T>& stack_;
    std::size_t base_;
    std::size_t size_;
};

thread_local std::vector<RefPtr<Node>> tChildSnapshots;
thread_local std::vector<RefPtr<Component>> tComponentSnapshots;

}  // namespace

namespace {
std::uint64_t nextOrderOfArrival = 1;

Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}
ActionManager& actionManager() {
    return Director::getInstance().getActionManager();
}
}  // namespace

Node::Node() : orderOfArrival_(nextOrderOfArrival++) {}

Node::~Node() {
    // Children are released without exit hooks or cleanup. One that is referenced elsewhere
    // survives as a parentless node and can be added to another parent.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    for (auto& component : components_) {
        // The owner is still set during onRemove(), so the component can reach the node it is
        // leaving.
        component->onRemove();
        component->setOwner(nullptr);
    }
    components_.clear();
    // A node may be destroyed when there is no Director, and then there are no services to
    // unregister from.
    if (Director::hasInstance()) {
        Director& director = Director::getInstance();
        director.getScheduler().unscheduleAllForTarget(this);
        // Undoes the pause requested by updateHalt(), so that it is not left standing for an
        // address a later node may get.
        director.getScheduler().resumeTarget(this);
        director.getActionManager().removeAllActionsFromTarget(this);
        director.getEventDispatcher().removeEventListenersForTarget(this);
    }
}

// --- transforms -----------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchorPointForPosition_)
        origin += anchor;
    // The rightmost factor applies first: the anchor moves to the origin, then scale, rotation and
    // the move to the position follow. At position (100, 50) with anchor (20, 10) and scale 2,
    // local (0, 0) becomes (-20, -10), (-40, -20) and finally (60, 30). With the anchor ignored
    // for positioning, the origin is (120, 60) and the result (80, 40).
    return AffineTransform::translation(origin.x, origin.y) *
           AffineTransform::rotation(-degreesToRadians(rotation_)) *
           AffineTransform::scale(scaleX_, scaleY_) *
           AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform goes on the left, so it applies after those below it. Nothing is
    // cached: the cost grows with the depth of the node.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR variants measure from the anchor point instead of the lower-left corner.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers this node's content size alone, not its
    // children.
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, contentSize_));
}

// --- appearance -----------------------------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
    // The recursion climbs until a parent does not cascade. An opacity of 200 under a displayed
    // 100 gives 200 * 100 / 255 = 78, rounded down.
    if (parent_ && parent_->cascadeOpacity_)
        return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    // Colour cascades by a flag of its own, separate from opacity, and each channel is scaled like
    // the opacity.
    if (parent_ && parent_->cascadeColor_) {
        const Color3B p = parent_->getDisplayedColor();
        return {static_cast<std::uint8_t>(color_.r * p.r / 255),
                static_cast<std::uint8_t>(color_.g * p.g / 255),
                static_cast<std::uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

// --- children -------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child)
        addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child)
        addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild(nullptr)");
    assert(child->parent_ == nullptr && "the node already has a parent: remove it first");
    // In builds without asserts, a null child, a child that already has a parent and the node
    // itself are ignored.
    if (!child || child->parent_ || child == this)
        return;
    child->tag_ = tag;
    // The parent's own reference, given back by detachChild() or the destructor.
    child->retain();
    child->parent_ = this;
    // Parent and place in the list are set before onEnter(), so the child's hook can already use
    // both.
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        // A child joining a settled scene has no transition to wait for.
        if (transitionFinished_)
            child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child)
        return;
    // Named before it is added, so getChildByName() finds the child during its onEnter().
    child->name_ = name;
    addChild(child, localZOrder, child->tag_);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    // The new number marks the child as the latest arrival, matching its place after the siblings
    // of equal z-order.
    child->orderOfArrival_ = nextOrderOfArrival++;
    // Children mostly arrive in order (a map's cells, props row by row): appending keeps
    // building a big node linear.
    if (children_.empty() || children_.back()->localZOrder_ <= localZOrder) {
        children_.push_back(child);
        return;
    }
    // upper_bound finds the first sibling with a greater z-order, so equals stay in arrival order:
    // adding z 0 to siblings at 0, 0, 5 inserts at index 2.
    auto pos = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                [](int z, const Node* n) { return z < n->localZOrder_; });
    children_.insert(pos, child);
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // The cast gives null when the topmost node is not a scene, as in a tree not yet attached to
    // one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

Node* Node::getChildByTag(int tag) const {
    // Only direct children are searched; among duplicates the first in drawing order wins.
    for (Node* child : children_)
        if (child->tag_ == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name)
            return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    // A node that is not a direct child is left alone.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

// Children go from the back, so erasing shifts no others, and the list is read afresh each time
// because exit hooks may change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit hooks even if they drop other references.
    RefPtr<Node> keep(child);
    // The child leaves the list first but keeps its parent through the exit hooks and cleanup, so
    // those can still reach it.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's timers stay registered, paused by onExit(), and resume when it
    // enters again, unless pause() was called on it.
    if (cleanup)
        child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::setLocalZOrder(int z) {
    // Setting the z-order a node already has (as a y-sorted actor does every step) keeps its
    // place among equals.
    if (z == localZOrder_)
        return;
    // The parent has to move the node within its sorted list; without a parent, storing the value
    // is enough until addChild() places it.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    // Only the place in the list changes: no hooks run and the reference count stays as it is. The
    // child lands after its equals, even when the z-order is unchanged.
    children_.erase(it);
    insertChild(child, localZOrder);
}

void Node::forEachChildSafely(const std::function<void(Node*)>& fn) {
    if (children_.empty())
        return;
    SnapshotScope<RefPtr<Node>> snapshot(tChildSnapshots, children_.begin(), children_.end());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Node* child = snapshot[i].get();
        // Skips children that an earlier callback took away. Those added during the walk are not
        // in the snapshot.
        if (child->parent_ == this)
            fn(child);
    }
}

// --- lifecycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Marked running before the children so that a child added by a child's onEnter is
    // entered by addChild, exactly once.
    running_ = true;
    // Until this is set again, addChild() enters new children without the transition hook, which
    // they then get from onEnterTransitionDidFinish().
    transitionFinished_ = false;
    updateHalt();
    for (auto& component : components_) component->onEnter();
    forEachChildSafely([](Node* child) {
        if (!child->running_)
            child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so a child added by a sibling's hook is notified by addChild(); as it
    // is not in the snapshot, it is not notified twice.
    transitionFinished_ = true;
    forEachChildSafely([](Node* child) {
        if (child->running_)
            child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely([](Node* child) {
        if (child->running_)
            child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    // Cleared before the walk, so a child added by an exit hook is not entered into a node that is
    // leaving.
    running_ = false;
    updateHalt();
    for (auto& component : components_) component->onExit();
    forEachChildSafely([](Node* child) {
        if (child->running_)
            child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // The whole subtree is cleaned, whether its nodes are running or not.
    forEachChildSafely([](Node* child) { child->cleanup(); });
}

void Node::pause() {
    // The request has its own flag, so a node paused by call stays paused when it leaves and
    // enters again. Children are not paused with it.
    pausedByCall_ = true;
    updateHalt();
}

void Node::resume() {
    pausedByCall_ = false;
    updateHalt();
}

void Node::updateHalt() {
    // A node runs its timers only while it is in a running tree and not paused by call. For
    // example, resume() on a detached node clears the request but leaves the timers halted.
    paused_ = pausedByCall_ || !running_;
    if (paused_)
        scheduler().pauseTarget(this);
    else
        scheduler().resumeTarget(this);
}

Scheduler* Node::getScheduler() const {
    return &scheduler();
}

ActionManager* Node::getActionManager() const {
    return &actionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
    return &Director::getInstance().getEventDispatcher();
}

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction(nullptr)");
    if (action)
        actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Unlike the tag variants, this passes no target, so the action need not belong to this node.
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduling -----------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // Passing paused_ makes a timer registered on a paused node start out paused too. The lambda
    // holds a plain pointer to the node, whose destructor unschedules it.
    scheduler().scheduleUpdate(this, priority, paused_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float dt) {
    // Components get their time step here, so a subclass that overrides update() must call this
    // version to keep them running.
    if (components_.empty())
        return;
    SnapshotScope<RefPtr<Component>> snapshot(tComponentSnapshots, components_.begin(),
                                              components_.end());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Component* component = snapshot[i].get();
        // The owner check skips a component that an earlier one removed during this walk.
        if (component->getOwner() == this && component->isEnabled())
            component->update(dt);
    }
}

void Node::schedule(TimerCallback callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, paused_);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    // A repeat count of 0 means a single run after the delay.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

// --- components -----------------------------------------------------------------------------

bool Node::addComponent(Component* component) {
    // A component belongs to one node at a time, and its name must be unique within that node,
    // because lookup and removal go by name.
    if (!component || component->getOwner() || getComponent(component->getName()))
        return false;
    components_.emplace_back(component);
    component->setOwner(this);
    component->onAdd();
    // A node that is already running has passed its own onEnter(), so the late component is
    // entered here.
    if (running_)
        component->onEnter();
    scheduleUpdate();
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    for (const auto& component : components_)
        if (component->getName() == name)
            return component.get();
    return nullptr;
}

bool Node::removeComponent(const std::string& name) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const RefPtr<Component>& c) { return c->getName() == name; });
    if (it == components_.end())
        return false;
    // Held because erasing may drop the last reference. The hooks then run with the owner still
    // set, though getComponent() no longer finds the component.
    RefPtr<Component> keep = *it;
    components_.erase(it);
    if (running_)
        keep->onExit();
    keep->onRemove();
    keep->setOwner(nullptr);
    return true;
}

// Removing by name takes exactly the last component, since addComponent() refuses a name already
// in use.
void Node::removeAllComponents() {
    while (!components_.empty()) removeComponent(components_.back()->getName());
}

// --- drawing --------------------------------------------------------------------------------

void Node::visit(RenderContext& context, const AffineTransform& parentToWorld) {
    // Hiding a node hides its whole subtree, as the children are not visited.
    if (!visible_)
        return;
    // The parent's transform is handed down, so each node multiplies once instead of climbing to
    // the root.
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    if (children_.empty()) {
        draw(context, toWorld);
        return;
    }
    SnapshotScope<RefPtr<Node>> snapshot(tChildSnapshots, children_.begin(), children_.end());
    std::size_t i = 0;
    // The list is sorted, so this loop ends at the first child that is not negative and the next
    // one carries on from there. With z-orders -1, 0 and 3, the order is -1, the node itself, 0,
    // 3.
    for (; i < snapshot.size() && snapshot[i]->localZOrder_ < 0; ++i) {
        Node* child = snapshot[i].get();
        if (child->parent_ == this)
            child->visit(context, toWorld);
    }
    draw(context, toWorld);
    for (; i < snapshot.size(); ++i) {
        Node* child = snapshot[i].get();
        if (child->parent_ == this)
            child->visit(context, toWorld);
    }
}

void Node::draw(RenderContext&, const AffineTransform&) {}

}  // namespace eng
