#include "services/Coins.h"

#include "engine/scene/Sprite.h"

Coins* Coins::create() { return engine::createNode<Coins>(); }

Coins::~Coins() {
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
}

bool Coins::init() { return engine::Layer::init(); }

void Coins::setLevel(int value) { level = value; }

void Coins::setBucketPosition(engine::Vec2 point) {
    if (basket) basket->setPosition(point);
}

engine::Sprite* Coins::makeSprite(const std::string& picture) { return engine::Sprite::create(assetFolder + picture); }

void Coins::loadDigitFrames() {}
