#pragma once

// Listeners are registered with the event dispatcher, which keeps a reference to each.
// A scene-graph listener belongs to a node and is skipped while that node is paused or not
// running; a fixed-priority listener always hears.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

class EventListener : public Ref {
  public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Custom };

    Type getType() const { return type_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isRegistered() const { return registered_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // not owned; the node removes its listeners when it dies
    int fixedPriority_ = 0;
    std::uint64_t order_ = 0;  // registration order, breaks priority ties
};

// Each touch is offered separately. A listener claims a touch by returning true from
// onTouchBegan; it then gets that touch's moves and its end. With swallowing on, a claimed
// touch is not offered to listeners behind it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create() {
        auto* l = new EventListenerTouchOneByOne();
        l->autorelease();
        return l;
    }
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    bool hasClaimed(const Touch* touch) const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallowTouches_ = false;
    std::vector<RefPtr<Touch>> claimed_;
};

// Gets every touch of an input event together (those no one-by-one listener swallowed).
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static EventListenerTouchAllAtOnce* create() {
        auto* l = new EventListenerTouchAllAtOnce();
        l->autorelease();
        return l;
    }
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

  private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

class EventListenerCustom : public EventListener {
  public:
    using Handler = std::function<void(EventCustom*)>;
    static EventListenerCustom* create(const std::string& eventName, Handler handler) {
        auto* l = new EventListenerCustom(eventName, std::move(handler));
        l->autorelease();
        return l;
    }
    const std::string& getEventName() const { return eventName_; }

  private:
    friend class EventDispatcher;
    EventListenerCustom(std::string name, Handler handler)
        : EventListener(Type::Custom), eventName_(std::move(name)), handler_(std::move(handler)) {}
    std::string eventName_;
    Handler handler_;
};

}  // namespace eng
