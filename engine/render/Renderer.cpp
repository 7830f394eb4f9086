#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>

#include "engine/base/SdlHandle.h"
#include "engine/content/Texture.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

namespace engine {

Renderer::Renderer(SDL_Renderer* target, SDL_Surface* pixels) : target_(target), pixels_(pixels) {
    list_.vertices.reserve(4096);
    list_.indices.reserve(6144);
}

Renderer::~Renderer() { Texture::releaseAllGpuTextures(target_); }

void Renderer::collect(Node* node, const Affine& parentWorld, uint8_t parentOpacity, DrawList& list) {
    if (!node->isVisible()) return;
    const Affine world = parentWorld * node->nodeToParentTransform();
    const auto opacity = static_cast<uint8_t>((unsigned(parentOpacity) * node->opacity() + 127) / 255);
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) collect(children[i], world, opacity, list);
    list.currentGlobalZ = node->globalZOrder();
    node->draw(list, world, opacity);
    for (; i < children.size(); ++i) collect(children[i], world, opacity, list);
}

void Renderer::drawTree(Node* root) {
    list_.clear();
    // Design space is y up; the SDL target is y down. Scale to pixels is set on the
    // renderer so the GPU does the stretch.
    const Affine flip{1, 0, 0, -1, 0, kDesignHeight};
    if (root) collect(root, flip, 255, list_);
    submit();
}

void Renderer::drawStage(const std::function<void(SDL_Renderer*)>& overlay) {
    int pixelsWide = 0, pixelsHigh = 0;
    SDL_GetRendererOutputSize(target_, &pixelsWide, &pixelsHigh);
    SDL_RenderSetScale(target_, float(pixelsWide) / kDesignWidth, float(pixelsHigh) / kDesignHeight);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);

    Stage& stage = Stage::instance();
    if (stage.inTransition()) {
        // First half: the old scene darkens; second half: the new one lightens.
        float progress = stage.transitionProgress();
        bool firstHalf = progress < 0.5f;
        drawTree(firstHalf ? static_cast<Node*>(stage.outgoingScene()) : stage.runningScene());
        float black = firstHalf ? progress * 2 : (1 - progress) * 2;
        fillBlack(static_cast<uint8_t>(std::clamp(black, 0.0f, 1.0f) * 255 + 0.5f));
    } else {
        drawTree(stage.runningScene());
    }
    SDL_RenderSetScale(target_, 1, 1);
    if (overlay) overlay(target_);
}

void Renderer::fillBlack(uint8_t alpha) {
    if (alpha == 0) return;
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, alpha);
    SDL_FRect all{0, 0, kDesignWidth, kDesignHeight};
    SDL_RenderFillRectF(target_, &all);
}

