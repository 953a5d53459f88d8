#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Node.h"

namespace eng {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() {
    removeAllActions();
}

namespace {
// Empties the slot into `dropped`, which the caller releases last: a dying action may release
// a node whose destructor calls back into the manager.
void drop(RefPtr<Action>& slot, std::vector<RefPtr<Action>>& dropped) {
    if (slot) {
        slot->abandon();
        dropped.push_back(std::move(slot));
    }
}
}  // namespace

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    assert(action && target);
    if (!action || !target)
        return;
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        byTarget_[target] = entry;
    }
    action->addedTick_ = tick_;
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    std::vector<RefPtr<Action>> dropped;
    if (!action)
        return;
    for (auto& entry : entries_)
        for (auto& a : entry->actions)
            if (a.get() == action) {
                drop(a, dropped);
                if (!updating_)
                    compact();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    std::vector<RefPtr<Action>> dropped;
    if (Entry* entry = find(target)) {
        for (auto& a : entry->actions)
            if (a && a->getTag() == tag) {
                drop(a, dropped);
                break;
            }
        if (!updating_)
            compact();
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    std::vector<RefPtr<Action>> dropped;
    if (Entry* entry = find(target)) {
        for (auto& a : entry->actions)
            if (a && a->getTag() == tag)
                drop(a, dropped);
        if (!updating_)
            compact();
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    std::vector<RefPtr<Action>> dropped;
    if (Entry* entry = find(target)) {
        for (auto& a : entry->actions) drop(a, dropped);
        if (!updating_)
            compact();
    }
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> dropped;
    for (auto& entry : entries_)
        for (auto& a : entry->actions) drop(a, dropped);
    if (!updating_)
        compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* entry = find(target))
        for (const auto& a : entry->actions)
            if (a && a->getTag() == tag)
                return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [](const RefPtr<Action>& a) { return a.get() != nullptr; }));
}

std::size_t ActionManager::getNumberOfTargets() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
            return std::any_of(e->actions.begin(), e->actions.end(),
                               [](const RefPtr<Action>& a) { return a.get() != nullptr; });
        }));
}

void ActionManager::compact() {
    // Released only after the bookkeeping is consistent: dropping the last reference to a
    // target runs its destructor, which calls back into this manager.
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& entry : entries_) {
        std::erase_if(entry->actions, [](const RefPtr<Action>& a) { return !a; });
        if (entry->actions.empty()) {
            byTarget_.erase(entry->target.get());
            dead.push_back(std::move(entry));
        }
    }
    std::erase_if(entries_, [](const auto& e) { return !e; });
    dead.clear();
}

void ActionManager::update(float dt) {
    ++tick_;
    const bool outerUpdate = !updating_;
    updating_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* entry = entries_[i].get();
        RefPtr<Node> target = entry->target;
        for (std::size_t j = 0; j < entry->actions.size(); ++j) {
            if (target->isPaused())
                break;
            RefPtr<Action> action = entry->actions[j];
            if (!action || action->addedTick_ == tick_)
                continue;
            action->step(dt);
            if (action->isDone() && entry->actions[j] == action) {
                entry->actions[j].reset();
                action->stop();
            }
        }
    }
    if (outerUpdate) {
        updating_ = false;
        compact();
    }
}

}  // namespace eng
