/*
 * Sorts a bone's relatives by dynamic type on each call and caches nothing: the parent chain is
 * searched upward, and the direct children are split into bones and the rest.
 */
#include "engine/scene/Bone.h"

#include "engine/scene/Skeleton.h"

namespace engine {

BoneNode* BoneNode::create() { return createNode<BoneNode>(); }

BoneNode* BoneNode::parentBone() const {
    for (Node* node = parent(); node; node = node->parent()) {
        if (auto* bone = dynamic_cast<BoneNode*>(node)) return bone;
        // Stopping here keeps a bone of an outer skeleton from being returned.
        if (dynamic_cast<SkeletonNode*>(node)) return nullptr;
    }
    return nullptr;
}

std::vector<BoneNode*> BoneNode::childBones() const {
    std::vector<BoneNode*> bones;
    for (Node* child : children())
        if (auto* bone = dynamic_cast<BoneNode*>(child)) bones.push_back(bone);
    return bones;
}

std::vector<Node*> BoneNode::displays() const {
    std::vector<Node*> pictures;
    for (Node* child : children())
        if (!dynamic_cast<BoneNode*>(child)) pictures.push_back(child);
    return pictures;
}

}  // namespace engine
