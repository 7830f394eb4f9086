// The event dispatcher: touch, keypad, acceleration and physics-contact listeners.
//
// Touches are delivered one at a time. A touch listener's began handler returns
// true to claim the touch; the claimed touch's moved/ended/cancelled go only to the
// listeners that claimed it. A claiming listener that swallows stops the began from
// reaching listeners behind it.
//
// Order: fixed priorities below 0 first (lowest first), then listeners attached to
// nodes, front-most node first (reverse drawing order of the running scene), then
// fixed priorities above 0. Node listeners are heard only while their node runs in
// the running scene; no touch is delivered during a scene fade.
//
// Listeners may be added and removed at any time, also from inside a handler: a
// removed listener hears nothing more, an added one hears from the next event on.
// Listeners are retained by the dispatcher; nodes are not.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // design space, origin bottom left
    Vec2 previousLocation;  // design space
    Vec2 startLocation;     // design space, where the finger went down
    Vec2 locationInView;    // window pixels, origin top left
};

enum class KeyCode { Back, Other };

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class EventListener : public Ref {
public:
    enum class Kind { Touch, Keyboard, Acceleration, Contact };
    explicit EventListener(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    int fixedPriority_ = 0;         // 0: attached to a node
    WeakHandle<Node> node_;         // the node it belongs to, not owned
    unsigned order_ = 0;            // registration order, breaks ties
};

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    TouchListener() : EventListener(Kind::Touch) {}
    // Returns true to claim the touch.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    // When set, a claimed touch does not reach the listeners behind this one.
    bool swallowTouches = false;

private:
    friend class EventDispatcher;
    std::map<int, unsigned> claimed_;  // finger -> when it was claimed (delivery order)
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    KeyboardListener() : EventListener(Kind::Keyboard) {}
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

class AccelerationListener : public EventListener {
public:
    static AccelerationListener* create(std::function<void(const Acceleration&)> handler);
    AccelerationListener() : EventListener(Kind::Acceleration) {}
    std::function<void(const Acceleration&)> onAcceleration;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    static EventDispatcher& instance();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (0 is the scene-graph band); 0 is taken as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Every listener attached to `node` (and, when `recursive`, to its subtree).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    size_t listenerCount() const;

    // A finger event from the host. Locations in design space and window pixels.
    void dispatchTouch(TouchPhase phase, int finger, Vec2 location, Vec2 locationInView);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchAcceleration(const Acceleration& acceleration);
    // Visits enabled, live listeners of `kind` in delivery order until `visit` says stop
    // (returns true). Used by the physics contact dispatch.
    void visitListeners(EventListener::Kind kind, const std::function<bool(EventListener*)>& visit);
    // Sends cancelled to every claimed touch and forgets it (a scene fade starts).
    void cancelAllTouches();
    bool isFingerDown(int finger) const;
    // Forgets every listener and every finger (tests, shutdown).
    void reset();

    // Fingers that go down while a scene fades in are not heard, unless the entering
    // scene asks for them (its entry): the first few are held, each with where it went
    // down and whether it has lifted, and handed to the listeners as they then are when
    // the scene calls deliverHeldTaps (at the end of its entrance). A held finger still
    // down is down from then on; one lifted makes a whole tap.
    void holdTapsDuringTheFade();
    void deliverHeldTaps();

private:
    struct HeldTap {
        int finger;
        Vec2 location, locationInView;
        bool lifted;
    };
    static constexpr size_t kMostHeldTaps = 4;

    std::vector<EventListener*> orderedListeners(EventListener::Kind kind);
    // The phases of dispatchTouch: a finger going down, a later phase of a tap held
    // during a fade, a later phase reaching the listeners that claimed the finger.
    void beginTouch(int finger, Vec2 location, Vec2 locationInView);
    void followHeldTap(TouchPhase phase, int finger);
    std::vector<RefPtr<EventListener>> claimersOf(int finger);
    void deliverToClaimers(TouchPhase phase, const Touch& touch);
    void compact();
    bool listening(EventListener* listener) const;

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<Touch> touches_;  // fingers currently down
    int dispatching_ = 0;
    unsigned nextOrder_ = 0;
    unsigned nextClaim_ = 0;
    bool holdingTaps_ = false;
    std::vector<HeldTap> heldTaps_;
};

}  // namespace engine
