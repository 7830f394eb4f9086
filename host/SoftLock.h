// The monkey's soft-lock watch: a game is stuck when, for 30 s of simulated time, no
// way on is shown (neither back or next, nor a shown popup's buttons, nor the camera,
// nor an exit menu's buttons, nor the title screen's play or the hub's buttons), or a
// loading screen stays up for more than 30 s. Fed with what the trace says (scene
// changes, the loading-screen flag) and asked once a second with the running scene.
//
// A way on that is shown but leads nowhere when touched is the monkey's probe to find
// (Monkey.cpp); this watch only reads the scene tree. It owns nothing.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace host {

class SoftLockWatch {
public:
    static constexpr double kLongestStuckSeconds = 30;

    // The nodes of the running scene a child can see and touch to go on, front to back
    // as they are found: named as a way on, shown with all their ancestors, not faded
    // out, not shrunk to nothing, their centre on the screen.
    static std::vector<engine::Node*> shownWaysOn(engine::Node* scene);
    // The names of the nodes that lead on: "play", "home", "next", "refresh", an
    // activity's back and next ("backButton", or "back_btn" from its scene file), the
    // exit popup's "yes" and "no", hub buttons ("Button_3"), and every other "...Button"
    // but the sound button.
    static bool leadsOn(const std::string& name);
    // A node a child can see: it and all its ancestors visible, some opacity, some
    // size, its centre inside the 960 x 640 design area.
    static bool shown(engine::Node* node);

    void sceneReplaced(double now);
    void loadingScreen(bool up, double now);
    // Once a second: true (with `what` said) when the game is stuck.
    bool stuck(engine::Node* scene, bool inTransition, double now, std::string& what);

private:
    double wayOnLastSeen_ = 0;
    bool loading_ = false;
    double loadingSince_ = 0;
};

}  // namespace host
