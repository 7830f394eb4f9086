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

}  // namespace engine
