// A rigid body carried by a node: its shapes (an edge box, boxes, circles), its
// material and, for a body that moves, its velocity. The body is attached to one
// node; it takes part in the world of the physics scene that node runs in, and
// leaves that world when the node leaves the scene or dies.
//
// Positions and sizes are in design units (the scene's space), velocities in design
// units per second. A static body follows its node; a dynamic one moves its node.
// Attached bodies are held by the physics module until their node dies or they are
// detached; the node does not own its body and the body does not own its node.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;
class PhysicsWorld;

// How a body's surface behaves. Density is mass per design unit squared (relative:
// only ratios between bodies matter); restitution 0 = no bounce, 1 = full bounce.
struct PhysicsMaterial {
    float density = 1.0f;
    float restitution = 0.5f;
    float friction = 0.5f;
};

class PhysicsBody : public Ref {
public:
    // A hollow rectangle of four edges centred on the node's position; `edgeWidth`
    // is the outline's width in design units (the edges collide on the outline).
    static PhysicsBody* createEdgeBox(Size size, const PhysicsMaterial& material = {}, float edgeWidth = 1,
                                      Vec2 offset = {});
    // A solid rectangle, centred on the node's position plus `offset`.
    static PhysicsBody* createBox(Size size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {}, Vec2 offset = {});
    ~PhysicsBody() override;

    // Gives the body to `node` (replacing the body it had). The body joins a world
    // on the next physics step of the scene the node runs in.
    void attachTo(Node* node);
    // Takes the body off its node; it leaves its world on the next physics step.
    void detach();
    // The node carrying the body; nullptr when none or when it has died.
    Node* node() const;
    // The body attached to `node`, or nullptr.
    static PhysicsBody* bodyOf(const Node* node);

    // Edge boxes are static; boxes and circles are dynamic unless told otherwise.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    void setVelocity(Vec2 velocity);
    Vec2 velocity() const;
    // Which kinds of body this is, which kinds it bounces off, and which kinds it
    // reports contacts with. A pair collides when each one's collision mask has a
    // bit of the other's category; a pair is reported to contact listeners when
    // either one's contact-test mask has a bit of the other's category.
    void setCategoryBitmask(uint32_t mask) { category_ = mask; }
    void setCollisionBitmask(uint32_t mask) { collision_ = mask; }
    void setContactTestBitmask(uint32_t mask) { contactTest_ = mask; }
    uint32_t categoryBitmask() const { return category_; }
    uint32_t collisionBitmask() const { return collision_; }
    uint32_t contactTestBitmask() const { return contactTest_; }

    const PhysicsMaterial& material() const { return material_; }
    float edgeWidth() const { return edgeWidth_; }
    // The world the body is in now; nullptr before it joined or after it left.
    PhysicsWorld* world() const { return world_; }

    // What the body is made of, in the node's space (design units).
    struct Shape {
        enum class Kind { EdgeBox, Box, Circle } kind;
        Size size;      // EdgeBox and Box
        float radius;   // Circle
        Vec2 offset;
    };
    const std::vector<Shape>& shapes() const { return shapes_; }

private:
    friend class PhysicsWorld;
    PhysicsBody() = default;
    static PhysicsBody* make(Shape shape, const PhysicsMaterial& material, bool dynamic);
    // Every body attached to a node, whether or not it is in a world yet.
    static std::vector<RefPtr<PhysicsBody>>& attachedBodies();

    std::vector<Shape> shapes_;
    PhysicsMaterial material_;
    float edgeWidth_ = 0;
    bool dynamic_ = false;
    Vec2 velocity_;  // asked for before the body joined a world
    uint32_t category_ = 0xFFFFFFFF;
    uint32_t collision_ = 0xFFFFFFFF;
    uint32_t contactTest_ = 0xFFFFFFFF;
    WeakHandle<Node> node_;
    bool attached_ = false;
    PhysicsWorld* world_ = nullptr;  // not owned; set while the body is in it
    void* native_ = nullptr;         // the world's own body record while in a world
};

}  // namespace engine
