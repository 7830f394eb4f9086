/*
 * Makes shared, reference-counted textures and keeps them, and named rectangles of them, in two
 * caches. Asking the cache for a new name reads the file's header and submits a decode job; the
 * pixels are collected later in takePixels(), which surface(), isOpaque() and gpuTexture() go
 * through. An upload then drops the CPU copy of a file's picture, so source_ is kept to decode it
 * again. Live textures are also listed in one set, through which a renderer's GPU copies are found
 * and dropped.
 */
#include "engine/content/Texture.h"

#include <SDL.h>

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PictureDecoder.h"
#include "engine/content/PictureFile.h"

namespace engine {

namespace {

// Every live texture, so a renderer going away can drop its GPU copies first.
std::unordered_set<Texture*>& liveTextures() {
    // Plain pointers, not references: being listed keeps no texture alive, so the destructor has
    // to take its entry out.
    static std::unordered_set<Texture*> textures;
    return textures;
}

}  // namespace

// Ownership passes on entry: `given` is freed when the conversion fails too. A null surface gives
// nullptr. source_ stays null, which makes gpuTexture() keep the CPU pixels: there is no file to
// decode them from again.
Texture* Texture::createWithSurface(SDL_Surface* given, std::string_view key) {
    SurfaceHandle surface(given);
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!surface) return nullptr;
    }
    auto* texture = new Texture();
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    texture->surface_ = std::move(surface);
    texture->key_ = key;
    liveTextures().insert(texture);
    texture->autorelease();
    return texture;
}

namespace {

// The pink-and-white checker of a missing picture (64 x 64, stretched to its box).
SDL_Surface* checkerSurface() {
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
            // The pitch is in bytes and the index in 4-byte pixels, hence the division. Pixel (20,
            // 5) lies in cell (1, 0), an odd sum, so it is pink; (5, 5) in cell (0, 0) is white.
            pixels[y * (surface->pitch / 4) + x] = (border || odd) ? pink : white;
        }
    }
    return surface;
}

}  // namespace

Texture* Texture::createPlaceholder(std::string_view key) {
    Texture* texture = createWithSurface(checkerSurface(), key);
    if (texture) texture->placeholder_ = true;
    return texture;
}

Texture* Texture::createFromPicture(const PictureSource& source, std::string_view key) {
    auto* texture = new Texture();
    texture->width_ = int(source.width);
    texture->height_ = int(source.height);
    texture->key_ = key;
    // The packer's opacity fact, when the file carries it: no pass over the pixels.
    if (source.opacity != PictureOpacity::Unknown)
        texture->opacity_ = source.opacity == PictureOpacity::Opaque ? Opacity::Opaque : Opacity::Translucent;
    texture->source_ = std::make_unique<PictureSource>(source);
    texture->job_ = PictureDecoder::instance().submit(source);
    liveTextures().insert(texture);
    texture->autorelease();
    return texture;
}

// The GPU copy and the pixels go with their handles.
Texture::~Texture() {
    liveTextures().erase(this);
    if (job_) job_->cancel();
}

// Does nothing while the pixels are here or when there is no file. The job serves one call only;
// after an upload has dropped the pixels, a later call decodes on the calling thread. A failure
// clears source_, so later calls return at once; width_ and height_ keep the header's values,
// though the checker is 64 x 64.
void Texture::takePixels() {
    if (surface_ || !source_) return;
    const char* why = nullptr;
    surface_ = job_ ? job_->take(why) : SurfaceHandle(decodePicture(*source_, why));
    job_ = nullptr;
    if (!surface_) {
        FileLookup::instance().reportMissing(key_, why ? why : "");
        surface_.reset(checkerSurface());
        placeholder_ = true;
        source_ = nullptr;  // reported once; the checker stays
    }
}

SDL_Surface* Texture::surface() {
    takePixels();
    return surface_.get();
}

// A file's picture whose pixels were dropped after an upload counts as not ready: its surface and
// its job are both gone.
bool Texture::pixelsReady() const { return surface_ || !source_ || (job_ && job_->done()); }

