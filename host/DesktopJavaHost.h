// The desktop stand-in for the app's Java side (--java-host desktop). It answers the
// game's messages the way the Android side does, in simulated time (delays counted in
// frame steps, so runs stay deterministic), and shows the banner and the interstitial
// the host draws over the game as house ads for one of the publisher's games (the
// pictures "adStandIn/banner.png" and "adStandIn/interstitial.png" of the game data):
//
//   "loadAdMobBanner"           after 15 steps (0.5 s) sends "returnFromBanner" with
//                               {"bundleid": "<height>"}: 32 px for a window up to 400 px
//                               high, 50 px up to 720 px, else 90 px (the banner sizes of a
//                               phone, a large phone, a tablet); the banner is then loaded
//   "requestAdMobInterstitial"  prepares an interstitial (no answer)
//   "loadAdMobInterstitial"     shows it: a full-window cover for 60 steps (2 s), then
//                               sends "onCloseReturn" (no parameters). Like the
//                               device's, the cover has the screen while it shows: the
//                               back key and fingers put down then do not reach the game
//                               (holdsInput; the host and the script player ask it)
//   "showAd" / "hideAd"         show / hide the banner strip (once a banner is loaded)
//   "savePhoto"                 copies "GalleryImageName.png" of the writable folder to
//                               "pictures/Lagoonette-NNNN.png" there, the first free NNNN
//   anything else               a log line, no answer
//
// Answers go through the bridge's inner entry like any message from Java. Owned by the
// engine's Java channel once installed; it owns its step hook.
#pragma once

#include <string>
#include <vector>

#include "engine/base/StepRate.h"
#include "engine/platform/JavaChannel.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class DesktopJavaHost : public engine::JavaChannel {
public:
    static constexpr int kBannerAnswerSteps = engine::kStepsPerSecond / 2;
    static constexpr int kInterstitialSteps = 2 * engine::kStepsPerSecond;

    DesktopJavaHost();
    ~DesktopJavaHost() override;

    void send(const std::string& json) override;

    // The banner height for a window `windowHeight` pixels high.
    static int bannerHeightFor(int windowHeight);
    // Draws the banner strip (and an interstitial's cover) over the frame.
    void drawOverlay(SDL_Renderer* renderer);

    bool bannerVisible() const { return bannerVisible_; }
    bool interstitialShowing() const { return interstitialUntil_ > 0; }
    // True while the installed Java channel is this stand-in and its interstitial shows.
    static bool holdsInput();

private:
    void answerLater(int steps, const std::string& text);
    void step();
    void savePhoto();

    // A stand-in picture as a texture of the renderer it was made for.
    struct Picture {
        SDL_Texture* texture = nullptr;  // owned
        int width = 0, height = 0;
        unsigned char edge[3] = {0, 0, 0};  // the colour at the middle of its left edge
    };
    void makePictures(SDL_Renderer* renderer);
    void dropPictures();
    static void drawPicture(SDL_Renderer* renderer, const Picture& picture, int x, int y, int width, int height);

    struct Answer {
        long long dueStep;
        std::string text;
    };
    std::vector<Answer> answers_;
    int hookId_ = 0;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    int bannerHeight_ = 0;
    long long interstitialUntil_ = 0;  // step the cover goes at; 0 = none
    SDL_Renderer* picturesFor_ = nullptr;  // not owned: the renderer the pictures belong to
    Picture banner_, interstitial_;
};

}  // namespace host
