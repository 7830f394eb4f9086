/*
 * Keeps one list of running actions, each paired with its target, and advances them through
 * step(). Stopping an action marks its entry as removed and calls the action's stop() at once,
 * while the entry itself is left for compact() to drop. Lookups and counts therefore skip marked
 * entries, and a removal made from inside a running action does not shift the indices step() is
 * using.
 */
#include "engine/actions/ActionManager.h"
#include "engine/base/Compaction.h"

#include <algorithm>

namespace engine {

ActionManager& ActionManager::instance() {
    static ActionManager manager;
    return manager;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    // Listed before it starts, so the entry already holds its references when startWithTarget()
    // runs.
    addEntry(entries_, dead_, Entry{RefPtr<Action>(action), RefPtr<Node>(target), false});
    ++started_;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : entries_) {
        if (entry.action.get() == action && !entry.removed) {
            entry.removed = true;
            action->stop();
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target.get() == target && !entry.removed) {
            entry.removed = true;
            entry.action->stop();
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target.get() == target && !entry.removed && entry.action->tag() == tag) {
            entry.removed = true;
            entry.action->stop();
            // Ends at the first match in list order; another action with the same tag on this
            // target keeps running.
            break;
        }
    }
    compact();
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_)
        if (entry.target.get() == target && !entry.removed && entry.action->tag() == tag) return entry.action.get();
    return nullptr;
}

int ActionManager::numberOfActions(const Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& entry) {
        return entry.target.get() == target && !entry.removed;
    }));
}

int ActionManager::totalActions() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& entry) { return !entry.removed; }));
}

void ActionManager::step() {
    stepping_ = true;
    // Actions started during this step wait for the next one.
    size_t count = entries_.size();
    // With three entries, an action started by the first lands at index 3, past the count.
    for (size_t i = 0; i < count; ++i) {
        // A target that is not running leaves its action where it was, to continue later.
        if (entries_[i].removed || !entries_[i].target->isRunning()) continue;
        RefPtr<Action> action = entries_[i].action;  // entries_ may grow while it runs
        action->step();
        // The action may have been stopped during its own step; the second look at the flag avoids
        // calling stop() twice.
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    stepping_ = false;
    compact();
}

void ActionManager::compact() {
    if (stepping_) return;
    compactRemoved(entries_, dead_);
}

void ActionManager::clear() {
    // Swapped out first, so the list is already empty while the actions are stopped and released.
    std::vector<Entry> dead;
    dead.swap(entries_);
    for (Entry& entry : dead) entry.action->stop();
}

}  // namespace engine
