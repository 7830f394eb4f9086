/*
 * Builds physics bodies and ties each to at most one node through a process-wide registry. The
 * registry's references keep attached bodies alive, while the link to the node is weak. `attachTo`
 * and `detach` keep registry, flag and handle in step, and `bodyOf` searches the registry.
 * Velocity goes through the world when the body has one.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

std::vector<RefPtr<PhysicsBody>>& PhysicsBody::attachedBodies() {
    static std::vector<RefPtr<PhysicsBody>> bodies;
    return bodies;
}

PhysicsBody* PhysicsBody::make(Shape shape, const PhysicsMaterial& material, bool dynamic) {
    auto* body = new PhysicsBody();
    body->shapes_.push_back(shape);
    body->material_ = material;
    body->dynamic_ = dynamic;
    // The caller gets no reference of its own: a body that is neither attached nor retained goes
    // away with the autorelease pool.
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createEdgeBox(Size size, const PhysicsMaterial& material, float edgeWidth, Vec2 offset) {
    PhysicsBody* body = make({Shape::Kind::EdgeBox, size, 0, offset}, material, false);
    body->edgeWidth_ = edgeWidth;
    return body;
}

PhysicsBody* PhysicsBody::createBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    return make({Shape::Kind::Box, size, 0, offset}, material, true);
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    return make({Shape::Kind::Circle, Size(), radius, offset}, material, true);
}

PhysicsBody::~PhysicsBody() = default;

void PhysicsBody::attachTo(Node* node) {
    if (!node) {
        detach();
        return;
    }
    // Keeps one body per node, so that `bodyOf` has a single answer.
    if (PhysicsBody* previous = bodyOf(node); previous && previous != this) previous->detach();
    RefPtr<PhysicsBody> keep(this);  // detach() may drop the registry's reference
    // Also clears this body's old entry, so attaching twice to one node does not list it twice.
    detach();
    node_ = WeakHandle<Node>(node);
    attached_ = true;
    attachedBodies().emplace_back(this);
}

void PhysicsBody::detach() {
    if (!attached_) return;
    attached_ = false;
    node_ = WeakHandle<Node>();
    // The world, if any, still holds the body until its next step lets it go.
    auto& bodies = attachedBodies();
    // Kept last: erasing may release the final reference and destroy this body, so no member may
    // be touched afterwards.
    bodies.erase(std::remove(bodies.begin(), bodies.end(), this), bodies.end());
}

Node* PhysicsBody::node() const { return node_.get(); }

PhysicsBody* PhysicsBody::bodyOf(const Node* node) {
    // Without this, null would match an attached body whose handle reads null.
    if (!node) return nullptr;
    for (auto& body : attachedBodies()) {
        if (body->attached_ && body->node_.get() == node) return body.get();
    }
    return nullptr;
}

void PhysicsBody::setDynamic(bool dynamic) { dynamic_ = dynamic; }

void PhysicsBody::setVelocity(Vec2 velocity) {
    // Stored even when a world exists, because `velocity` falls back on it without one.
    velocity_ = velocity;
    if (world_) world_->setVelocity(*this, velocity);
}

Vec2 PhysicsBody::velocity() const { return world_ ? world_->velocity(*this) : velocity_; }

}  // namespace engine
