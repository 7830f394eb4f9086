#include "engine/content/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PictureHeader.h"

namespace engine {

namespace {

// Every live texture, so a renderer going away can drop its GPU copies first.
std::unordered_set<Texture*>& liveTextures() {
    static std::unordered_set<Texture*> textures;
    return textures;
}

}  // namespace

Texture* Texture::createWithSurface(SDL_Surface* surface, std::string_view key) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    auto* texture = new Texture();
    texture->surface_ = surface;
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    texture->key_ = key;
    liveTextures().insert(texture);
    texture->autorelease();
    return texture;
}

Texture* Texture::createPlaceholder(std::string_view key) {
    constexpr int kSide = 64, kCell = 16;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const Uint32 pink = SDL_MapRGBA(surface->format, 255, 64, 170, 255);
    const Uint32 white = SDL_MapRGBA(surface->format, 255, 255, 255, 255);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            bool border = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
            bool odd = ((x / kCell) + (y / kCell)) % 2;
            pixels[y * (surface->pitch / 4) + x] = (border || odd) ? pink : white;
        }
    }
    Texture* texture = createWithSurface(surface, key);
    if (texture) texture->placeholder_ = true;
    return texture;
}

Texture::~Texture() {
    liveTextures().erase(this);
    if (gpu_) SDL_DestroyTexture(gpu_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* Texture::gpuTexture(SDL_Renderer* renderer) {
    if (gpu_ && gpuOwner_ == renderer) return gpu_;
    if (gpu_) SDL_DestroyTexture(gpu_);
    gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
    gpuOwner_ = gpu_ ? renderer : nullptr;
    if (gpu_) SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    return gpu_;
}

void Texture::releaseAllGpuTextures(SDL_Renderer* renderer) {
    for (Texture* texture : liveTextures()) {
        if (texture->gpu_ && texture->gpuOwner_ == renderer) {
            SDL_DestroyTexture(texture->gpu_);
            texture->gpu_ = nullptr;
            texture->gpuOwner_ = nullptr;
        }
    }
}

// --- cache ---------------------------------------------------------------------

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

namespace {

// Decodes a picture file of the game: a PNG whose header claims no more than the game
// draws, checked before decoding. nullptr with `why` set otherwise.
SDL_Surface* decodePicture(std::string_view name, const char*& why) {
    std::string bytes;
    why = nullptr;
    if (!FileLookup::instance().readFile(name, bytes)) return nullptr;
    uint32_t width = 0, height = 0;
    switch (checkPngHeader(bytes, width, height)) {
        case PictureHeaderCheck::NotAPng: why = "not a PNG"; return nullptr;
        case PictureHeaderCheck::TooLarge: why = "larger than the game draws"; return nullptr;
        case PictureHeaderCheck::Fits: break;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* surface = memory ? IMG_LoadPNG_RW(memory) : nullptr;
    if (memory) SDL_RWclose(memory);
    if (!surface) why = "does not decode";
    return surface;
}

}  // namespace

Texture* TextureCache::addImage(std::string_view name) {
    if (Texture* cached = textureForKey(name)) return cached;
    const char* why = nullptr;
    Texture* texture = Texture::createWithSurface(decodePicture(name, why), name);
    if (!texture) {
        FileLookup::instance().reportMissing(name, why ? why : "");
        texture = Texture::createPlaceholder(name);
    }
    textures_.emplace(std::string(name), texture);
    return texture;
}

void TextureCache::addTexture(std::string_view key, Texture* texture) {
    if (texture) textures_[std::string(key)] = texture;
}

Texture* TextureCache::textureForKey(std::string_view key) const {
    auto found = textures_.find(std::string(key));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(std::string_view key) { textures_.erase(std::string(key)); }

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1 && !AutoreleasePool::instance().contains(it->second.get())) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- sprite frames ------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture* texture, Rect pixelRect) {
    auto* frame = makeAutoreleased<SpriteFrame>();
    frame->texture_ = texture;
    frame->rect_ = pixelRect;
    return frame;
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, std::string_view name) {
    if (frame) frames_[std::string(name)] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    auto found = frames_.find(std::string(name));
    return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->referenceCount() == 1) it = frames_.erase(it);
        else ++it;
    }
}

}  // namespace engine
