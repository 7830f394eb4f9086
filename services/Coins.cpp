/*
 * Builds a basket with a coin counter and a transparent panel of texts and digits, and carries the
 * level and coin total over through the settings store. The order in init() matters: the label
 * needs both the counter bar and the total, and the digits and sparkle need the panel. Creating
 * the layer already raises the stored level by one, which setLevel can then overwrite. Digit
 * pictures reach their sprites through the shared frame cache, by name.
 */
#include "services/Coins.h"

#include <pugixml.hpp>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/ParticleSystem.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/Settings.h"

namespace {

// Adds the frames of a sprite-sheet frame file (engine/content/README.md) to the
// sprite-frame cache: a dict with `texture` and `frames` (name -> x, y, width, height
// in sheet pixels, origin top left). The engine has no loader for these yet; this is
// the one place the game reads them. A missing or broken file is reported and adds
// nothing, so the digit sprites fall back to placeholders.
void addSpriteFramesFromFile(const std::string& plistFile, const std::string& sheetPicture) {
    auto& lookup = engine::FileLookup::instance();
    std::string text;
    pugi::xml_document document;
    // The text is parsed only if the read succeeded, and either failure ends in the same report.
    if (!lookup.readFile(plistFile, text) || !document.load_string(text.c_str())) {
        lookup.reportMissing(plistFile);
        return;
    }
    pugi::xml_node dict = document.child("plist").child("dict");
    pugi::xml_node frames;
    // In a plist dict each value follows its key as the next sibling. Without a "frames" key the
    // node stays empty, and the loop over its children below simply runs zero times.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string_view(key.text().get()) == "frames") frames = key.next_sibling();
    }
    engine::Texture* sheet = engine::TextureCache::instance().addImage(sheetPicture);
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node rect = key.next_sibling();
        float values[4] = {0, 0, 0, 0};
        const char* names[4] = {"x", "y", "width", "height"};
        // The four fields may come in any order; one that is absent stays 0, and other names are
        // skipped.
        for (pugi::xml_node field = rect.child("key"); field; field = field.next_sibling("key")) {
            for (int i = 0; i < 4; ++i) {
                if (std::string_view(field.text().get()) == names[i]) values[i] = field.next_sibling().text().as_float();
            }
        }
        engine::SpriteFrame* frame =
            engine::SpriteFrame::create(sheet, engine::Rect(values[0], values[1], values[2], values[3]));
        // Frames are registered under the bare key, without the folder, and addDigits asks for
        // them by the same names, "c0.png" and so on.
        engine::SpriteFrameCache::instance().addSpriteFrame(frame, key.text().get());
    }
}

}  // namespace

Coins* Coins::create() { return engine::createNode<Coins>(); }

Coins::~Coins() {
    // The digit frames go too; a Coins built later gets them back because addDigits loads the
    // sheet again.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
}

engine::Sprite* Coins::makeSprite(const std::string& picture) { return engine::Sprite::create(assetFolder + picture); }

bool Coins::init() {
    if (!engine::Layer::init()) return false;
    // Read before the build steps, since addBasket and addPanel place their nodes by it.
    visibleSize = engine::WindowMetrics::visibleSize();
    assetFolder = "coins/";
    addBasket();
    addPanel();
    countLevelAndCoins();
    addCoinLabel();
    addDigits();
    addPanelSparkle();
    return true;
}

void Coins::addBasket() {
    basket = makeSprite("basket/basket.png");
    basket->setName("basket");
    // In a 960 by 640 view this is (480, 540).
    basket->setPosition(visibleSize.width * 0.5f, visibleSize.height - 100);
    basket->setScale(0.65f);
    addChild(basket, 1);

    counterBar = makeSprite("basket/bar.png");
    counterBar->setName("counterBar");
    // The bar is a child of the basket, so this point is in the basket's own space, and the bar
    // takes on its 0.65 scale and its moves.
    counterBar->setPosition(basket->contentSize().width * 0.5f, 0);
    basket->addChild(counterBar, 1);
}

