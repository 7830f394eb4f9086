// `dump`: the running scene's node tree as JSON, for tests and bug reports.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace host {

// {"scene": <title>, "root": {"name", "kind", "box": [x, y, w, h] (world, design space),
//  "position": [x, y] (its anchor point in its parent's space), "anchor", "scale" and
//  "rotation" (degrees) its own, "z",
//  "globalZ", "visible", "opacity", "picture" (sprites), "emitting" (particle systems),
//  "actions", "children": [...]}}
std::string dumpTree(engine::Node* scene);
bool writeDump(engine::Node* scene, const std::string& path);

}  // namespace host
