// A skeleton from a scene file (the princess rigs): a plain node whose children are
// bones and their display pictures. Parts are found along a bone path, a lookup of
// children by name one level at a time ("centerBone" / "headBone" / "lensBone" /
// "lenz"); the last link is often a picture rather than a bone. The skeleton owns its
// bones through the node tree; pointers handed out are not owning.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/scene/Bone.h"
#include "engine/scene/Node.h"

namespace engine {

class SkeletonNode : public Node {
public:
    static SkeletonNode* create();
    SkeletonNode() = default;
    const char* className() const override { return "Skeleton"; }

    // The node at the end of the path under this skeleton, or nullptr.
    Node* nodeAtPath(std::initializer_list<std::string_view> names) const;
    // First bone of that name anywhere in the skeleton (depth first), or nullptr.
    BoneNode* findBone(std::string_view name) const;
};

// The node at the end of a bone path under `from` (any node: a skeleton, a scene
// file's root, a node holding a princess). nullptr when `from` is nullptr or any link
// of the path is missing; an empty path is `from` itself.
Node* followBonePath(Node* from, std::initializer_list<std::string_view> names);

}  // namespace engine
