// The engine's content pieces together on the game's own data: the princess rig from
// "girl.csb" blinking (eyeBlinkAni) with a sparkle particle system around her. Drawn
// with the software renderer; the frame is written to build/demo/princess-blink.png
// so it can be looked at.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "app/DataFolders.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

using namespace engine;

class PrincessDemo : public EngineTest {};

TEST_F(PrincessDemo, BlinksWithSparklesAroundHer) {
    auto& lookup = FileLookup::instance();
    lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
    app::useSearchFolders(lookup);

    Scene* scene = runEmptyScene();
    Node* girl = SceneFile::createNode("girl.csb");
    ASSERT_FALSE(girl->children().empty()) << "girl.csb did not load";
    // The rig stands on its root (her feet), drawn at full size: scaled down to fit.
    girl->setPosition(480, -120);
    girl->setScale(0.45f);
    scene->addChild(girl);
    Timeline* blink = SceneFile::createTimeline("girl.csb");
    girl->runAction(blink);
    blink->play("eyeBlinkAni", true);
    ParticleSystem* sparkles = ParticleSystem::create("successSparkle_small.plist");
    Node* lens = girl->findDescendant("lenz");
    ASSERT_NE(lens, nullptr);
    sparkles->setPosition(lens->worldBoundingBox().center());
    scene->addChild(sparkles, 10);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        Renderer renderer(sdl);
        std::set<std::string> eyeLooks;
        bool saved = false;
        // Two seconds: the blink range (120 frames at 60 fps) passes at least once.
        for (int step = 0; step < 60; ++step) {
            steps(1);
            renderer.drawStage();
            SDL_RenderFlush(sdl);
            // The eyelids as drawn (sparkles pass over the eyes too, so pixels alone would
            // change without a blink).
            if (Node* lids = girl->findDescendant("eyelids")) eyeLooks.insert(lids->isVisible() ? "closed" : "open");
            if (step == 50 && sparkles->particleCount() > 0) {
                std::string folder = std::filesystem::path(LAGOONETTE_TEST_DATA).parent_path() / "demo";
                std::filesystem::create_directories(folder);
                saved = IMG_SavePNG(surface, (folder + "/princess-blink.png").c_str()) == 0;
            }
        }
        EXPECT_GE(eyeLooks.size(), 2u) << "the eyes never changed: no blink";
        EXPECT_TRUE(saved);
        EXPECT_GT(sparkles->particleCount(), 0);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
