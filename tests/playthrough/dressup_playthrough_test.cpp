// Dress-up played from the hub by its walkthrough: both girls dressed in every
// category, then the camera. The photo must be taken once, handed to the Java side
// and show the stage as it was; when it cannot be written, nothing is handed over and
// the camera can be tapped again.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "playthrough/Playthrough.h"

namespace {

constexpr const char* kSavePhoto = R"({"calling_method_name":"savePhoto"})";

std::string walkthrough() {
    std::ifstream file(std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/GamePlaySceneDressUp.script");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Picture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(loaded);
        }
    }
    // The colour at a design-space point (y up) of a 960 x 640 picture.
    SDL_Color at(int x, int y) const {
        const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
        const uint8_t* p = pixels + (639 - y) * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

int distance(SDL_Color a, SDL_Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(DressUpPlaythrough, BothGirlsDressedAndOnePhotoSavedThatShowsThem) {
    Playthrough run = Playthrough::play(walkthrough());
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_GT(run.timeOf("replace", "scene", "GamePlaySceneDressUp"), 0) << run.traceText;

    auto captures = run.all("capture");
    ASSERT_EQ(captures.size(), 1u) << "three taps, one photo";
    EXPECT_TRUE(captures[0]->boolean("ok"));
    EXPECT_EQ(captures[0]->str("file"), "GalleryImageName.png");
    auto sent = run.all("to-java", "json", kSavePhoto);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_GE(sent[0]->t, captures[0]->t);
    EXPECT_EQ(run.all("effect", "path", "sounds/Camera.mp3").size(), 1u);
    // The scene stays until the child goes back to the shopping.
    double back = run.timeOf("replace", "scene", "GamePlaySceneShoping");
    EXPECT_GT(back, sent[0]->t + 2.0);
    EXPECT_LT(run.timeOf("replace", "scene", "GamePlaySceneDressUp"), captures[0]->t);
    EXPECT_EQ(run.all("missing").size(), 0u) << run.traceText;

    // The desktop Java side saved it into pictures/; it shows the stage of the frame
    // just before: the second girl's top and skirt, her crown, the ring, the stage. The
    // frame before is squeezed under the 50 px banner (to 0.921875 of its height,
    // toward the bottom edge); the photo is not.
    std::string saved = run.dataDir + "/pictures/Lagoonette-0001.png";
    ASSERT_TRUE(std::filesystem::exists(saved)) << run.output;
    Picture photo(saved), before(run.path("level6-before-photo.png"));
    ASSERT_TRUE(photo.surface && before.surface);
    ASSERT_EQ(photo.surface->w, 960);
    ASSERT_EQ(photo.surface->h, 640);
    struct Point {
        const char* what;
        int x, y;
    } points[] = {{"top", 475, 300}, {"skirt", 440, 180}, {"crown", 475, 470}, {"ring", 230, 150},
                  {"stage", 700, 300}, {"curtain", 40, 300}};
    auto squeezed = [](int y) { return int(std::lround(y * 0.921875)); };
    for (const Point& p : points)
        EXPECT_LT(distance(photo.at(p.x, p.y), before.at(p.x, squeezed(p.y))), 24) << p.what;
    // No band at the top: where the window shows the banner, the photo shows the stage,
    // not black.
    const SDL_Color black{0, 0, 0, 255};
    for (int x : {40, 480, 920}) EXPECT_GT(distance(photo.at(x, 630), black), 150) << x;
    // The level's buttons are left out: back (69, 574) and the camera (647, 577).
    for (Point p : {Point{"back", 69, 574}, Point{"camera", 647, 577}})
        EXPECT_GT(distance(photo.at(p.x, p.y), before.at(p.x, squeezed(p.y))), 60) << p.what;
    // Not a blank picture: the girl and the stage differ.
    EXPECT_GT(distance(photo.at(475, 300), photo.at(700, 300)), 60);
    std::error_code ignored;
    std::filesystem::copy_file(saved, std::string(LAGOONETTE_SHOTS_DIR) + "/level6-photo.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

// The photo file cannot be written (a folder stands where it goes): no "savePhoto",
// and the camera takes another try when tapped again.
TEST(DressUpPlaythrough, APhotoThatCannotBeWrittenIsNotHandedOverAndTheCameraTriesAgain) {
    auto data = std::make_shared<TempDir>();
    std::filesystem::create_directories(data->file("GalleryImageName.png"));
    data->write("GalleryImageName.png/keep", "a folder where the photo should go");
    Playthrough::Options options;
    options.dataDir = data->path();
    Playthrough run = Playthrough::play(walkthrough(), options);
    ASSERT_EQ(run.status, 0) << run.output;

    auto captures = run.all("capture");
    ASSERT_EQ(captures.size(), 2u) << "the tap at once takes none, the later one tries again";
    for (const TraceLine* capture : captures) EXPECT_FALSE(capture->boolean("ok"));
    EXPECT_TRUE(run.all("to-java", "json", kSavePhoto).empty());
    EXPECT_EQ(run.all("effect", "path", "sounds/Camera.mp3").size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(data->file("pictures")));
}

}  // namespace
