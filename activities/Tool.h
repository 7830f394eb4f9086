// A tool is one row of a level's table: a thing the child touches, described once as
// data. The frame (ActivityScene) owns what every row shares: picking up, carrying
// under the finger that took it, arriving, letting go (home and idle again), tapping,
// counting scrub strokes and the tool's looping sound. A level arms a row when its step
// begins and is called back once, when the tool arrives (see activities/README.md).
//
//   static constexpr Tool dusterRow{.node = "duster", .grip = Grip::Scrub, .target = "dust",
//                                   .strokes = {"dust", -1, 50}, .home = {871, 318}, ...};
//
// Rows are plain constants: names of nodes (looked up when the row is armed), places
// in the 960 x 640 design space, timeline labels of the level's timeline table. Fields
// are written in the order below (designated initialisers); what a row leaves out keeps
// the default, which is "do nothing".
#pragma once

#include "engine/base/Geometry.h"

// A point of the design space, or none ("the hand stays where it is").
struct Place {
    bool set = false;
    engine::Vec2 at;
    constexpr Place() = default;
    constexpr Place(float x, float y) : set(true), at(x, y) {}
    constexpr explicit operator bool() const { return set; }
};

// How the finger uses the tool.
enum class Grip {
    Drag,   // picked up, carried, arrives when its box meets the target's box
    Tap,    // arrives when it is touched
    Scrub,  // picked up, carried; each move over the target is a stroke; arrives on the last
};

// When the spark under the finger goes out while the tool is carried.
enum class Spark { EveryMove, OverTarget, OnArrival, Never };

// A scrub tool's progress is the opacity (0..255) of a node, so it stays between drags.
struct Strokes {
    const char* progress = nullptr;  // the node whose opacity moves ("dust", the foam)
    int perStroke = 0;               // -1: the mess fades; +1: the foam grows
    int doneAt = 0;                  // the stroke whose opacity, read before it, has reached
                                     // this (<= when fading, >= when growing) arrives
};

// Animations::scaleUpDown's three values: the beat, the peak scale, the rest scale.
struct Pulse {
    bool set = false;
    float seconds = 0, peak = 1, rest = 1;
    constexpr Pulse() = default;
    constexpr Pulse(float seconds_, float peak_, float rest_) : set(true), seconds(seconds_), peak(peak_), rest(rest_) {}
};
// The beat of everything that waits to be touched, unless its level has its own.
inline constexpr Pulse kUsualPulse{0.3f, 1.1f, 1.0f};

inline constexpr int kKeepZ = -1000;  // a z value that leaves the local z as it is

struct Tool {
    // --- what is touched, and what counts as arriving --------------------------------
    const char* node = nullptr;    // its name (or a/b path) in the level, sceneRoot's children first
    Grip grip = Grip::Drag;
    const char* target = nullptr;  // drag and scrub: the node to meet ("pointingHand" for the hand)
    Strokes strokes{};             // scrub only
    bool answersHidden = false;    // its box answers while it is hidden (else only when shown)
    bool tapOnce = true;           // a tap disarms it; false: it answers every tap while armed

    // --- picking up (or tapping) -------------------------------------------------------
    bool click = true;             // the click (Music::clickSound)
    bool stopsActions = false;     // ends what runs on the node (its pulse)
    const char* idle = nullptr;    // its looping animation, on the timeline of the same label
    int liftedFrame = -1;          // the idle timeline holds this frame while in use (-1: no hold)
    int liftedZ = kKeepZ;
    Place liftedAnchor{};          // e.g. (0.5, 0.5): hangs centred under the finger
    const char* atRest = nullptr;  // drag: hidden while carried, shown again when let go (a stand)
    const char* inUse = nullptr;   // tap: the tool hides and this shows in its place
    Place handAt{};                // the pointing hand moves here (and nudges from here)
    bool showsHand = false;        // the pointing hand shows while the tool is carried
    int handZ = kKeepZ;
    const char* sound = nullptr;   // loops while the tool works: from a tap, a drag's arrival or a
                                   // scrub's first stroke over its target, until let go or the
                                   // step stops the sounds; never two tool loops at once
    Spark spark = Spark::EveryMove;

    // --- letting go (drag and scrub) -----------------------------------------------------
    Place home{};                  // where it jumps back to; none: it stays under the lifted finger,
                                   // still held, and the next finger to go down carries it on
    bool letGoSilences = false;    // letting go stops every sound, speech included
    Place restAnchor{};
    Pulse letGoPulse{};            // starts again when let go
};
