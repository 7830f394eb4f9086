// What a frame draws, in design space: textured triangles grouped into commands,
// one command per node. The renderer sorts commands by global drawing order (stable,
// so tree order holds among equals), merges neighbours that share a texture and a
// blend mode, and hands them to the GPU. Buffers are reused from frame to frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Texture;

struct DrawVertex {
    float x, y;    // design space
    float u, v;    // texture coordinates 0..1
    uint8_t r, g, b, a;
};

enum class BlendMode : uint8_t { Alpha, Additive };

struct DrawCommand {
    float globalZ;
    Texture* texture;  // nullptr: untextured (flat colour)
    BlendMode blend;
    uint32_t firstIndex;
    uint32_t indexCount;
};

class DrawList {
public:
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Current global drawing order, set by the tree walk for each node.
    float currentGlobalZ = 0;

    // A textured quad: `rect` in node space, `uv` the texture sub-rectangle (0..1, v down).
    void addQuad(const Affine& world, const Rect& rect, Texture* texture, float u0, float v0, float u1,
                 float v1, Color4 color, BlendMode blend = BlendMode::Alpha);
    // Starts a command for a free mesh; append vertices, then indices relative to `base`.
    uint32_t beginMesh(Texture* texture, BlendMode blend = BlendMode::Alpha);
    void endMesh();

    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;
};

}  // namespace engine
