/*
 * Keeps a sprite's texture, pixel rect and content size in step and draws them as one quad.
 * Choosing a picture ends in setSpriteFrame() or setTexture(), and both finish in
 * setTextureRect(), which also sets the node's size.
 */
#include "engine/scene/Sprite.h"

namespace engine {

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::create(std::string_view picture) {
    Sprite* sprite = create();
    sprite->setTexture(TextureCache::instance().addImage(picture), picture);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view frameName) {
    Sprite* sprite = create();
    sprite->setPicture(frameName);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Sprite::setPicture(std::string_view picture) {
    // Frames come first: a name that is both a frame and a file shows the frame.
    if (SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(picture)) {
        setSpriteFrame(frame, picture);
    } else {
        setTexture(TextureCache::instance().addImage(picture), picture);
    }
}

void Sprite::setSpriteFrame(SpriteFrame* frame, std::string_view name) {
    // A null frame leaves the current picture as it is, whereas a null texture in setTexture()
    // clears it and makes the size zero.
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->texture();
    picture_ = name;
    setTextureRect(frame->rect());
}

void Sprite::setTexture(Texture* texture, std::string_view name) {
    frame_ = nullptr;
    texture_ = texture;
    picture_ = name;
    setTextureRect(texture ? Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())) : Rect());
}

void Sprite::setTextureRect(Rect pixels) {
    textureRect_ = pixels;
    setContentSize(pixels.size);
}

void Sprite::draw(DrawList& list, const Affine& world, uint8_t opacity) {
    if (!texture_ || opacity == 0) return;
    const float w = float(texture_->pixelsWide()), h = float(texture_->pixelsHigh());
    if (w <= 0 || h <= 0) return;
    // Pixels to texture shares: x 64..128 of a 256 wide texture gives 0.25..0.5. A flip swaps the
    // two ends, which mirrors the picture without moving the quad.
    float u0 = textureRect_.minX() / w, u1 = textureRect_.maxX() / w;
    float v0 = textureRect_.minY() / h, v1 = textureRect_.maxY() / h;
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    Color3 tint = color();
    list.addQuad(world, Rect(0, 0, contentSize().width, contentSize().height), texture_.get(), u0, v0, u1, v1,
                 Color4{tint.r, tint.g, tint.b, opacity}, blend_);
}

}  // namespace engine
