/*
 * Sizes scenes and layers to the design area at init, and picks the label that names a scene in
 * the stage's trace.
 */
#include "engine/scene/Scene.h"

#include "engine/platform/WindowMetrics.h"

namespace engine {

Scene* Scene::create() { return createNode<Scene>(); }

bool Scene::init() {
    setContentSize(WindowMetrics::designSize());
    return true;
}

std::string Scene::title() const {
    for (Node* child : children()) {
        std::string name = child->className();
        // Plain containers do not tell scenes apart, so the search goes past them.
        if (name != "Node" && name != "Layer") return name;
    }
    if (!name().empty()) return name();
    return className();
}

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
    setContentSize(WindowMetrics::designSize());
    return true;
}

}  // namespace engine
