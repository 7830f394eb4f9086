// Contacts between two bodies of a physics world and the listener that hears them.
// A contact begins when two shapes start to touch, is pre-solved and post-solved on
// every physics step while they touch, and separates when they part.
//
// The contact and solve objects live only for the handler call; keep no pointer to
// them. Listeners are registered with the EventDispatcher like any other (scene-graph
// or fixed priority) and hear the contacts of the running scene's world.
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

class Node;
class PhysicsBody;

class PhysicsContact {
public:
    PhysicsBody* bodyA() const { return bodyA_; }
    PhysicsBody* bodyB() const { return bodyB_; }
    // The nodes carrying the two bodies (nullptr when a node has died).
    Node* nodeA() const;
    Node* nodeB() const;
    // Unit normal from A to B, and up to two touching points, in design space.
    Vec2 normal() const { return normal_; }
    int pointCount() const { return pointCount_; }
    Vec2 point(int index) const { return points_[index]; }

private:
    friend class PhysicsWorld;
    PhysicsBody* bodyA_ = nullptr;  // not owned
    PhysicsBody* bodyB_ = nullptr;  // not owned
    Vec2 normal_;
    Vec2 points_[2];
    int pointCount_ = 0;
};

// Handed to pre-solve: the mix of the two materials for this step, which the handler
// may change for this step.
class PhysicsContactPreSolve {
public:
    float restitution() const { return restitution_; }
    float friction() const { return friction_; }
    void setRestitution(float restitution) { restitution_ = restitution; }
    void setFriction(float friction) { friction_ = friction; }

private:
    friend class PhysicsWorld;
    float restitution_ = 0;
    float friction_ = 0;
};

// Handed to post-solve: how hard the step pushed the bodies apart, summed over the
// touching points (the world's own units: compare impulses with each other only).
struct PhysicsContactPostSolve {
    float normalImpulse = 0;
    float tangentImpulse = 0;
};

class PhysicsContactListener : public EventListener {
public:
    static PhysicsContactListener* create();
    PhysicsContactListener() : EventListener(Kind::Contact) {}

    // Return false to ignore the contact until the bodies separate: they pass
    // through each other and pre-solve / post-solve are not called for it. Every
    // listener hears the begin; one false is enough. An unset handler counts as true.
    std::function<bool(PhysicsContact&)> onContactBegin;
    // Return false to ignore the contact for this step only.
    std::function<bool(PhysicsContact&, PhysicsContactPreSolve&)> onContactPreSolve;
    std::function<void(PhysicsContact&, const PhysicsContactPostSolve&)> onContactPostSolve;
    // Heard for every contact whose begin was heard, also an ignored one.
    std::function<void(PhysicsContact&)> onContactSeparate;
};

}  // namespace engine
