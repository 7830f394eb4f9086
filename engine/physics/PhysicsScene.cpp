#include "engine/physics/PhysicsScene.h"

#include "engine/base/StepRate.h"

namespace engine {

PhysicsScene* PhysicsScene::create() { return createNode<PhysicsScene>(); }

PhysicsScene::PhysicsScene() = default;
PhysicsScene::~PhysicsScene() = default;

bool PhysicsScene::init() {
    if (!Scene::init()) return false;
    world_ = std::make_unique<PhysicsWorld>(this);
    return true;
}

void PhysicsScene::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
}

void PhysicsScene::update(float dt) {
    // A contact handler may replace this scene; it lives until the step is over.
    RefPtr<PhysicsScene> keep(this);
    (void)dt;  // the world always moves by the stage's fixed step
    world_->step(kStepSeconds);
}

}  // namespace engine