void Coins::addPanel() {
    panel = makeSprite("popup.png");
    panel->setName("panel");
    panel->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(panel, 2);

    const float w = panel->contentSize().width, h = panel->contentSize().height;
    struct TextPlace {
        const char* picture;
        engine::Vec2 position;
        float scale;
    };
    // The row order fixes which index of panelTexts holds which text. The loop below counts by
    // panelTexts, so a longer array there needs more rows here.
    const TextPlace texts[4] = {
        {"text/level.png", {w / 2 - 42, h / 2 + 30}, 1.0f},
        {"text/complete.png", {w / 2, h / 2 - 32}, 1.0f},
        {"text/congrats.png", {w / 2, h / 2 + 46}, 0.8078f},
        {"text/youEarn.png", {w / 2, h / 2}, 1.0f},
    };
    for (size_t i = 0; i < panelTexts.size(); ++i) {
        panelTexts[i] = makeSprite(texts[i].picture);
        panelTexts[i]->setPosition(texts[i].position);
        panelTexts[i]->setScale(texts[i].scale);
        panel->addChild(panelTexts[i], 2);
    }
    panel->setOpacity(0);
    panel->setScale(0.9f);
    // Each text gets its own zero, so hiding it does not depend on the panel's opacity reaching
    // its children.
    for (engine::Sprite* text : panelTexts) text->setOpacity(0);
}

// The level just finished becomes the current one; the coins start at 20.
void Coins::countLevelAndCoins() {
    auto& settings = engine::Settings::instance();
    int stored = settings.getInt(app::keys::currentLevel, 0);
    // A negative stored level counts as 0: nothing stored gives 1, 4 gives 5 and -3 gives 1.
    level = (stored < 0 ? 0 : stored) + 1;
    settings.setInt(app::keys::currentLevel, level);

    totalCoins = settings.getInt(app::keys::totalCoins, 20);
    // Writing the total back makes the default of 20 a stored value the first time, so later reads
    // find it.
    settings.setInt(app::keys::totalCoins, totalCoins);
    sceneCoins = 0;
}

void Coins::addCoinLabel() {
    coinLabel = engine::Label::createWithTTF("Hello", assetFolder + "fonts/ARLRDBD_0.TTF", 18);
    coinLabel->setName("coinLabel");
    coinLabel->setPosition(counterBar->contentSize().width / 2 - 5, counterBar->contentSize().height / 2 + 4);
    // Replaces the text the label was created with. The total must have been read by now, or the
    // label would show the field's initial 0.
    coinLabel->setString(std::to_string(totalCoins));
    coinLabel->setTextColor(engine::Color4{0, 0, 0, 255});
    counterBar->addChild(coinLabel);
}

// Every digit 0-9 at each of the places, hidden until a count shows them.
void Coins::addDigits() {
    // The frames must be in the cache before the sprites below are created from their names.
    loadDigitFrames();
    const float w = panel->contentSize().width, h = panel->contentSize().height;
    const engine::Vec2 places[digitPlaces] = {
        {248, 235}, {293, 235}, {w / 2 - 51, h / 2 - 65}, {w / 2, h / 2 - 65}, {w / 2 + 50, h / 2 - 65}};
    // Ten digits at five places make 50 sprites, with the ten of one place stacked on the same
    // point. The index is place first, then digit: digitSprites[2][7] is the 7 at the third place.
    for (int digit = 0; digit < 10; ++digit) {
        std::string frame = "c" + std::to_string(digit) + ".png";
        for (int place = 0; place < digitPlaces; ++place) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
            sprite->setPosition(places[place]);
            sprite->setOpacity(0);
            panel->addChild(sprite, 2);
            digitSprites[size_t(place)][size_t(digit)] = sprite;
        }
    }
}

void Coins::addPanelSparkle() {
    const float w = panel->contentSize().width, h = panel->contentSize().height;
    panelSparkle = engine::ParticleSystem::create(assetFolder + "complition.plist");
    panelSparkle->setName("panelSparkle");
    panelSparkle->setPosition(w / 2, h / 2);
    // At z 1 the sparkle is drawn beneath the texts and digits, which sit at z 2 on the same
    // panel.
    panel->addChild(panelSparkle, 1);
    panelSparkle->stop();
}

// The digits 0..9 of the panel, frames "c0.png" .. "c9.png" of one sheet.
void Coins::loadDigitFrames() {
    addSpriteFramesFromFile(assetFolder + "text/countPlist.plist", assetFolder + "text/countPlist.png");
}

// Takes the value as given, without the floor at zero used when the level is read back. With 4
// stored, create() makes it 5; setLevel(1) then leaves 1, and the next layer built would count
// from there to 2.
void Coins::setLevel(int value) {
    level = value;
    engine::Settings::instance().setInt(app::keys::currentLevel, value);
}

// Needs a layer whose init() has run, as the basket pointer is null before that.
void Coins::setBucketPosition(engine::Vec2 point) { basket->setPosition(point); }
