/*
 * Keeps a tree of reference-counted nodes in drawing order and carries lifecycle calls, transforms
 * and opacity through it. Adding a child to a running parent enters it at once; removing it runs
 * its exit calls first, then stops its actions and timers if asked, and drops the parent's
 * reference last. World transform and displayed opacity are worked out by walking the parent
 * pointers on each call, with nothing cached. Actions and timers are held by the shared
 * ActionManager and Scheduler, registered under the node.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Scheduler.h"

namespace engine {
namespace {
// One counter for the whole program, so a larger number means a later arrival whatever the parent.
unsigned nextArrival = 0;
}  // namespace

Node* Node::create() { return createNode<Node>(); }

Node::Node() : arrival_(nextArrival++) {}

// A child retained elsewhere outlives this node, so its parent pointer must be cleared. No exit
// calls or cleanup run here.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) {
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->localZ_ = localZ;
    // A fresh number on each add puts the child above siblings of equal z, even those created
    // after it. It must be set before insertChild, which sorts by it.
    child->arrival_ = nextArrival++;
    child->parent_ = this;
    insertChild(child);
    if (running_) {
        child->onEnter();
        if (enteredTransitionDone_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZ, std::string_view name) {
    if (!child) return;
    // Named before the add, so the child's onEnter can already be found by name.
    child->setName(name);
    addChild(child, localZ);
}

void Node::insertChild(Node* child) {
    auto at = std::upper_bound(children_.begin(), children_.end(), child, [](Node* a, Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child is still linked to its parent here, so its exit calls can look up the tree.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // When cleanup is skipped, timers stay registered but do not count down until the node runs
    // again.
    if (cleanupChild) child->cleanup();
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

// This node may be destroyed on return if the parent held the last reference.
void Node::removeFromParent(bool cleanupNode) {
    if (parent_) parent_->removeChild(this, cleanupNode);
}

void Node::removeAllChildren(bool cleanupChildren) {
    while (!children_.empty()) removeChild(children_.back(), cleanupChildren);
}

Node* Node::childByName(std::string_view name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::childByPath(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // An empty part stays on the same node: "a//b" finds the same as "a/b", and an empty path
        // gives this node.
        node = part.empty() ? node : node->childByName(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

Node* Node::findDescendant(std::string_view name) {
    if (name_ == name) return this;
    for (Node* child : children_)
        if (Node* found = child->findDescendant(name)) return found;
    return nullptr;
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Gives nullptr when the topmost ancestor is not a Scene, as in a subtree not yet added to one.
Scene* Node::scene() {
    Node* node = this;
    while (node->parent_) node = node->parent_;
    return dynamic_cast<Scene*>(node);
}

void Node::setPosition(Vec2 position) { position_ = position; }
void Node::setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
void Node::setContentSize(Size size) { size_ = size; }
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        auto& siblings = parent_->children_;
        // Taken out before the insert because the binary search needs the other siblings in order.
        // The arrival number is kept: a node with arrival 5 moved to z 1 lands below a sibling
        // there with arrival 7.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_->insertChild(this);
    }
}

uint8_t Node::displayedOpacity() const {
    unsigned value = opacity_;
    // Integer division rounds down at each level: 128 under a parent of 128 gives 128 * 128 / 255
    // = 64.
    for (const Node* node = parent_; node; node = node->parent_) value = value * node->opacity_ / 255;
    return static_cast<uint8_t>(value);
}

Affine Node::nodeToParentTransform() const {
    float radians = -rotation_ * kPi / 180.0f;  // clockwise in a y-up space
    float cosine = std::cos(radians), sine = std::sin(radians);
    Vec2 anchorPoints{anchor_.x * size_.width, anchor_.y * size_.height};
    Affine t;
    t.a = cosine * scaleX_;
    t.b = sine * scaleX_;
    t.c = -sine * scaleY_;
    t.d = cosine * scaleY_;
    // Shifts the result so that the anchor lands exactly on position_. With size 100 x 50, anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), the origin goes to (100, 50) and
    // the anchor point (50, 25) to (200, 100).
    t.tx = position_.x - (t.a * anchorPoints.x + t.c * anchorPoints.y);
    t.ty = position_.y - (t.b * anchorPoints.x + t.d * anchorPoints.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // The ancestor goes on the left, so a point passes through the innermost transform first.
    for (const Node* node = parent_; node; node = node->parent_) t = node->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, size_.width, size_.height});
}

Action* Node::runAction(Action* action) {
    if (action) ActionManager::instance().addAction(action, this);
    return action;
}
void Node::stopAllActions() { ActionManager::instance().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionManager::instance().removeAction(action); }
void Node::stopActionByTag(int tag) { ActionManager::instance().removeActionByTag(tag, this); }
Action* Node::actionByTag(int tag) const { return ActionManager::instance().actionByTag(tag, this); }
int Node::numberOfRunningActions() const { return ActionManager::instance().numberOfActions(this); }

void Node::scheduleUpdate() {
    // Capturing the bare pointer works because the timer itself holds a reference to this node
    // until it is removed.
    Scheduler::instance().schedule(this, "__update", 0, -1, 0, [this](float dt) { update(dt); });
}
void Node::unscheduleUpdate() { Scheduler::instance().unschedule(this, "__update"); }

void Node::scheduleOnce(std::function<void()> callback, float delay, std::string_view key) {
    Scheduler::instance().schedule(this, key, delay, 0, delay,
                                   [callback = std::move(callback)](float) { callback(); });
}

// The interval doubles as the delay, so the first call comes after one full interval; -1 repeats
// without end.
void Node::schedule(std::function<void(float)> callback, float interval, std::string_view key) {
    Scheduler::instance().schedule(this, key, interval, -1, interval, std::move(callback));
}

void Node::unschedule(std::string_view key) { Scheduler::instance().unschedule(this, key); }
void Node::unscheduleAll() { Scheduler::instance().unscheduleAll(this); }

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    for (Node* child : children_) child->cleanup();
}

// Overrides must call this version, since running_ is private and the children are entered from
// here. The flag is set first so that a child added during the loop, which the snapshot lacks, is
// entered by addChild.
void Node::onEnter() {
    running_ = true;
    enteredTransitionDone_ = false;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        // Holds the child through its own onEnter, in which it may remove itself.
        RefPtr<Node> keep(child);
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the loop, so addChild passes this call on to late arrivals itself.
    enteredTransitionDone_ = true;
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this && !child->enteredTransitionDone_) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

// Timers are left registered and merely pause, so a node that enters again carries on where it
// stopped.
void Node::onExit() {
    running_ = false;
    enteredTransitionDone_ = false;
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        RefPtr<Node> keep(child);
        if (child->parent_ == this && child->running_) child->onExit();
    }
}


}  // namespace engine
