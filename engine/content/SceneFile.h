// The scene-file loader: a "*.csb" file (our JSON format, engine/content/README.md)
// becomes a fresh node tree, and any number of fresh timelines over the file's key
// frames. Each file is parsed once and kept (re-read when it changes on disk); every
// `createNode` builds new nodes, which the caller adds to its tree (the tree then owns
// them). Timelines share the parsed key frames, each with its own play head.
//
// Bad input never stops the game: a missing or unreadable file is reported once as
// `missing` and yields an empty node; a problem inside a file (an unknown node kind, a
// field of the wrong type, a track for a node the tree does not hold, ...) is one log
// line naming the file and the problem, and the rest of the file loads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Timeline.h"
#include "engine/scene/Node.h"

namespace engine {

class SceneFile {
public:
    // The node tree of `file`, autoreleased. Never nullptr.
    static Node* createNode(std::string_view file);
    // A new timeline of `file`, autoreleased, not yet run on any node: run it on the
    // tree's root (`root->runAction(timeline)`), then play its animations by name.
    // Never nullptr; a file that is missing or has no timeline gives an empty one.
    static Timeline* createTimeline(std::string_view file);
    // What reading the file found wrong, one entry per logged problem: empty for a
    // clean file, {"missing"} when there is no such file, {"broken: <why>"} when it is
    // not a scene file at all (asset checks; a missing file is reported as for createNode).
    static std::vector<std::string> problems(std::string_view file);
    // Forgets every parsed file (tests).
    static void clearCache();
};

}  // namespace engine
