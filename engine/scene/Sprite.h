// A node that shows a picture: a whole texture, or a named sprite frame. The
// content size is the picture's size in pixels (one pixel = one design unit at
// scale 1), the anchor defaults to the centre. The picture can be replaced at any
// time (frame animations, timelines); the sprite keeps its texture alive.
#pragma once

#include <string>
#include <string_view>

#include "engine/content/Texture.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a picture).
    static Sprite* create();
    // A picture file found through the file lookup; a missing one shows the placeholder.
    static Sprite* create(std::string_view picture);
    // A sprite frame from the frame cache, else a picture file of that name.
    static Sprite* createWithSpriteFrameName(std::string_view frameName);
    static Sprite* createWithTexture(Texture* texture);
    Sprite() = default;

    const char* className() const override { return "Sprite"; }
    bool init() override;

    // Shows another picture (file or frame name, as createWithSpriteFrameName).
    void setPicture(std::string_view picture);
    // The name the current picture was asked for ("" for none or a bare texture).
    const std::string& picturePath() const { return picture_; }
    void setSpriteFrame(SpriteFrame* frame, std::string_view name = {});
    void setTexture(Texture* texture, std::string_view name = {});
    Texture* texture() const { return texture_.get(); }
    // The part of the texture shown, in texture pixels (origin top left).
    Rect textureRect() const { return textureRect_; }
    void setTextureRect(Rect pixels);

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }

    void draw(DrawList& list, const Affine& world, uint8_t opacity) override;


private:
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;  // keeps a frame alive while shown
    Rect textureRect_;
    std::string picture_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
