#pragma once

// Delivers touches and custom events to listeners in priority order: fixed priorities below
// zero (ascending), then scene-graph listeners front-most node first (the reverse of drawing
// order in the running scene, or in the scene a running transition shows), then fixed
// priorities above zero (ascending). Equal priorities keep registration order. Listeners
// added during a dispatch, also ones removed and added again, first hear the next event;
// removed ones fall silent at once.
// Once warmed up, a dispatch allocates nothing: its lists are lent from pools kept here.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/ScratchVectors.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputQueue.h"

namespace eng {

class Node;

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that place belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A fixed-priority (1) listener for the named custom event.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Handler handler);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    std::size_t getListenerCount() const;

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // Turns platform touches into Touch objects (tracking each id from began to ended) and
    // dispatches them.
    void dispatchTouchInput(const TouchInput& input);

    // Off: nothing is dispatched.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Off: touches are dropped. Switching off cancels the fingers that are down, so claimants
    // are not left waiting for an end.
    void setTouchDispatchEnabled(bool enabled);
    bool isTouchDispatchEnabled() const { return touchEnabled_; }
    std::size_t getActiveTouchCount() const { return activeTouches_.size(); }

  private:
    // A listener in its place for one dispatch: the rank is the fixed priority's group and
    // value, or the scene graph's group and the node's drawing order, front-most first.
    struct RankedListener {
        RefPtr<EventListener> listener;
        int group = 0;
        long long rank = 0;
    };
    // A scene-graph listener's node and its drawing order (-1: not in the running scene).
    using NodeOrder = std::pair<const Node*, int>;

    void addListener(EventListener* listener);
    // The listeners of the type that can hear now, in the order they hear.
    void sortListeners(EventListener::Type type, std::vector<RankedListener>& out);
    // Listeners registered from registeredBefore on joined during the dispatch.
    bool canHear(const EventListener* listener, std::uint64_t registeredBefore) const;
    void dispatchTouchEvent(EventTouch& event);
    void endDispatch();

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<RefPtr<EventListener>> pendingAdds_;
    std::map<int, RefPtr<Touch>> activeTouches_;
    ScratchVectors<RankedListener> rankedLists_;
    ScratchVectors<NodeOrder> nodeOrders_;
    ScratchVectors<RefPtr<EventListener>> listenerLists_;
    ScratchVectors<RefPtr<Touch>> touchRefs_;
    ScratchVectors<Touch*> touchLists_;
    std::uint64_t nextOrder_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
    bool touchEnabled_ = true;
};

}  // namespace eng
