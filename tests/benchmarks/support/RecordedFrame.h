// The batches our renderer sent for its last frame, recorded once for a floor to replay:
// the frame's vertices as they are and, for each batch, its texture, blend mode and
// indices (what the renderer hands SDL_RenderGeometryRaw, without its tree walk, sort
// and batching).
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/DrawList.h"

namespace bench {

struct RecordedBatch {
    const engine::Texture* texture;  // nullptr: flat colour
    SDL_BlendMode blend;
    std::vector<int> indices;  // into the frame's vertices
};

struct RecordedFrame {
    std::vector<engine::DrawVertex> vertices;
    std::vector<RecordedBatch> batches;
};

inline RecordedFrame recordLastFrame(const engine::Renderer& renderer) {
    const engine::DrawList& list = renderer.lastDrawList();
    const std::vector<uint32_t>& order = renderer.lastOrder();
    RecordedFrame frame{list.vertices, {}};
    for (size_t i = 0; i < order.size();) {
        const engine::DrawCommand& first = list.commands[order[i]];
        RecordedBatch batch{first.texture,
                            first.blend == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, {}};
        size_t j = i;
        for (; j < order.size(); ++j) {
            const engine::DrawCommand& command = list.commands[order[j]];
            if (command.texture != first.texture || command.blend != first.blend) break;
            for (uint32_t k = 0; k < command.indexCount; ++k)
                batch.indices.push_back(int(list.indices[command.firstIndex + k]));
        }
        frame.batches.push_back(std::move(batch));
        i = j;
    }
    return frame;
}

// Draws one recorded batch with `texture` (its blend mode set), as the renderer does.
inline void drawBatch(SDL_Renderer* sdl, const RecordedFrame& frame, const RecordedBatch& batch, SDL_Texture* texture) {
    const int stride = int(sizeof(engine::DrawVertex));
    const engine::DrawVertex* v = frame.vertices.data();
    if (texture) SDL_SetTextureBlendMode(texture, batch.blend);
    SDL_RenderGeometryRaw(sdl, texture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u,
                          stride, int(frame.vertices.size()), batch.indices.data(), int(batch.indices.size()), 4);
}

}  // namespace bench
