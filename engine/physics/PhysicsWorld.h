// The physics world of one PhysicsScene: the bodies attached to nodes of that scene,
// gravity, and the step that moves them and reports their contacts. The scene owns
// its world and steps it once per stage step (1/30 s) while the scene runs; game
// code keeps a non-owning PhysicsWorld* that is valid while the scene lives.
//
// Design space throughout: positions in design units, gravity in design units per
// second squared. Rotations of the nodes' parents are not taken into account.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"

namespace engine {

class PhysicsBody;
class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Default (0, -98): things fall, though a world with only an edge box never notices.
    void setGravity(Vec2 gravity);
    Vec2 gravity() const;
    Scene* scene() const { return scene_; }

    // Takes in the bodies now attached to nodes of the scene, lets go of those whose
    // node left or died, then advances `seconds` and moves the dynamic bodies' nodes.
    void step(float seconds);
    // Bodies in the world after the last step.
    int bodyCount() const;

    // Used by PhysicsBody while it is in this world.
    void setVelocity(PhysicsBody& body, Vec2 velocity);
    Vec2 velocity(const PhysicsBody& body) const;

private:
    struct Simulation;
    Scene* scene_;  // not owned: the scene owns this world
    std::unique_ptr<Simulation> simulation_;
};

}  // namespace engine
