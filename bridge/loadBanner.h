// The first link of the class chain every scene and popup of the game derives from:
// a layer that will make room for the advertising banner (shrinking the scene to the
// banner height the Java side reports). The banner work comes with the ads; for now
// the class is a plain layer that holds its place in the chain.
#pragma once

#include "engine/scene/Scene.h"

class loadBanner : public engine::Layer {
public:
    const char* className() const override { return "loadBanner"; }
};
