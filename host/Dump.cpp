/*
 * Builds the whole dump in one growing string: dumpTree writes the outer object and hands the root
 * to dumpNode, which appends a node's own fields and then calls itself for each child in list
 * order. writeDump puts the finished text in a file. The JSON punctuation is placed by hand, so
 * each piece must leave the string where the next one expects it.
 */
#include "host/Dump.h"

#include <fstream>

#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace host {

namespace {

// Appends one object with no comma or newline after it; the caller adds those. `node` must not be
// null, and the recursion goes as deep as the tree.
void dumpNode(engine::Node* node, std::string& out, int depth) {
    using engine::formatNumber;
    std::string indent(size_t(depth) * 2, ' ');
    engine::Rect box = node->worldBoundingBox();
    out += indent + "{\"name\": ";
    engine::appendJsonString(out, node->name());
    out += ", \"kind\": ";
    engine::appendJsonString(out, node->className());
    out += ", \"box\": [" + formatNumber(box.minX()) + ", " + formatNumber(box.minY()) + ", " +
           formatNumber(box.size.width) + ", " + formatNumber(box.size.height) + "]";
    // The place a level gives it: its anchor point in its parent's space.
    out += ", \"position\": [" + formatNumber(node->position().x) + ", " + formatNumber(node->position().y) + "]";
    out += ", \"anchor\": [" + formatNumber(node->anchorPoint().x) + ", " + formatNumber(node->anchorPoint().y) + "]";
    out += ", \"scale\": [" + formatNumber(node->scaleX()) + ", " + formatNumber(node->scaleY()) + "]";
    out += ", \"rotation\": " + formatNumber(node->rotation());
    out += ", \"z\": " + std::to_string(node->localZOrder());
    out += ", \"globalZ\": " + formatNumber(node->globalZOrder());
    out += std::string(", \"visible\": ") + (node->isVisible() ? "true" : "false");
    out += ", \"opacity\": " + std::to_string(node->opacity());
    // The type decides which extra keys appear, so a reader must expect "picture" and "emitting"
    // to be absent on other nodes.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        out += ", \"picture\": ";
        engine::appendJsonString(out, sprite->picturePath());
    }
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node)) {
        out += std::string(", \"emitting\": ") + (particles->isActive() ? "true" : "false");
    }
    out += ", \"actions\": " + std::to_string(node->numberOfRunningActions());
    out += ", \"children\": [";
    const auto& children = node->children();
    for (size_t i = 0; i < children.size(); ++i) {
        out += "\n";
        dumpNode(children[i], out, depth + 1);
        // JSON allows no comma after the last element: three children get two commas.
        if (i + 1 < children.size()) out += ",";
    }
    // A leaf closes on its own line as []}, while a parent closes on a new line at its own indent,
    // four spaces at depth 2.
    out += children.empty() ? "]}" : "\n" + indent + "]}";
}

}  // namespace

std::string dumpTree(engine::Node* scene) {
    std::string out = "{\"scene\": ";
    auto* asScene = dynamic_cast<engine::Scene*>(scene);
    // A node that is no Scene gives its class name instead of a title; null gives an empty string
    // here and a null root below, which is still valid JSON.
    engine::appendJsonString(out, asScene ? asScene->title() : std::string(scene ? scene->className() : ""));
    out += ",\n\"root\":\n";
    if (scene) dumpNode(scene, out, 0);
    else out += "null";
    out += "}\n";
    return out;
}

bool writeDump(engine::Node* scene, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << dumpTree(scene);
    return bool(file);
}

}  // namespace host
