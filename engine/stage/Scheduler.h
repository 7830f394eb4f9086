// Per-node timers and updates, counted in stage steps. A timer advances only while
// its node runs; it retains the node until it fires for the last time or is removed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Scheduler {
public:
    static Scheduler& instance();

    // Calls `callback(dt)` first after `delay` seconds, then every `interval` seconds
    // (at least every step), `repeat` more times (-1: forever; 0: once). A timer of
    // the same node and key is replaced.
    void schedule(Node* target, std::string_view key, float interval, int repeat, float delay,
                  std::function<void(float)> callback);
    void unschedule(const Node* target, std::string_view key);
    void unscheduleAll(const Node* target);
    bool isScheduled(const Node* target, std::string_view key) const;
    void step();
    void clear();

private:
    struct Timer {
        RefPtr<Node> target;
        std::string key;
        int intervalSteps;
        int remainingRepeats;  // -1 forever
        int countdown;         // steps until the next call
        std::function<void(float)> callback;
        bool removed = false;
    };
    void compact();
    std::vector<Timer> timers_;
    std::vector<Timer> dead_;  // reused by compact()
    bool stepping_ = false;
};

}  // namespace engine
