// What the renderer puts on screen: the design area stretched to the target on each
// axis, y up, opacity cascading, global drawing order, the fade through black, a
// visible placeholder for a missing picture, and what an opaque layer hides left out.
// Drawn into a surface so the pixels can be read back exactly, both ways the renderer
// draws: its triangles sent to SDL's software renderer, and drawn by the renderer
// itself on the CPU (headless frames).
#include <SDL.h>

#include <optional>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/SoftwareTarget.h"
#include "support/TempDir.h"

using namespace engine;

class Rendering : public EngineTest, public testing::WithParamInterface<bool> {
protected:
    void target(int width, int height) { target_.emplace(width, height, GetParam()); }
    void TearDown() override {
        target_.reset();
        EngineTest::TearDown();
    }
    // The pixel at window coordinates (x, y down).
    SDL_Color pixel(int x, int y) { return target_->pixel(x, y); }
    Sprite* spriteAt(Node* parent, Texture* texture, Vec2 at) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(at);
        parent->addChild(sprite);
        return sprite;
    }

    std::optional<SoftwareTarget> target_;
};

TEST_P(Rendering, DesignAreaStretchesOnEachAxisWithYUp) {
    Scene* scene = runEmptyScene();
    spriteAt(scene, solidTexture(255, 0, 0), {100, 100});  // red, bottom left
    spriteAt(scene, solidTexture(0, 0, 255), {860, 540});  // blue, top right
    struct Case {
        int width, height;
    } cases[] = {{960, 640}, {480, 320}, {1200, 400}};
    for (const Case& c : cases) {
        target(c.width, c.height);
        float sx = c.width / 960.0f, sy = c.height / 640.0f;
        SDL_Color red = pixel(int(100 * sx), int((640 - 100) * sy));
        SDL_Color blue = pixel(int(860 * sx), int((640 - 540) * sy));
        SDL_Color empty = pixel(int(480 * sx), int(320 * sy));
        EXPECT_EQ(red.r, 255) << c.width << "x" << c.height;
        EXPECT_EQ(red.b, 0);
        EXPECT_EQ(blue.b, 255) << c.width << "x" << c.height;
        EXPECT_EQ(empty.r + empty.g + empty.b, 0);
        // The corners of the window are inside the design area (no bands): a sprite
        // covering the whole area colours them.
    }
}

TEST_P(Rendering, OpacityCascadesAndGlobalOrderWins) {
    target(960, 640);
    Scene* scene = runEmptyScene();
    Node* half = Node::create();
    half->setOpacity(128);
    scene->addChild(half);
    spriteAt(half, solidTexture(255, 255, 255), {200, 200});
    SDL_Color c = pixel(200, 440);
    EXPECT_NEAR(c.r, 128, 2);

    // Green is added later (drawn on top by tree order) but yellow's global order is higher.
    Sprite* yellow = spriteAt(scene, solidTexture(255, 255, 0), {500, 300});
    spriteAt(scene, solidTexture(0, 255, 0), {500, 300});
    yellow->setGlobalZOrder(5);
    c = pixel(500, 340);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
}

TEST_P(Rendering, FadeDarkensTheOldSceneThenLightensTheNew) {
    target(960, 640);
    Scene* old = runEmptyScene();
    spriteAt(old, solidTexture(255, 0, 0, 960), {480, 320});
    Scene* next = Scene::create();
    spriteAt(next, solidTexture(0, 0, 255, 960), {480, 320});
    Stage::instance().replaceScene(next, 0.4f);
    struct Case {
        int step;           // steps into the 12-step fade
        int red, blue;      // expected centre pixel
    } cases[] = {{0, 255, 0}, {3, 128, 0}, {6, 0, 0}, {9, 0, 128}};
    int done = 0;
    for (const Case& c : cases) {
        steps(c.step - done);
        done = c.step;
        SDL_Color p = pixel(480, 320);
        EXPECT_NEAR(p.r, c.red, 2) << "step " << c.step;
        EXPECT_NEAR(p.b, c.blue, 2) << "step " << c.step;
    }
    steps(12 - done);
    EXPECT_EQ(pixel(480, 320).b, 255);
}