namespace {

// An axis-aligned rectangle in the frame's design space (y down).
struct Box {
    float left, top, right, bottom;
    bool holds(const Box& other) const {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    float area() const { return (right - left) * (bottom - top); }
};

Box boxOf(const DrawList& list, const DrawCommand& command) {
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (uint32_t k = 0; k < command.indexCount; ++k) {
        const DrawVertex& v = list.vertices[list.indices[command.firstIndex + k]];
        box = {std::min(box.left, v.x), std::min(box.top, v.y), std::max(box.right, v.x), std::max(box.bottom, v.y)};
    }
    return box;
}

// True when `command` is two triangles filling its box `box` exactly, every pixel of it
// opaque: a picture with no see-through pixel (or a flat colour) at full opacity,
// blended normally: the box's four corners, split along one diagonal.
bool coversItsBox(const DrawList& list, const DrawCommand& command, const Box& box) {
    if (command.indexCount != 6 || command.blend != BlendMode::Alpha || box.area() <= 0) return false;
    unsigned corners[2] = {0, 0};
    for (uint32_t k = 0; k < 6; ++k) {
        const DrawVertex& v = list.vertices[list.indices[command.firstIndex + k]];
        if (v.a != 255) return false;
        const bool atLeft = v.x == box.left, atRight = v.x == box.right;
        const bool atTop = v.y == box.top, atBottom = v.y == box.bottom;
        if (!(atLeft || atRight) || !(atTop || atBottom)) return false;
        corners[k / 3] |= 1u << ((atRight ? 1 : 0) | (atBottom ? 2 : 0));
    }
    // Each triangle uses three corners, and the two corners they leave out are opposite.
    const unsigned leftOut = (~corners[0] & 15u) | (~corners[1] & 15u);
    if (std::popcount(corners[0]) != 3 || std::popcount(corners[1]) != 3 || (leftOut != 9u && leftOut != 6u))
        return false;
    return !command.texture || command.texture->isOpaque();
}

}  // namespace

void Renderer::leaveOutHidden() {
    // A few of the topmost large opaque rectangles are enough: what the eye cannot see
    // under a layer is nearly always under one full-scene picture.
    constexpr int kMostCovers = 4;
    constexpr float kSmallestCover = kDesignWidth * kDesignHeight / 8;
    Box covers[kMostCovers];
    int coverCount = 0;
    const auto& commands = list_.commands;
    size_t kept = order_.size();
    // From the top down; the kept commands gather at the end, still in their order.
    for (size_t i = order_.size(); i-- > 0;) {
        const DrawCommand& command = commands[order_[i]];
        const Box box = boxOf(list_, command);
        bool hidden = false;
        for (int c = 0; c < coverCount && !hidden; ++c) hidden = covers[c].holds(box);
        if (hidden) continue;
        if (coverCount < kMostCovers && box.area() >= kSmallestCover && coversItsBox(list_, command, box))
            covers[coverCount++] = box;
        order_[--kept] = order_[i];
    }
    order_.erase(order_.begin(), order_.begin() + std::ptrdiff_t(kept));
}

void Renderer::submit() {
    batches_ = 0;
    const auto& commands = list_.commands;
    if (commands.empty()) return;
    order_.resize(commands.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // By global order, then tree order among equals: a stable order from std::sort,
    // which needs no buffer (std::stable_sort allocates one every frame).
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        return commands[a].globalZ < commands[b].globalZ || (commands[a].globalZ == commands[b].globalZ && a < b);
    });
    leaveOutHidden();

    const DrawVertex* vertices = list_.vertices.data();
    const int stride = sizeof(DrawVertex);
    float scaleX = 1, scaleY = 1;
    if (pixels_) {
        // What SDL has queued (the clear) lands first; the pictures' pixels are drawn
        // from the decoded surfaces, so no copy of them is ever made for SDL.
        SDL_RenderFlush(target_);
        SDL_RenderGetScale(target_, &scaleX, &scaleY);
    }
    // One batch holds at most the frame's indices: room for them all at once, so a
    // frame that batches differently never grows the buffer batch by batch.
    batchIndices_.reserve(list_.indices.size());
    size_t i = 0;
    while (i < order_.size()) {
        const DrawCommand& first = commands[order_[i]];
        batchIndices_.clear();
        size_t j = i;
        for (; j < order_.size(); ++j) {
            const DrawCommand& command = commands[order_[j]];
            if (command.texture != first.texture || command.blend != first.blend) break;
            const uint32_t* source = list_.indices.data() + command.firstIndex;
            batchIndices_.insert(batchIndices_.end(), source, source + command.indexCount);
        }
        if (pixels_) {
            SDL_Surface* picture = first.texture ? first.texture->surface() : nullptr;
            if (!first.texture || picture) {
                rasterizeTriangles(pixels_, picture, vertices, batchIndices_.data(), int(batchIndices_.size()), scaleX,
                                   scaleY, first.blend);
                ++batches_;
            }
            i = j;
            continue;
        }
        SDL_Texture* texture = first.texture ? first.texture->gpuTexture(target_) : nullptr;
        if (texture) {
            SDL_SetTextureBlendMode(texture, first.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        }
        if (!first.texture || texture) {
            SDL_RenderGeometryRaw(target_, texture, &vertices->x, stride,
                                  reinterpret_cast<const SDL_Color*>(&vertices->r), stride, &vertices->u, stride,
                                  int(list_.vertices.size()), batchIndices_.data(), int(batchIndices_.size()), 4);
            ++batches_;
        }
        i = j;
    }
}

SDL_Surface* Renderer::readPixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0)
        return nullptr;
    return surface.release();
}

}  // namespace engine
