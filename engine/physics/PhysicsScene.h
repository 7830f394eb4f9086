// A scene with a physics world. The scene owns the world and steps it in its
// update, once per stage step while the scene runs (so it stands still while the
// game is in the background, and the outgoing scene's world keeps moving during a
// fade, as its actions do).
#pragma once

#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

class PhysicsScene : public Scene {
public:
    static PhysicsScene* create();
    PhysicsScene();
    ~PhysicsScene() override;
    const char* className() const override { return "PhysicsScene"; }
    bool init() override;

    PhysicsWorld* physicsWorld() const { return world_.get(); }

    void onEnter() override;
    void update(float dt) override;

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
