/*
 * Finds parts of a rig either by bone name through the whole tree, or by exact child names one
 * level at a time.
 */
#include "engine/scene/Skeleton.h"

namespace engine {

namespace {

BoneNode* findBoneUnder(const Node* node, std::string_view name) {
    for (Node* child : node->children()) {
        auto* bone = dynamic_cast<BoneNode*>(child);
        if (bone && bone->name() == name) return bone;
        // Goes below children that are not bones too, and through a child's whole subtree before
        // its next sibling.
        if (BoneNode* found = findBoneUnder(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

SkeletonNode* SkeletonNode::create() { return createNode<SkeletonNode>(); }

Node* SkeletonNode::nodeAtPath(std::initializer_list<std::string_view> names) const {
    return followBonePath(const_cast<SkeletonNode*>(this), names);
}

BoneNode* SkeletonNode::findBone(std::string_view name) const { return findBoneUnder(this, name); }

Node* followBonePath(Node* from, std::initializer_list<std::string_view> names) {
    Node* node = from;
    for (std::string_view name : names) {
        // Stops at a broken link; a missing last link leaves by the final return.
        if (!node) return nullptr;
        node = node->childByName(name);
    }
    return node;
}

}  // namespace engine
