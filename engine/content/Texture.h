// A picture (SDL surface, straight RGBA) and its copy on the GPU of the renderer
// drawing it, made on first draw. Textures are shared: the cache holds one reference,
// every sprite showing it holds another, so emptying the cache never takes a picture
// away from a sprite that is still on screen.
//
// A picture file's texture knows its size from the file's header at once; its pixels
// come later: from a decoder thread when the pool runs (PictureDecoder), else decoded
// on the main thread when first needed (drawn, or its surface asked for). Nothing is
// ever drawn without its pixels: a first draw waits for them. Once uploaded to a GPU,
// a picture file's pixels are kept there only (a window holds no second copy); asked
// for again, they are decoded again from the file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/StringKey.h"
#include "engine/base/Ref.h"
#include "engine/base/SdlHandle.h"

struct SDL_Renderer;

namespace engine {

class DecodeJob;
struct PictureSource;

class Texture : public Ref {
public:
    // Takes ownership of `surface` (converted to RGBA32 when it is not).
    static Texture* createWithSurface(SDL_Surface* surface, std::string_view key);
    // The pink-and-white checker drawn in place of a missing picture.
    static Texture* createPlaceholder(std::string_view key);
    // A picture file opened by its header; pixels decoded later (see above).
    static Texture* createFromPicture(const PictureSource& source, std::string_view key);
    ~Texture() override;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    const std::string& key() const { return key_; }
    // True for the missing-picture checker (also once a picture failed to decode).
    bool isPlaceholder() const { return placeholder_; }
    // The pixels, decoded now if they are not yet (a picture that no longer decodes is
    // reported missing then, and the checker stands in at the header's size).
    SDL_Surface* surface();
    // True when the pixels are here or decoded waiting to be taken (never waits).
    bool pixelsReady() const;
    // True when every pixel is fully opaque: from the load-ready file's header, else
    // worked out once from the pixels (taking them as surface() does).
    bool isOpaque();
    bool hasGpuTexture(SDL_Renderer* renderer) const { return gpu_ && gpuOwner_ == renderer; }

    // The GPU copy for `renderer`, uploaded on first use (nullptr when the upload fails).
    SDL_Texture* gpuTexture(SDL_Renderer* renderer);
    // Drops every GPU copy (before a renderer is destroyed).
    static void releaseAllGpuTextures(SDL_Renderer* renderer);

private:
    Texture() = default;
    void takePixels();
    SurfaceHandle surface_;                  // the pixels, while the CPU holds them
    std::unique_ptr<PictureSource> source_;  // the file (nullptr: made from pixels, or it failed)
    std::shared_ptr<DecodeJob> job_;         // its decoding on a worker, if any
    GpuTextureHandle gpu_;                   // the copy on gpuOwner_'s GPU
    SDL_Renderer* gpuOwner_ = nullptr;       // not owned
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    enum class Opacity : uint8_t { Unknown, Opaque, Translucent };
    Opacity opacity_ = Opacity::Unknown;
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
    // Uploads pictures already decoded for `renderer` until `budgetSeconds` is spent
    // (at least one), so a scene arriving in a fade has its pictures on the GPU before
    // its first frame. Returns how many were uploaded. Main thread; allocates nothing.
    int uploadAhead(SDL_Renderer* renderer, double budgetSeconds);
    size_t count() const { return textures_.size(); }
    // The cached pictures whose pixels are not decoded yet (headless: those no frame
    // has drawn), so a check can decode them and hear of a broken one.
    std::vector<Texture*> undecoded() const;

private:
    StringKeyMap<RefPtr<Texture>> textures_;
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
    StringKeyMap<RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
