/*
 * Routes touches, keys and acceleration to the registered listeners by priority and drawing order.
 * A finger going down, a key or an acceleration runs through visitListeners, which walks a sorted
 * snapshot made by orderedListeners; a finger's later phases go straight to the listeners that
 * claimed it, found by claimersOf. touches_ holds the fingers that are down, and a later phase of
 * any other finger can only update a held tap. While dispatching_ is above 0, removal just marks a
 * listener, and compact drops it when the outermost dispatch ends. Held taps are replayed through
 * dispatchTouch, so deliverHeldTaps has to run once the transition is over.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

namespace engine {

TouchListener* TouchListener::create() { return makeAutoreleased<TouchListener>(); }
KeyboardListener* KeyboardListener::create() { return makeAutoreleased<KeyboardListener>(); }
AccelerationListener* AccelerationListener::create(std::function<void(const Acceleration&)> handler) {
    auto* listener = makeAutoreleased<AccelerationListener>();
    listener->onAcceleration = std::move(handler);
    return listener;
}

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener that is already registered is left as it is, so it has one node or one priority
    // at a time; moving it means removing it first.
    if (!listener || !node || listener->registered_) return;
    listener->registered_ = true;
    listener->removed_ = false;
    // Written even though 0 is the default, because a listener used before may still carry its old
    // fixed priority.
    listener->fixedPriority_ = 0;
    listener->node_ = WeakHandle<Node>(node);
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_) return;
    listener->registered_ = true;
    listener->removed_ = false;
    // 0 marks a node listener throughout this class, so a fixed listener stored with 0 would be
    // dropped by compact for having no live node.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->node_ = WeakHandle<Node>();
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->removed_ = true;
    listener->registered_ = false;
    compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto& listener : listeners_) {
        // Fixed-priority listeners have an empty node handle, so they are passed over here and
        // survive the removal of any node's listeners.
        Node* owner = listener->node_.get();
        if (!owner || listener->removed_) continue;
        bool match = owner == node;
        // Climbs from the listener's node towards the root, so a listener on a grandchild matches
        // too; without `recursive` the loop body never runs and only the node itself counts.
        for (Node* up = owner->parent(); recursive && !match && up; up = up->parent()) match = up == node;
        if (match) {
            listener->removed_ = true;
            listener->registered_ = false;
        }
    }
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& listener : listeners_) {
        listener->removed_ = true;
        listener->registered_ = false;
    }
    compact();
}

size_t EventDispatcher::listenerCount() const {
    return size_t(std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->removed_; }));
}

// Erasing during a dispatch would shift listeners_ under the loops that walk it and drop marks
// that running dispatches still check. Besides removed listeners, this drops node listeners whose
// node has died; fixed ones are exempt because their handle is empty by design.
void EventDispatcher::compact() {
    if (dispatching_ > 0) return;  // done when the outermost dispatch ends
    std::erase_if(listeners_, [](const RefPtr<EventListener>& listener) {
        return listener->removed_ || (listener->fixedPriority_ == 0 && !listener->node_.alive());
    });
}

// Asked when the order is built and again right before each delivery, so disabling a listener or
// taking its node off the stage inside a handler takes effect within the same event.
// Fixed-priority listeners skip the node and scene tests.
bool EventDispatcher::listening(EventListener* listener) const {
    if (listener->removed_ || !listener->enabled_) return false;
    if (listener->fixedPriority_ != 0) return true;
    Node* node = listener->node_.get();
    if (!node || !node->isRunning()) return false;
    // Only the running scene hears; a scene being left does not.
    return node->scene() == Stage::instance().runningScene();
}

namespace {

// Numbers the nodes of a tree in drawing order (children below z 0, the node,
// the other children), as the renderer draws them before its global-order sort.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& next) {
    // Counts on children being sorted by local z, since the first loop stops at the first child at
    // 0 or above. A node with children at z -1, 0 and 2 gives the -1 child number 0, itself 1, and
    // the others 2 and 3.
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

}  // namespace

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Kind kind) {
    std::vector<EventListener*> negative, graph, positive;
    for (auto& listener : listeners_) {
        if (listener->kind() != kind || !listening(listener.get())) continue;
        int p = listener->fixedPriority_;
        (p < 0 ? negative : p > 0 ? positive : graph).push_back(listener.get());
    }
    // Lower priority first, then earlier registration: priorities -5 and -1 are heard in that
    // order, and two listeners at 3 in the order they were added.
    auto byPriority = [](EventListener* a, EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_ : a->order_ < b->order_;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // The tree is only numbered when there are at least two node listeners to compare, as the walk
    // visits every node of the running scene.
    if (graph.size() > 1) {
        std::unordered_map<const Node*, unsigned> order;
        unsigned next = 0;
        if (Scene* scene = Stage::instance().runningScene()) numberInDrawOrder(scene, order, next);
        // Global z outranks the tree position: a node at global z 1 numbered 3 is in front of one
        // at global z 0 numbered 40. Every node looked up here passed listening, so it belongs to
        // the scene that was just numbered.
        auto drawKey = [&](EventListener* l) {
            Node* node = l->node_.get();
            return std::make_pair(node->globalZOrder(), order[node]);
        };
        // Front-most first; among listeners of one node, the one added last first.
        std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
            auto ka = drawKey(a), kb = drawKey(b);
            if (ka != kb) return ka > kb;
            return a->order_ > b->order_;
        });
    }
    std::vector<EventListener*> all;
    all.reserve(negative.size() + graph.size() + positive.size());
    all.insert(all.end(), negative.begin(), negative.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), positive.begin(), positive.end());
    return all;
}

void EventDispatcher::visitListeners(EventListener::Kind kind, const std::function<bool(EventListener*)>& visit) {
    // A depth rather than a flag, because a handler may start another dispatch; the inner one must
    // not let compact run while the outer one is still going.
    ++dispatching_;
    // Retained for the dispatch: a handler may remove (and release) any listener.
    std::vector<RefPtr<EventListener>> hold;
    for (EventListener* listener : orderedListeners(kind)) hold.emplace_back(listener);
    for (auto& listener : hold) {
        // The snapshot may be stale by now, as an earlier handler can have removed or disabled
        // this listener. Listeners added meanwhile are not in the snapshot and wait for the next
        // event.
        if (!listening(listener.get())) continue;
        if (visit(listener.get())) break;
    }
    --dispatching_;
    compact();
}

bool EventDispatcher::isFingerDown(int finger) const {
    return std::any_of(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.id == finger; });
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int finger, Vec2 location, Vec2 locationInView) {
    auto found = std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.id == finger; });
    if (phase == TouchPhase::Began) {
        if (found == touches_.end()) beginTouch(finger, location, locationInView);  // else already down
        return;
    }
    if (found == touches_.end()) {
        // Never went down (or cancelled by a fade), or held for the scene fading in.
        followHeldTap(phase, finger);
        return;
    }
    // The last known location becomes the previous one: down at (10, 10), then moved to (14, 10),
    // gives previous (10, 10) and location (14, 10).
    found->previousLocation = found->location;
    found->location = location;
    found->locationInView = locationInView;
    // Copied because the erase below invalidates `found`, and handlers may change touches_ by
    // dispatching further touches.
    Touch touch = *found;
    // Forgotten before delivery, so inside an ended or cancelled handler isFingerDown already says
    // false for this finger.
    if (phase != TouchPhase::Moved) touches_.erase(found);
    deliverToClaimers(phase, touch);
}

void EventDispatcher::beginTouch(int finger, Vec2 location, Vec2 locationInView) {
    // During a transition the finger never enters touches_. It is held only if the scene asked for
    // that, fewer than kMostHeldTaps are held, and the finger has no entry yet; a second tap of
    // the same finger in one fade is therefore dropped.
    if (Stage::instance().inTransition()) {
        bool known = std::any_of(heldTaps_.begin(), heldTaps_.end(),
                                 [finger](const HeldTap& tap) { return tap.finger == finger; });
        if (holdingTaps_ && !known && heldTaps_.size() < kMostHeldTaps)
            heldTaps_.push_back({finger, location, locationInView, false});
        return;
    }
    Touch touch{finger, location, location, location, locationInView};
    // Added before the handlers run, so they see the finger as down. It stays listed even if
    // nobody claims it, until it ends or is cancelled.
    touches_.push_back(touch);
    visitListeners(EventListener::Kind::Touch, [&](EventListener* base) {
        auto* listener = static_cast<TouchListener*>(base);
        // Each handler gets its own copy, so what it writes into the touch does not reach the next
        // listener.
        Touch copy = touch;
        // A listener without a began handler can't claim, so it hears none of the later phases
        // either. Without swallowing, several listeners may claim the same finger.
        bool claimed = listener->onTouchBegan && listener->onTouchBegan(&copy);
        if (claimed) listener->claimed_[finger] = nextClaim_++;
        return claimed && listener->swallowTouches;
    });
}

void EventDispatcher::followHeldTap(TouchPhase phase, int finger) {
    for (HeldTap& tap : heldTaps_) {
        // Moves change nothing, so the tap is replayed where it went down. An entry that has
        // already lifted is a complete tap, and later phases of that finger leave it alone.
        if (tap.finger != finger || tap.lifted) continue;
        if (phase == TouchPhase::Cancelled) {
            // The erase shifts the vector being looped over, so the loop must be left at once.
            std::erase_if(heldTaps_, [finger](const HeldTap& held) { return held.finger == finger; });
            break;
        }
        if (phase == TouchPhase::Ended) tap.lifted = true;
        break;
    }
}

// Returns retained pointers, so a claimer stays alive through the delivery even if a handler lets
// go of it.
std::vector<RefPtr<EventListener>> EventDispatcher::claimersOf(int finger) {
    std::vector<RefPtr<EventListener>> claimers;
    for (auto& listener : listeners_) {
        if (listener->kind() != EventListener::Kind::Touch) continue;
        auto* touchListener = static_cast<TouchListener*>(listener.get());
        if (touchListener->claimed_.count(finger)) claimers.push_back(listener);
    }
    // Later phases reach the claimers in the order they claimed the touch.
    std::sort(claimers.begin(), claimers.end(), [finger](const auto& a, const auto& b) {
        return static_cast<TouchListener*>(a.get())->claimed_[finger] <
               static_cast<TouchListener*>(b.get())->claimed_[finger];
    });
    return claimers;
}

void EventDispatcher::deliverToClaimers(TouchPhase phase, const Touch& touch) {
    const int finger = touch.id;
    ++dispatching_;
    for (auto& base : claimersOf(finger)) {
        auto* listener = static_cast<TouchListener*>(base.get());
        // The claim ends before the checks below, so a listener that is disabled or off stage by
        // now loses it too, and a later touch with the same finger id doesn't reach it by an old
        // claim.
        if (phase != TouchPhase::Moved) listener->claimed_.erase(finger);
        // A cancel (a fade starting) reaches every claimer still alive; other phases
        // only the listeners still in the running scene.
        bool alive = !listener->removed_ && (listener->fixedPriority_ != 0 || listener->node_.alive());
        if (phase == TouchPhase::Cancelled ? !alive : !listening(listener)) continue;
        Touch copy = touch;
        if (phase == TouchPhase::Moved && listener->onTouchMoved) listener->onTouchMoved(&copy);
        if (phase == TouchPhase::Ended && listener->onTouchEnded) listener->onTouchEnded(&copy);
        if (phase == TouchPhase::Cancelled && listener->onTouchCancelled) listener->onTouchCancelled(&copy);
    }
    --dispatching_;
    compact();
}

// Forgets the fingers without sending cancelled.
void EventDispatcher::reset() {
    removeAllEventListeners();
    touches_.clear();
    holdingTaps_ = false;
    heldTaps_.clear();
}

void EventDispatcher::holdTapsDuringTheFade() { holdingTaps_ = true; }

void EventDispatcher::deliverHeldTaps() {
    // Cleared first, so that replayed taps are delivered rather than held again; the swap likewise
    // empties heldTaps_ before any handler runs.
    holdingTaps_ = false;
    std::vector<HeldTap> held;
    held.swap(heldTaps_);
    for (const HeldTap& tap : held) {
        dispatchTouch(TouchPhase::Began, tap.finger, tap.location, tap.locationInView);
        // A finger still down gets no end here; it is in touches_ now and its real later phases
        // follow the normal path.
        if (tap.lifted) dispatchTouch(TouchPhase::Ended, tap.finger, tap.location, tap.locationInView);
    }
}

void EventDispatcher::cancelAllTouches() {
    std::vector<Touch> down;
    down.swap(touches_);
    for (const Touch& touch : down) {
        // Put back one at a time because dispatchTouch only accepts a cancel for a finger it finds
        // in touches_, and it takes the finger out again before delivering.
        touches_.push_back(touch);
        dispatchTouch(TouchPhase::Cancelled, touch.id, touch.location, touch.locationInView);
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    visitListeners(EventListener::Kind::Keyboard, [&](EventListener* base) {
        auto* listener = static_cast<KeyboardListener*>(base);
        auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key);
        // Never stops the visit: every listening keyboard listener hears the key, whatever its
        // priority.
        return false;
    });
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
    visitListeners(EventListener::Kind::Acceleration, [&](EventListener* base) {
        auto* listener = static_cast<AccelerationListener*>(base);
        if (listener->onAcceleration) listener->onAcceleration(acceleration);
        return false;
    });
}

}  // namespace engine
