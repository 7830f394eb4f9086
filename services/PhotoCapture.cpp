#include "services/PhotoCapture.h"

#include "engine/actions/Action.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

// Where the signs go: over the layer's scene, so that the banner squeeze does not
// shrink them (the layer itself when it is not in a scene).
engine::Node* signsParent(engine::Node* layer) { return layer->parent() ? layer->parent() : layer; }

constexpr float flashSeconds = 0.35f;
// The card's picture is 256 x 176 with the photo's place 232 x 152 in its middle.
constexpr float photoOnCardWidth = 232, photoOnCardHeight = 152;
// The saved photo: from the whole screen (the photo on the card as wide as the screen)
// to a card about a third of the screen wide in the corner, in 0.45 s; held 0.7 s;
// gone in 0.35 s.
constexpr float shrinkSeconds = 0.45f, holdSeconds = 0.7f, goSeconds = 0.35f;
constexpr float fullScale = engine::kDesignWidth / photoOnCardWidth;
constexpr float cornerScale = 1.2f;
constexpr engine::Vec2 cornerAt{790, 125};
constexpr float sadFaceSeconds = 2.0f;

}  // namespace

bool PhotoCapture::take(engine::Node* layer, const std::vector<engine::Node*>& leftOut, Done done) {
    if (busy_ || !layer) return false;
    busy_ = true;
    layer_ = engine::WeakHandle<engine::Node>(layer);
    squeeze_ = layer->scaleY();
    layer->setScaleY(1.0f);
    leftOut_.clear();
    for (engine::Node* node : leftOut) {
        if (!node) continue;
        leftOut_.push_back({engine::WeakHandle<engine::Node>(node), node->isVisible()});
        node->setVisible(false);
    }
    // The owner is the layer, which owns this capture: the completion never outlives it.
    engine::ScreenCapture::captureScreen(
        photoFile,
        [this, done = std::move(done)](bool ok, const std::string& path) {
            giveBack();
            if (done) done(ok, path);
        },
        layer);
    return true;
}

void PhotoCapture::giveBack() {
    busy_ = false;
    if (engine::Node* layer = layer_.get()) layer->setScaleY(squeeze_);
    for (const LeftOut& left : leftOut_) {
        if (engine::Node* node = left.node.get()) node->setVisible(left.wasVisible);
    }
    leftOut_.clear();
}

void PhotoCapture::flash(engine::Node* layer) {
    if (!layer) return;
    engine::Sprite* white = engine::Sprite::create("photoFlash.png");
    white->setName("photoFlash");
    white->setAnchorPoint(engine::Vec2(0, 0));
    white->setPosition(0, 0);
    engine::Size size = white->contentSize();
    if (size.width > 0 && size.height > 0) white->setScale(engine::kDesignWidth / size.width, engine::kDesignHeight / size.height);
    white->setGlobalZOrder(signsGlobalZ);
    signsParent(layer)->addChild(white, 1000);
    white->runAction(engine::sequence({engine::fadeOut(flashSeconds), engine::removeSelf()}));
}

void PhotoCapture::showSaved(engine::Node* layer, const std::string& path) {
    if (!layer) return;
    engine::Sprite* card = engine::Sprite::create("photoCard.png");
    card->setName("savedPhoto");
    engine::Sprite* photo = engine::Sprite::create(path);
    engine::Size picture = photo->contentSize();
    engine::Size cardSize = card->contentSize();
    photo->setPosition(cardSize.width / 2, cardSize.height / 2);
    if (picture.width > 0 && picture.height > 0)
        photo->setScale(photoOnCardWidth / picture.width, photoOnCardHeight / picture.height);
    photo->setGlobalZOrder(signsGlobalZ);
    card->setGlobalZOrder(signsGlobalZ);
    card->addChild(photo, 1);
    // The card starts as large as the screen (the photo as it was taken) ...
    card->setPosition(engine::kDesignCentre);
    card->setScale(fullScale);
    signsParent(layer)->addChild(card, 999);
    // ... and flies into the corner, rests there a moment and goes.
    card->runAction(engine::sequence({
        engine::spawn({engine::eased(engine::Ease::SineOut, engine::moveTo(shrinkSeconds, cornerAt)),
                       engine::eased(engine::Ease::SineOut, engine::scaleTo(shrinkSeconds, cornerScale))}),
        engine::wait(holdSeconds),
        engine::fadeOut(goSeconds),
        engine::removeSelf(),
    }));
}

void PhotoCapture::showFailed(engine::Node* layer, engine::Node* camera) {
    if (!layer || !camera) return;
    engine::Node* parent = signsParent(layer);
    engine::Sprite* sad = engine::Sprite::create("photoFailed.png");
    sad->setName("photoFailed");
    sad->setPosition(parent->convertToNodeSpace(camera->worldBoundingBox().center()));
    sad->setGlobalZOrder(signsGlobalZ);
    parent->addChild(sad, 999);
    sad->runAction(engine::sequence({engine::wait(sadFaceSeconds), engine::fadeOut(0.3f), engine::removeSelf()}));
}