bool Texture::isOpaque() {
    if (opacity_ != Opacity::Unknown) return opacity_ == Opacity::Opaque;
    takePixels();
    const bool opaque = surface_ && everyPixelOpaque(static_cast<const unsigned char*>(surface_->pixels), surface_->w,
                                                     surface_->h, surface_->pitch);
    opacity_ = opaque ? Opacity::Opaque : Opacity::Translucent;
    return opaque;
}

SDL_Texture* Texture::gpuTexture(SDL_Renderer* renderer) {
    if (gpu_ && gpuOwner_ == renderer) return gpu_.get();
    // One copy at a time: a texture drawn by two renderers in turn is uploaded again at each
    // change. A failed upload leaves gpuOwner_ null, and the next call tries again.
    gpu_ = nullptr;
    takePixels();
    if (surface_) gpu_.reset(SDL_CreateTextureFromSurface(renderer, surface_.get()));
    gpuOwner_ = gpu_ ? renderer : nullptr;
    if (gpu_) {
        SDL_SetTextureBlendMode(gpu_.get(), SDL_BLENDMODE_BLEND);
        // A picture file's pixels live on the GPU from now on: the CPU copy goes (it is
        // decoded again from the file should they be asked for). Opacity is known first.
        if (source_) {
            isOpaque();
            surface_ = nullptr;
        }
    }
    return gpu_.get();
}

// SDL frees a renderer's textures along with it, so a handle kept past that point would refer to a
// texture already gone. Other renderers' copies stay; a texture dropped here is uploaded again by
// its next gpuTexture() call.
void Texture::releaseAllGpuTextures(SDL_Renderer* renderer) {
    for (Texture* texture : liveTextures()) {
        if (texture->gpu_ && texture->gpuOwner_ == renderer) {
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

Texture* TextureCache::addImage(std::string_view name) {
    if (Texture* cached = textureForKey(name)) return cached;
    // Only the header is read now; the pixels decode on a worker or when first drawn.
    const char* why = nullptr;
    PictureSource source;
    Texture* texture = openPicture(name, source, why) ? Texture::createFromPicture(source, name) : nullptr;
    if (!texture) {
        FileLookup::instance().reportMissing(name, why && std::string_view(why) != "missing" ? why : "");
        texture = Texture::createPlaceholder(name);
    }
    // Placeholders are cached too, so a bad name is looked up and reported once, until its entry
    // is removed.
    textures_.emplace(std::string(name), texture);
    return texture;
}

void TextureCache::addTexture(std::string_view key, Texture* texture) {
    if (texture) textures_[std::string(key)] = texture;
}

Texture* TextureCache::textureForKey(std::string_view key) const {
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(std::string_view key) {
    if (auto found = textures_.find(key); found != textures_.end()) textures_.erase(found);
}

void TextureCache::removeAllTextures() { textures_.clear(); }

int TextureCache::uploadAhead(SDL_Renderer* renderer, double budgetSeconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    int uploaded = 0;
    for (auto& [key, texture] : textures_) {
        if (texture->hasGpuTexture(renderer) || !texture->pixelsReady()) continue;
        // Checked between uploads, so the last one may overrun. With a budget of 4 ms and uploads
        // of 3 ms each, the second starts at 3 ms, and at 6 ms the loop stops with 2 uploaded.
        if (uploaded > 0 && double(SDL_GetPerformanceCounter() - start) / ticksPerSecond >= budgetSeconds) break;
        texture->gpuTexture(renderer);
        ++uploaded;
    }
    return uploaded;
}

std::vector<Texture*> TextureCache::undecoded() const {
    std::vector<Texture*> waiting;
    for (const auto& [key, texture] : textures_)
        if (!texture->pixelsReady()) waiting.push_back(texture.get());
    return waiting;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of one is the cache's own reference. A texture still in the autorelease pool
        // stays, such as one addImage() has just made and no sprite has taken yet.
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
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

// Run this before TextureCache::removeUnusedTextures(): a cached frame holds a reference to its
// texture, which that sweep would otherwise keep.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->referenceCount() == 1) it = frames_.erase(it);
        else ++it;
    }
}

}  // namespace engine
