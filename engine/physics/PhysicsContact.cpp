/*
 * Reads a contact's nodes through its bodies at the moment of asking, and makes listeners that are
 * autoreleased.
 */
#include "engine/physics/PhysicsContact.h"

#include "engine/physics/PhysicsBody.h"

namespace engine {

Node* PhysicsContact::nodeA() const { return bodyA_ ? bodyA_->node() : nullptr; }
Node* PhysicsContact::nodeB() const { return bodyB_ ? bodyB_->node() : nullptr; }

PhysicsContactListener* PhysicsContactListener::create() { return makeAutoreleased<PhysicsContactListener>(); }

}  // namespace engine
