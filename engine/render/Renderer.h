// Draws the stage with an SDL renderer: the node tree becomes one draw list of
// textured triangles (design space), sorted by global drawing order and sent in
// batches of one texture and blend mode through SDL_RenderGeometryRaw. The 960 x 640
// design area is stretched to the target on each axis (no bands, nothing cropped).
// During a scene fade the outgoing scene darkens to black, then the new one lightens.
// What lies wholly under an opaque rectangle drawn later is left out (the level under
// its loading screen): the pixels are the same, the fill is not paid twice.
//
// The Renderer does not own the SDL renderer; it owns its reused buffers. Given the
// pixels of a software SDL renderer, it draws the triangles itself on the CPU
// (SoftwareRaster.h) and leaves SDL the clear, the fades and the host's strips.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Node;

class Renderer {
public:
    // `pixels`: the RGBA32 surface `target` renders into when it is a software
    // renderer, to draw the triangles on the CPU; nullptr sends them to SDL.
    explicit Renderer(SDL_Renderer* target, SDL_Surface* pixels = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return target_; }
    // Clears, draws the running scene (or the fade), then `overlay` (host strips);
    // does not present.
    void drawStage(const std::function<void(SDL_Renderer*)>& overlay = {});
    // Draws `root` as a whole scene (benchmarks, tests).
    void drawTree(Node* root);
    // The pixels of what was last drawn (RGBA32); nullptr on failure. Caller frees.
    SDL_Surface* readPixels();

    // Adds the visible subtree of `node` to `list`; `parentWorld` maps the parent's
    // space to design space.
    static void collect(Node* node, const Affine& parentWorld, uint8_t parentOpacity, DrawList& list);

    // Batches sent in the last frame (benchmarks).
    int lastBatchCount() const { return batches_; }
    // The last frame's draw list, and its commands in the order they were sent
    // (benchmarks replay it through plain SDL; tests count what a frame draws).
    const DrawList& lastDrawList() const { return list_; }
    const std::vector<uint32_t>& lastOrder() const { return order_; }

private:
    void submit();
    void leaveOutHidden();
    void fillBlack(uint8_t alpha);

    SDL_Renderer* target_;  // not owned
    SDL_Surface* pixels_;   // not owned; nullptr when SDL draws the triangles
    DrawList list_;
    std::vector<uint32_t> order_;    // command indices, sorted, those hidden left out
    std::vector<int> batchIndices_;  // indices of one batch
    int batches_ = 0;
};

}  // namespace engine