TEST_P(Rendering, MissingPictureIsAVisiblePlaceholderReportedOnce) {
    TempDir dir;
    FileLookup::instance().setResourceRoot(dir.path());
    target(960, 640);
    Scene* scene = runEmptyScene();
    ASSERT_TRUE(Trace::open(dir.file("t.jsonl")));
    Sprite* a = Sprite::create("nowhere/ghost.png");
    Sprite* b = Sprite::create("nowhere/ghost.png");
    a->setPosition(300, 300);
    scene->addChild(a);
    scene->addChild(b);
    EXPECT_TRUE(a->texture()->isPlaceholder());
    EXPECT_GT(a->contentSize().width, 0);
    SDL_Color c = pixel(300 - 31, 640 - 300 - 31);  // the placeholder's pink border
    EXPECT_EQ(c.r, 255);
    EXPECT_LT(c.g, 100);
    Trace::close();
    std::string trace = dir.read("t.jsonl");
    EXPECT_EQ(trace, "{\"t\": 0, \"ev\": \"log\", \"text\": \"missing data file: nowhere/ghost.png\"}\n"
                     "{\"t\": 0, \"ev\": \"missing\", \"path\": \"nowhere/ghost.png\"}\n");
}

TEST_P(Rendering, EmptyingTheCacheLeavesPicturesInUseOnScreen) {
    target(960, 640);
    Scene* scene = runEmptyScene();
    Texture* red = solidTexture(255, 0, 0);
    TextureCache::instance().addTexture("red", red);
    spriteAt(scene, red, {100, 100});
    steps(1);
    TextureCache::instance().removeAllTextures();
    steps(1);
    EXPECT_EQ(pixel(100, 540).r, 255);
    EXPECT_EQ(TextureCache::instance().count(), 0u);

    TextureCache::instance().addTexture("unused", solidTexture(1, 2, 3));
    TextureCache::instance().addTexture("used", red);
    steps(1);
    TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::instance().count(), 1u);
    EXPECT_NE(TextureCache::instance().textureForKey("used"), nullptr);
}

// What lies wholly under an opaque rectangle drawn later is not sent at all; anything
// the eye could still see through or past the cover is.
TEST_P(Rendering, WhatAnOpaqueRectangleHidesIsLeftOut) {
    target(480, 320);
    struct Case {
        const char* cover;
        bool hides;
    } cases[] = {
        {"opaque, over the whole scene", true},
        {"opaque, over a part of the scene", true},
        {"one see-through pixel", false},
        {"at opacity 254", false},
        {"turned 30 degrees", false},
        {"added, not blended", false},
        {"beneath by global order", false},
        {"the sprite half outside it", false},
    };
    for (const Case& c : cases) {
        const std::string name = c.cover;
        Scene* scene = runEmptyScene();
        spriteAt(scene, solidTexture(255, 0, 0), {480, 320});
        const int side = name == "opaque, over a part of the scene" ? 400 : 960;
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 0, 255, 255));
        if (name == "one see-through pixel") static_cast<Uint32*>(pixels->pixels)[side * 3 + 7] = 0;
        Sprite* cover = spriteAt(scene, Texture::createWithSurface(pixels, "cover"), {480, 320});
        if (name == "at opacity 254") cover->setOpacity(254);
        if (name == "turned 30 degrees") cover->setRotation(30);
        if (name == "added, not blended") cover->setBlendMode(BlendMode::Additive);
        if (name == "beneath by global order") cover->setGlobalZOrder(-1);
        if (name == "the sprite half outside it") cover->setPosition({480 + 960 / 2 - 5, 320});

        const SDL_Color centre = pixel(240, 160);
        EXPECT_EQ(target_->renderer().lastOrder().size(), c.hides ? 1u : 2u) << name;
        if (c.hides) {
            EXPECT_EQ(centre.b, 255) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drawers, Rendering, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OnTheCpu" : "BySdl"; });
