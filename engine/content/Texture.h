// A decoded picture (SDL surface, straight RGBA) and its copy on the GPU of the
// renderer drawing it, made on first draw. Textures are shared: the cache holds one
// reference, every sprite showing it holds another, so emptying the cache never takes
// a picture away from a sprite that is still on screen.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture : public Ref {
public:
    // Takes ownership of `surface` (converted to RGBA32 when it is not).
    static Texture* createWithSurface(SDL_Surface* surface, std::string_view key);
    // The pink-and-white checker drawn in place of a missing picture.
    static Texture* createPlaceholder(std::string_view key);
    ~Texture() override;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    const std::string& key() const { return key_; }
    bool isPlaceholder() const { return placeholder_; }
    SDL_Surface* surface() const { return surface_; }

    // The GPU copy for `renderer`, uploaded on first use (nullptr when the upload fails).
    SDL_Texture* gpuTexture(SDL_Renderer* renderer);
    // Drops every GPU copy (before a renderer is destroyed).
    static void releaseAllGpuTextures(SDL_Renderer* renderer);

private:
    Texture() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* gpu_ = nullptr;
    SDL_Renderer* gpuOwner_ = nullptr;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    std::string key_;
};

// Loads each picture once, by the name the game asks for.
class TextureCache {
public:
    static TextureCache& instance();
    // Never nullptr: a missing or undecodable picture is reported and a placeholder
    // (cached under the same name) stands in.
    Texture* addImage(std::string_view name);
    // Adds an already made texture under `key` (labels, captures).
    void addTexture(std::string_view key, Texture* texture);
    Texture* textureForKey(std::string_view key) const;
    void removeTextureForKey(std::string_view key);
    // Drops the cache's references; textures in use live on with their sprites.
    void removeAllTextures();
    // Drops textures nobody but the cache holds.
    void removeUnusedTextures();
    size_t count() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

// A rectangle of a texture under a name (pixels, origin top left of the texture).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, Rect pixelRect);
    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    Size originalSize() const { return rect_.size; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    void addSpriteFrame(SpriteFrame* frame, std::string_view name);
    // nullptr when no frame has that name.
    SpriteFrame* spriteFrameByName(std::string_view name) const;
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    size_t count() const { return frames_.size(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
