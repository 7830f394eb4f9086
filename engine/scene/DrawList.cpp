/*
 * Builds commands over shared vertex and index buffers. beginMesh opens a command at the current
 * end of the indices, the caller appends geometry, and endMesh counts what was added. endMesh
 * closes the last command in the list, so one mesh must be ended before the next begins.
 */
#include "engine/scene/DrawList.h"

namespace engine {

void DrawList::addQuad(const Affine& world, const Rect& rect, Texture* texture, float u0, float v0,
                       float u1, float v1, Color4 color, BlendMode blend) {
    uint32_t base = beginMesh(texture, blend);
    // Node space is y up; texture v runs downward, so the top edge takes v0.
    Vec2 bl = world.apply({rect.minX(), rect.minY()});
    Vec2 br = world.apply({rect.maxX(), rect.minY()});
    Vec2 tl = world.apply({rect.minX(), rect.maxY()});
    Vec2 tr = world.apply({rect.maxX(), rect.maxY()});
    vertices.push_back({bl.x, bl.y, u0, v1, color.r, color.g, color.b, color.a});
    vertices.push_back({br.x, br.y, u1, v1, color.r, color.g, color.b, color.a});
    vertices.push_back({tr.x, tr.y, u1, v0, color.r, color.g, color.b, color.a});
    vertices.push_back({tl.x, tl.y, u0, v0, color.r, color.g, color.b, color.a});
    // Two triangles share the diagonal from bottom left to top right; with base 8 the indices are
    // 8, 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    endMesh();
}

uint32_t DrawList::beginMesh(Texture* texture, BlendMode blend) {
    commands.push_back({currentGlobalZ, texture, blend, static_cast<uint32_t>(indices.size()), 0});
    return static_cast<uint32_t>(vertices.size());
}

void DrawList::endMesh() {
    DrawCommand& command = commands.back();
    command.indexCount = static_cast<uint32_t>(indices.size()) - command.firstIndex;
    // A mesh that added no indices leaves no command behind.
    if (command.indexCount == 0) commands.pop_back();
}

}  // namespace engine
