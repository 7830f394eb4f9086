// What a child sees and hears in a played run, checked from its trace and dumps: the
// princess never speaks two lines at once, no sound is stopped in the step it started
// (it would never be heard), and every tool an activity arms is whole on screen when
// the child takes it. Each check returns one message per fault; empty means all is well.
//
//   SoundLengths lengths;
//   for (const std::string& fault : overlappingVoiceLines(run, lengths)) ADD_FAILURE() << fault;
#pragma once

#include <map>
#include <string>
#include <vector>

#include "playthrough/Playthrough.h"

// How long each sound of the generated data plays, as the engine decodes it (asked
// once per path). Opens the engine's silent mixer on the test data while it lives.
class SoundLengths {
public:
    SoundLengths();
    ~SoundLengths();
    SoundLengths(const SoundLengths&) = delete;
    SoundLengths& operator=(const SoundLengths&) = delete;

    double seconds(const std::string& path);

private:
    std::map<std::string, double> known_;
};

// A voice line as the run spoke it: it ends at its length, or earlier at the first
// stop of every effect or scene replacement after it starts. (The sound service's one
// voice would cut it too, but a line the game lets run into the next is the fault
// this looks for.)
struct SpokenLine {
    std::string path;
    double start = 0;
    double end = 0;
};
std::vector<SpokenLine> spokenLines(const Playthrough& run, SoundLengths& lengths);

// "a.mp3 (at 12.0 s, 3.4 s long) still speaks when b.mp3 starts at 15.3 s", per pair.
std::vector<std::string> overlappingVoiceLines(const Playthrough& run, SoundLengths& lengths);

// "sounds/completion.mp3 is stopped in the step it started (41.067 s)", per effect.
std::vector<std::string> effectsStoppedAtOnce(const Playthrough& run);

// A script played with the running scene dumped just before every touch that names
// its node (`tap @X`, `down @X`, `drag @X ...`), so a tool is seen where and when the
// child takes it: once it has arrived, whatever slid it in after it was armed.
struct DumpedPlay {
    struct Touch {
        double t = 0;        // seconds from the launch
        std::string target;  // as the script names it: a node's name or a path A/B/C
        std::string dump;    // file in the run's folder
    };
    Playthrough run;
    std::vector<Touch> touches;
    std::vector<std::string> shots;  // the pictures the script takes (`shot FILE`)
};
DumpedPlay playWithDumps(const std::string& script, const Playthrough::Options& options = {});

// For every `arm` while `scene` runs (the first scene of that class name; "" for every
// scene), the tool's box (its touch zone; for a node without a size, its shown
// pictures) must lie inside the 960 x 640 design area at the first touch that takes
// it before it is armed again or its scene is left: "hammer, armed at 19.300 s, is
// taken at 20.000 s reaching [778, 252] to [1042, 373], past the 960 x 640 screen".
// A tool the walkthrough never takes by name is not looked at.
std::vector<std::string> armedToolsOffScreen(const DumpedPlay& play, const std::string& scene = "");

// Every picture the script shoots is written, a PNG of the 960 x 640 window: "hub.png
// was not written".
std::vector<std::string> unwrittenShots(const DumpedPlay& play);
