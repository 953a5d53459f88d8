/*
 * Keeps the registered listeners and walks them for each event. Platform input enters through
 * dispatchTouchInput, which maps finger ids to Touch objects and passes them to
 * dispatchTouchEvent; custom events are handled in dispatchEvent itself. Both routes raise
 * dispatching_, build a ranked copy of the matching listeners with sortListeners, ask canHear
 * before a call and finish in endDispatch. While dispatching_ is above zero, listeners_ neither
 * grows nor shrinks: removals only clear a flag and new listeners wait in pendingAdds_.
 * endDispatch settles both once the outermost dispatch is over, so handlers may add, remove and
 * dispatch freely.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace eng {

namespace {

// Numbers in drawing order every node under root (children with negative z, the node, the
// rest) that is listed in `orders` (sorted by node); a node reached twice keeps the later
// number. A transition draws the scene it shows first: fingers held in the outgoing scene must
// still reach their claimants when the fade cancels them.
void numberInDrawOrder(const Node* node, std::vector<std::pair<const Node*, int>>& orders,
                       int& next) {
    if (const auto* transition = dynamic_cast<const TransitionScene*>(node))
        if (const Scene* shown = transition->getShownScene())
            numberInDrawOrder(shown, orders, next);
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Counts on the children being in ascending local z, as the scan stops at the first one that
    // is not negative. With children at z -1, 0 and 2, the first gets 0, the node itself 1 and the
    // others 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], orders, next);
    // Only nodes that own a listener are in the list, so a miss is normal here.
    auto it = std::lower_bound(orders.begin(), orders.end(), node,
                               [](const auto& entry, const Node* n) { return entry.first < n; });
    if (it != orders.end() && it->first == node)
        it->second = next;
    // The number advances for unlisted nodes too. Gaps do no harm, since the numbers are only
    // compared with each other.
    ++next;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], orders, next);
}

// Walks up the parent chain. A node counts as its own descendant, and a null node as nobody's.
bool isDescendantOf(const Node* node, const Node* ancestor) {
    for (const Node* p = node; p; p = p->getParent())
        if (p == ancestor)
            return true;
    return false;
}

}  // namespace

// Compares by identity, not by finger id, so a new finger under a reused id is not taken for the
// old one. Each claim holds a reference, so the address cannot pass to another Touch meanwhile.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::any_of(claimed_.begin(), claimed_.end(),
                       [&](const RefPtr<Touch>& t) { return t.get() == touch; });
}

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addListener(EventListener* listener) {
    assert(listener && !listener->registered_ && "a listener can be registered once");
    if (!listener || listener->registered_)
        return;
    listener->registered_ = true;
    // Numbers only grow and are not reused. The same number breaks priority ties and tells canHear
    // who joined after an event began.
    listener->order_ = nextOrder_++;
    // One removed during this dispatch is still listed until it ends; listing it again would
    // make it hear every event twice.
    auto listed = [&](const std::vector<RefPtr<EventListener>>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& l) { return l.get() == listener; });
    };
    // The old entry serves again: registered_ is set once more, so endDispatch keeps it, while the
    // new number silences it for the event under way.
    if (dispatching_ > 0 && (listed(listeners_) || listed(pendingAdds_)))
        return;
    // sortListeners reads listeners_ only, so a listener waiting here also misses events that
    // handlers dispatch from within the current one.
    if (dispatching_ > 0)
        pendingAdds_.emplace_back(listener);
    else
        listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(node && "scene-graph listeners need a node");
    if (!listener || !node)
        return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(priority != 0 && "fixed priority 0 is the scene graph's");
    if (!listener)
        return;
    listener->node_ = nullptr;
    // Where asserts are compiled out, 0 becomes 1 and so lands in the group heard after the scene
    // graph.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    addListener(listener);
}

// The listener is created autoreleased, so it is the dispatcher's reference that keeps the
// returned pointer good, for as long as the listener stays registered.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             EventListenerCustom::Handler handler) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(handler));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_)
        return;
    // This flag alone silences the listener at once, because canHear checks it before a call, even
    // for ranked copies already made.
    listener->registered_ = false;
    // Claims go with the registration: the listener gets no end for fingers it held, and starts
    // without old claims if it is added again.
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    // During a dispatch the entry stays listed, flagged as removed, until endDispatch takes it
    // out.
    if (dispatching_ == 0) {
        // Without this reference the erase could destroy the listener while the vector is half
        // shifted, and a handler's captured objects might call back into the dispatcher as they
        // die.
        RefPtr<EventListener> keep(listener);
        std::erase_if(listeners_, [&](const auto& l) { return l.get() == listener; });
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node)
        return;
    // Collected first and removed afterwards, since removeEventListener erases from the very list
    // being walked.
    std::vector<EventListener*> doomed;
    for (auto* list : {&listeners_, &pendingAdds_})
        for (auto& l : *list)
            if (l->registered_ && l->node_ &&
                (l->node_ == node || (recursive && isDescendantOf(l->node_, node))))
                doomed.push_back(l.get());
    // Dropping one listener may destroy objects that remove others in doomed. These references
    // keep the remaining pointers valid, and removeEventListener ignores those already
    // unregistered.
    std::vector<RefPtr<EventListener>> keep(doomed.begin(), doomed.end());
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> doomed;
    // pendingAdds_ is searched as well, so a listener added earlier in the same dispatch can be
    // removed before it has heard anything.
    for (auto* list : {&listeners_, &pendingAdds_})
        for (auto& l : *list)
            if (l->registered_ && l->type_ == EventListener::Type::Custom &&
                static_cast<EventListenerCustom*>(l.get())->eventName_ == eventName)
                doomed.push_back(l);
    for (auto& l : doomed) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    // A copy, because each removal outside a dispatch erases from listeners_.
    std::vector<RefPtr<EventListener>> all = listeners_;
    all.insert(all.end(), pendingAdds_.begin(), pendingAdds_.end());
    for (auto& l : all) removeEventListener(l.get());
    if (dispatching_ == 0)
        pendingAdds_.clear();
    // Fingers still down are forgotten without a cancel. Their later moves and ends find no entry
    // in dispatchTouchInput and are dropped.
    activeTouches_.clear();
}

// Counts flags rather than entries, as a listener removed during a dispatch is still listed.
std::size_t EventDispatcher::getListenerCount() const {
    std::size_t n = 0;
    for (const auto* list : {&listeners_, &pendingAdds_})
        for (const auto& l : *list)
            if (l->registered_)
                ++n;
    return n;
}

// Asked again right before a call, because an earlier handler may have removed or disabled the
// listener or paused its node. If the event began with nextOrder_ at 8, numbers 1 to 7 may hear it
// and 8 may not.
bool EventDispatcher::canHear(const EventListener* listener, std::uint64_t registeredBefore) const {
    // One registered again during this dispatch is still listed from before, under a new
    // registration number.
    if (!listener->registered_ || !listener->enabled_ || listener->order_ >= registeredBefore)
        return false;
    // Read only after the registered_ test: the node is not owned, and once a listener is
    // unregistered its pointer may be stale.
    const Node* node = listener->node_;
    return !node || (node->isRunning() && !node->isPaused());
}

void EventDispatcher::sortListeners(EventListener::Type type, std::vector<RankedListener>& out) {
    out.clear();
    auto orders = nodeOrders_.lease();
    for (const auto& l : listeners_)
        if (l->type_ == type && l->registered_) {
            // The entry holds its own reference, so a listener that is removed, even by its own
            // handler, lives until the ranked list is given back.
            out.push_back({l, 0, 0});
            if (l->node_)
                orders->emplace_back(l->node_, -1);
        }
    // Without scene-graph listeners the walk over the whole scene is skipped.
    if (!orders->empty()) {
        // Sorted by node for the binary searches. Duplicates must go while every number is still
        // -1, since unique compares whole pairs; a node with three listeners is left with one
        // entry.
        std::sort(orders->begin(), orders->end());
        orders->erase(std::unique(orders->begin(), orders->end()), orders->end());
        int next = 0;
        // With no running scene all numbers stay -1, and every scene-graph listener is dropped
        // below.
        if (Scene* scene = Director::getInstance().getRunningScene())
            numberInDrawOrder(scene, *orders, next);
    }
    auto orderOf = [&](const Node* node) {
        auto it =
            std::lower_bound(orders->begin(), orders->end(), node,
                             [](const NodeOrder& entry, const Node* n) { return entry.first < n; });
        // The search cannot miss, as each node asked for was put into the list above.
        return it->second;
    };
    // Rank: negative fixed, scene graph (front-most first), positive fixed.
    for (RankedListener& ranked : out) {
        const EventListener* l = ranked.listener.get();
        if (l->node_) {
            const int order = orderOf(l->node_);
            // Nodes outside the running scene cannot hear.
            ranked.group = order < 0 ? -1 : 1;
            // Negated so that an ascending sort puts later-drawn nodes first: orders 3 and 7
            // become ranks -3 and -7, and the node drawn seventh hears before the other.
            ranked.rank = -static_cast<long long>(order);
        } else {
            ranked.group = l->fixedPriority_ < 0 ? 0 : 2;
            ranked.rank = l->fixedPriority_;
        }
    }
    std::erase_if(out, [](const RankedListener& r) { return r.group < 0; });
    // Registration numbers are unique, so this order is total: no stable sort (and its
    // buffer) is needed to keep equal ranks in registration order.
    std::sort(out.begin(), out.end(), [](const RankedListener& a, const RankedListener& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.listener->order_ < b.listener->order_;
    });
}

// Nested dispatches only lower the count; the outermost one does the clean-up.
void EventDispatcher::endDispatch() {
    if (--dispatching_ > 0)
        return;
    // Removed listeners die only once the lists are whole again: their handlers may own nodes
    // whose destructors remove more listeners.
    auto dead = listenerLists_.lease();
    // Moving the reference out leaves an empty entry, which the erase below looks for.
    for (auto& l : listeners_)
        if (!l->registered_)
            dead->push_back(std::move(l));
    if (!dead->empty())
        std::erase_if(listeners_, [](const auto& l) { return !l; });
    // Listeners added and removed again within the same dispatch go straight to the dead.
    for (auto& l : pendingAdds_) (l->registered_ ? listeners_ : *dead).push_back(std::move(l));
    pendingAdds_.clear();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event)
        return;
    if (event->getType() == Event::Type::Touch) {
        if (touchEnabled_)
            dispatchTouchEvent(*static_cast<EventTouch*>(event));
        return;
    }
    auto* custom = static_cast<EventCustom*>(event);
    // Taken before any handler runs, so that whatever handlers register gets this number or a
    // higher one.
    const std::uint64_t registeredBefore = nextOrder_;
    ++dispatching_;
    // Leased per dispatch, so an event sent from inside a handler does not overwrite the list
    // being walked here.
    auto ranked = rankedLists_.lease();
    sortListeners(EventListener::Type::Custom, *ranked);
    for (const RankedListener& r : *ranked) {
        auto* listener = static_cast<EventListenerCustom*>(r.listener.get());
        if (listener->eventName_ != custom->getEventName() || !canHear(listener, registeredBefore))
            continue;
        custom->setCurrentTarget(listener->node_);
        if (listener->handler_)
            listener->handler_(custom);
        if (custom->isStopped())
            break;
    }
    endDispatch();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchInput(const TouchInput& input) {
    if (!enabled_ || !touchEnabled_)
        return;
    if (input.phase == TouchPhase::Began) {
        // A finger that goes down under an id still down means its end was lost: cancel the
        // stale one first so that whoever claimed it lets go.
        TouchInput stale{TouchPhase::Cancelled, {}};
        // For a finger that goes down as id 3 while 3 is still tracked, a cancel at its last known
        // location is sent first. The nested call has phase Cancelled, so it goes no deeper, and
        // it erases the old entry before the new Touch is stored.
        for (const RawTouch& raw : input.touches)
            if (auto it = activeTouches_.find(raw.id); it != activeTouches_.end())
                stale.touches.push_back({raw.id, it->second->getLocation()});
        if (!stale.touches.empty())
            dispatchTouchInput(stale);
    }
    auto touches = touchRefs_.lease();
    for (const RawTouch& raw : input.touches) {
        auto it = activeTouches_.find(raw.id);
        if (input.phase == TouchPhase::Began) {
            RefPtr<Touch> touch(new Touch(raw.id, raw.position));
            touch->release();  // the RefPtr holds the only reference
            activeTouches_[raw.id] = touch;
            touches->push_back(touch);
        } else if (it != activeTouches_.end()) {
            // A Moved report counts even without a change of place, making the delta zero. An end
            // at the same place does not: after a move from x 10 to 14, lifting at 14 still shows
            // a delta of 4.
            if (input.phase == TouchPhase::Moved || it->second->getLocation() != raw.position)
                it->second->moveTo(raw.position);
            touches->push_back(it->second);
        }
    }
    // Moves and ends of untracked ids leave nothing to send.
    if (touches->empty())
        return;
    // Indexed by the phase's value, so the entries must stay in the order of TouchPhase.
    static constexpr EventTouch::EventCode kCodes[] = {
        EventTouch::EventCode::Began, EventTouch::EventCode::Moved, EventTouch::EventCode::Ended,
        EventTouch::EventCode::Cancelled};
    auto raw = touchLists_.lease();
    // The event carries plain pointers; touches holds the references that keep them alive while
    // handlers run.
    for (auto& t : *touches) raw->push_back(t.get());
    EventTouch event(kCodes[static_cast<int>(input.phase)], *raw);
    dispatchTouchEvent(event);
    if (input.phase == TouchPhase::Ended || input.phase == TouchPhase::Cancelled)
        for (auto& t : *touches) {
            // Looked up afresh and compared by identity, as a handler may have cleared the map or
            // begun a new touch under the same id, which must stay tracked.
            auto it = activeTouches_.find(t->getId());
            if (it != activeTouches_.end() && it->second == t)
                activeTouches_.erase(it);
        }
}

void EventDispatcher::setTouchDispatchEnabled(bool enabled) {
    if (touchEnabled_ && !enabled && !activeTouches_.empty()) {
        TouchInput cancel{TouchPhase::Cancelled, {}};
        for (auto& [id, touch] : activeTouches_)
            cancel.touches.push_back({id, touch->getLocation()});
        // Must run before the flag is cleared, since dispatchTouchInput returns at once when
        // touches are off. The list is a copy because the dispatch erases from activeTouches_.
        dispatchTouchInput(cancel);
    }
    touchEnabled_ = enabled;
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    using Code = EventTouch::EventCode;
    const Code code = event.getEventCode();
    const std::uint64_t registeredBefore = nextOrder_;
    ++dispatching_;
    auto unswallowed = touchLists_.lease();
    auto oneByOne = rankedLists_.lease();
    sortListeners(EventListener::Type::TouchOneByOne, *oneByOne);
    for (Touch* touch : event.getTouches()) {
        // Keeps the touch alive even if a handler causes other references to it to be dropped.
        RefPtr<Touch> keepTouch(touch);
        bool swallowed = false;
        for (const RankedListener& r : *oneByOne) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(r.listener.get());
            if (!canHear(listener, registeredBefore))
                continue;
            event.setCurrentTarget(listener->node_);
            if (code == Code::Began) {
                // One that left in its own callback owns nothing, so it cannot swallow.
                if (listener->onTouchBegan && listener->onTouchBegan(touch, &event) &&
                    listener->registered_) {
                    listener->claimed_.emplace_back(touch);
                    swallowed = listener->swallowTouches_;
                }
            } else if (listener->hasClaimed(touch)) {
                if (code == Code::Moved) {
                    if (listener->onTouchMoved)
                        listener->onTouchMoved(touch, &event);
                } else {
                    // The claim is given up before the handler runs, so hasClaimed is already
                    // false inside it.
                    std::erase_if(listener->claimed_, [&](const auto& t) { return t == touch; });
                    auto& handler =
                        code == Code::Ended ? listener->onTouchEnded : listener->onTouchCancelled;
                    if (handler)
                        handler(touch, &event);
                }
                // Read after the handler, so a change it makes to swallowing counts for this very
                // touch.
                swallowed = listener->swallowTouches_;
            }
            if (swallowed || event.isStopped())
                break;
        }
        // A touch claimed without swallowing is passed on too, so all-at-once listeners may get it
        // as well.
        if (!swallowed)
            unswallowed->push_back(touch);
        if (event.isStopped())
            break;
    }
    if (!unswallowed->empty() && !event.isStopped()) {
        auto allAtOnce = rankedLists_.lease();
        // Sorted only now, after the one-by-one handlers, so listeners they removed are left out.
        // The registration limit is still the one from the start of the event.
        sortListeners(EventListener::Type::TouchAllAtOnce, *allAtOnce);
        for (const RankedListener& r : *allAtOnce) {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(r.listener.get());
            if (!canHear(listener, registeredBefore))
                continue;
            event.setCurrentTarget(listener->node_);
            const EventListenerTouchAllAtOnce::Handler* handler = nullptr;
            switch (code) {
                case Code::Began:
                    handler = &listener->onTouchesBegan;
                    break;
                case Code::Moved:
                    handler = &listener->onTouchesMoved;
                    break;
                case Code::Ended:
                    handler = &listener->onTouchesEnded;
                    break;
                case Code::Cancelled:
                    handler = &listener->onTouchesCancelled;
                    break;
            }
            if (*handler)
                (*handler)(*unswallowed, &event);
            if (event.isStopped())
                break;
        }
    }
    endDispatch();
}

}  // namespace eng
