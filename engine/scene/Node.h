#pragma once

// The scene-graph node. Parents own their children through the reference count: adding a
// child retains it, removing it releases it.
//
// Child walks (visit, lifecycle hooks, cleanup) iterate a retained snapshot of the child list.
// A child removed during the walk is skipped as soon as it is no longer ours; a child added
// during the walk is not part of it (it is entered by addChild itself when we are running, and
// first drawn by the next visit). So changing the tree from any callback is safe, and the
// outcome does not depend on where in the walk the change happens.
//
// Children are kept sorted by local z-order; equal z-orders keep the order of arrival (a child
// whose z-order is changed arrives anew, so it goes behind the others of its new z-order).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Create.h"

namespace eng {

class Action;
class Component;
class ActionManager;
class EventDispatcher;
class RenderContext;
class Scene;
class Scheduler;
class Sprite;
class Touch;

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create() { return createAndInit<Node>(); }
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- identity -------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // The node keeps a reference to its user object.
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }

    // --- geometry -------------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    // Every way of placing a node goes through the vector form, so a node that must follow
    // its position (an actor and its steering agent) sees moves made by actions too.
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size) { contentSize_ = size; }
    // Uniform scale reads the x scale.
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    // When set, the position places the lower-left corner instead of the anchor point; scale
    // and rotation still turn about the anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const {
        return getNodeToParentTransform().inverse();
    }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point rather than the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle carried into the parent's space.
    Rect getBoundingBox() const;

    // --- appearance -----------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    // With cascading on, this node's displayed opacity/colour multiplies into its children's.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- children -------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // Sorted by z-order, then order of arrival. Copy it before a loop that adds or removes
    // children.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;
    // Cleanup stops the removed node's actions and timers (and its children's).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    void reorderChild(Node* child, int localZOrder);

    // --- lifecycle ------------------------------------------------------------------------
    // The node is part of the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and all below it.
    virtual void cleanup();
    // Halts this node's actions, timers and event listeners (not its children's) until
    // resume(). The pause holds across leaving and re-entering the scene, so a node paused
    // while it is built stays paused once it is on stage. A node that is not running is
    // halted as well.
    void pause();
    void resume();
    // Halted: paused, or not running.
    bool isPaused() const { return paused_; }

    // The director's, for code written against them through a node.
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- actions --------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling -----------------------------------------------------------------------
    // Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // The default update drives the node's components.
    virtual void update(float dt);
    // This node as a sprite, or null: actions that show frames ask on every start and step,
    // where a dynamic_cast through the game's deep sprite classes cost more than the step.
    virtual Sprite* asSprite() { return nullptr; }
    // Timers by key. An interval of 0 fires every frame; repeat counts the extra firings
    // (REPEAT_FOREVER to never stop); delay postpones the first firing.
    using TimerCallback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    void schedule(TimerCallback callback, const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- components -----------------------------------------------------------------------
    // False when a component of that name is already attached. Attaching schedules the
    // node's update, which drives its components.
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    void removeAllComponents();

    // --- drawing --------------------------------------------------------------------------
    // Draws children with negative z, then this node, then the rest.
    virtual void visit(RenderContext& context, const AffineTransform& parentToWorld);
    // Emits this node's own triangles; the transform is node-to-world.
    virtual void draw(RenderContext& context, const AffineTransform& nodeToWorld);

  protected:
    // Calls fn for each child of a retained snapshot that is still our child.
    void forEachChildSafely(const std::function<void(Node*)>& fn);

  private:
    void updateHalt();
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorPointForPosition_ = false;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // each holds one reference
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool pausedByCall_ = false;  // pause() without a resume() since
    // Halted: not running or paused by a call, so actions and timers wait for onEnter.
    bool paused_ = true;
    std::vector<RefPtr<Component>> components_;
};

}  // namespace eng
