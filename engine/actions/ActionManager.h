// The one action manager. Runs every action once per stage step, in the order they
// were started, while their target node is running. It retains each action and its
// target until the action ends or is stopped; stopping during a step is safe.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

class ActionManager {
public:
    static ActionManager& instance();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* actionByTag(int tag, const Node* target) const;
    int numberOfActions(const Node* target) const;
    // Actions started since the program began (tests tell a step that began something).
    long long startedCount() const { return started_; }
    int totalActions() const;
    void step();
    // Drops everything (tests, shutdown).
    void clear();

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool removed = false;
    };
    void compact();
    std::vector<Entry> entries_;
    std::vector<Entry> dead_;  // reused by compact()
    long long started_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
