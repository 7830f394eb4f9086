// The shared vocabulary of every scene and popup: motion recipes (pulsing buttons,
// the nudging hint hand, frame animations), the princess's eye that follows the
// finger, the scene touch gate and the two scene-replacement operations.
//
// Animations keeps no state of its own: the touch gate is the settings key
// "touchState", one gate for the whole game. Recipes start actions that the node's
// action manager then owns; the nodes passed in are never owned here.
#pragma once

#include <string_view>

#include "bridge/loadBanner.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class Animations : public loadBanner {
public:
    // Building any scene or popup opens the touch gate, even before it is shown.
    Animations();
    const char* className() const override { return "Animations"; }

    // --- touch gate -------------------------------------------------------------
    static void enableSceneTouch();
    static void disableSceneTouch();
    // True while touches may act ("touchState", absent = true).
    static bool isSceneTouchEnable();
    // An open exit popup holds the gate shut: while held, opening it (a popup built
    // in the scene beneath, a late answer from the server) only asks for it. The last
    // release opens it when it was asked for since and `grantAsked` is set (the popup
    // went with its scene: the next scene, built meanwhile, asked for it); a popup
    // that closes releases without, and reopens the gate itself.
    static void holdSceneTouch();
    static void releaseSceneTouch(bool grantAsked);

    // --- scene replacement --------------------------------------------------------
    // Both replace the running scene by `scene` with a 0.4 s fade through black.
    static constexpr float fadeSeconds = 0.4f;
    static void runScene(engine::Scene* scene);
    static void runWithInterScene(engine::Scene* scene);

    // --- motion recipes (each starts one action on `node` and returns) -------------
    // Forever: wait t, scale to a in t, wait t, scale to b in t; the 4t cycle runs
    // through one bounce-in-out curve.
    static void scaleUpDown(engine::Node* node, float period, float scaleA, float scaleB);
    // Forever: move by (dx, dy) in t, back in t; the 2t cycle through one
    // exponential in-out curve.
    static void shakeNodeEase(engine::Node* node, float dx, float dy, float period);
    // Pictures "<prefix><index>.png" for index 0..count-1 (count-1..0 when `reverse`),
    // `secondsPerFrame` each, played `passes` times.
    static void playAnimation(engine::Node* node, int count, std::string_view prefix, float secondsPerFrame,
                              int passes, bool reverse);

    // --- eye-follow -----------------------------------------------------------------
    // Stops the lens's actions and places it (no animation) off `home` (its rest
    // position, parent space) toward `target` (design space):
    //   x = home.x + A * (target.x - X) / (960 - X), likewise y with 640 - Y,
    // where (X, Y) is the lens in world space. Each ratio is bounded to [-1, 1], so a
    // lens at or near the right or top edge moves at most A, like one near the centre.
    // A missing lens (nullptr) is left alone.
    static void iMover(float amplitude, engine::Node* node, engine::Vec2 home, engine::Vec2 target);
    // The offset iMover adds to `home` for a lens at world point `lens`.
    static engine::Vec2 eyeOffset(float amplitude, engine::Vec2 lens, engine::Vec2 target);
    // Quadrant of q seen from p: 1 right-above, 2 left-above, 3 left-below,
    // 4 right-below, 0 level on either axis.
    static int getQuardent(engine::Vec2 p, engine::Vec2 q);

    // The black mask every scene puts above the 640-high design area ("black.png",
    // anchor (0, 0), scale 9.8 x 10.0, at (0, 640), z 20): it covers the strip a banner
    // squeeze uncovers. Added to `layer` and named "blackMask".
    static void addBlackMask(engine::Node* layer);

    // --- stand-ins for a broken scene file ------------------------------------------
    // A plain button drawn from the placeholder picture (96 units square), named
    // `name` like the node a scene file the game cannot work without should have held
    // (the main menu's play, the popup's home, refresh and next), so the child can
    // always go on. The first stand-in for each node of each file says so in the log.
    static engine::Node* standInButton(std::string_view file, std::string_view name);
    // The log line of a stand-in, once for each node of each file (for stand-ins a
    // scene makes of its own kind, as the hub's buttons).
    static void sayStandIn(std::string_view file, std::string_view name);
};
