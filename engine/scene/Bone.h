// A bone of a scene-file skeleton: a plain node that moves, turns and scales what hangs
// under it. Its children are further bones and the pictures it carries (its displays).
// Bones belong to their parent like any node; nothing else owns them.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class BoneNode : public Node {
public:
    static BoneNode* create();
    BoneNode() = default;
    const char* className() const override { return "Bone"; }

    // The nearest bone above this one, or nullptr at the top of the skeleton.
    BoneNode* parentBone() const;
    // Direct children that are bones, in drawing order.
    std::vector<BoneNode*> childBones() const;
    // Direct children that are not bones: the pictures this bone carries.
    std::vector<Node*> displays() const;
};

}  // namespace engine
