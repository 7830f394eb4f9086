// The monkey's soft-lock watch: a game is stuck when, for 30 s of simulated time, no
// way on is shown (neither back or next, nor a shown popup's buttons, nor the camera,
// nor an exit menu's buttons, nor the title screen's play or the hub's buttons), or a
// loading screen stays up for more than 30 s of play and longer than any screen the
// game runs by itself (the time in the background, when the game's clocks stand still,
// does not count). An activity's screen goes after "load" + 1.2 s: 6.2 s as the game
// launches, 31.2 s at the longest "load" the promotion server may set (30 s, held by
// the screen); that one is play, not a lock. Told of scene changes from the trace and
// asked once a second with the running scene, whose tree it reads.
//
// An activity is stuck too, back and next working or not, when for 30 s of play (no
// loading screen up, not in the background) it has no tool armed and shows no way on
// but back and next: the longest any level's own scripts run between one tool and the
// next is well under that (a level finished shows its popup or camera, ways on).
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
    static constexpr double kLongestUnarmedSeconds = 30;
    // Past this a loading screen is stuck: 30 s, or the longest the game's own runs.
    static const double kLongestLoadingSeconds;

    // The nodes of the running scene a child can see and touch to go on, front to back
    // as they are found: named as a way on, shown with all their ancestors, not faded
    // out, not shrunk to nothing, their centre on the screen. While the grown-up check
    // is up, only its own close button.
    static std::vector<engine::Node*> shownWaysOn(engine::Node* scene);
    // The ways on a touch may find, seen or not: visible with all their ancestors and
    // of some size, though faded out (a popup's first frame) or off the screen.
    static std::vector<engine::Node*> waysOnATouchFinds(engine::Node* scene);
    // The names of the nodes that lead on: "play", "home", "next", "refresh", an
    // activity's back and next ("backButton", or "back_btn" from its scene file), the
    // exit popup's "no" (its "yes" waits for a grown-up), hub buttons ("Button_3"), and
    // every other "...Button" but the sound button.
    static bool leadsOn(const std::string& name);
    // A node a child can see: it and all its ancestors visible, some opacity, some
    // size, its centre inside the 960 x 640 design area.
    static bool shown(engine::Node* node);

    // The loading screen over the running scene, if one is up ("loadingScreen" in its
    // tree, shown with its ancestors).
    static engine::Node* loadingScreen(engine::Node* scene);

    // Whether `scene` is an activity's that offers nothing now: no tool armed, no way
    // on shown but back and next (its loading screen may be up).
    static bool activityOffersNothing(engine::Node* scene);

    void sceneReplaced(double now);
    // Once a second: true (with `what` said) when the game is stuck. `inBackground`:
    // the game is away, its clocks stopped.
    bool stuck(engine::Node* scene, bool inTransition, bool inBackground, double now, std::string& what);

private:
    double wayOnLastSeen_ = 0;
    double lastAsked_ = 0;
    bool loading_ = false;
    double loadingFor_ = 0;  // seconds of play the current loading screen has been up
    double unarmedFor_ = 0;  // seconds of play the activity has offered nothing
};

}  // namespace host
