// A Scene is the root of what the stage shows: a node spanning the design area. A
// Layer is a plain full-screen node the game derives its scenes' content from.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    const char* className() const override { return "Scene"; }
    bool init() override;
    // Name used in the trace: the class name of the first child (the game's layer),
    // else the scene's own name, else "Scene".
    std::string title() const;
};

class Layer : public Node {
public:
    static Layer* create();
    const char* className() const override { return "Layer"; }
    bool init() override;
};

// A new scene of class S (a Scene or one derived from it) holding a new layer made by
// T::create(); a layer that fails to build leaves the scene empty. Autoreleased, like
// what the factories make.
template <class T, class S = Scene>
S* sceneHolding() {
    S* scene = S::create();
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}

}  // namespace engine
