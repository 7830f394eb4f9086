#include "playthrough/SeenAndHeard.h"

#include <cstdio>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/content/FileLookup.h"
#include "services/Music.h"

namespace {

// Trace times are written with three decimals: two events of one step read the same.
constexpr double sameStep = 0.0005;

std::string seconds(double value, int decimals = 3) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f s", decimals, value);
    return text;
}

}  // namespace

SoundLengths::SoundLengths() {
    auto& lookup = engine::FileLookup::instance();
    lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
    lookup.clearSearchFolders();
    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) lookup.addSearchFolder(folder);
    engine::Audio::instance().open(true);
}

SoundLengths::~SoundLengths() {
    engine::Audio::instance().close();
    engine::FileLookup::instance().clearSearchFolders();
    engine::FileLookup::instance().resetReports();
}

double SoundLengths::seconds(const std::string& path) {
    auto found = known_.find(path);
    if (found != known_.end()) return found->second;
    double length = engine::Audio::instance().soundSeconds(path);
    known_.emplace(path, length);
    return length;
}

std::vector<SpokenLine> spokenLines(const Playthrough& run, SoundLengths& lengths) {
    std::vector<SpokenLine> lines;
    for (size_t i = 0; i < run.trace.size(); ++i) {
        const TraceLine& started = run.trace[i];
        if (started.ev != "effect" || !Music::isVoiceLine(started.str("path"))) continue;
        SpokenLine line{started.str("path"), started.t, started.t + lengths.seconds(started.str("path"))};
        for (size_t j = i + 1; j < run.trace.size() && run.trace[j].t < line.end; ++j) {
            if (run.trace[j].ev == "stop-effects" || run.trace[j].ev == "replace") {
                line.end = run.trace[j].t;
                break;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> overlappingVoiceLines(const Playthrough& run, SoundLengths& lengths) {
    std::vector<std::string> faults;
    std::vector<SpokenLine> lines = spokenLines(run, lengths);
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = i + 1; j < lines.size() && lines[j].start < lines[i].end - sameStep; ++j) {
            faults.push_back(lines[i].path + " (at " + seconds(lines[i].start) + ", " +
                             seconds(lengths.seconds(lines[i].path), 2) + " long) still speaks when " +
                             lines[j].path + " starts at " + seconds(lines[j].start));
        }
    }
    return faults;
}

std::vector<std::string> effectsStoppedAtOnce(const Playthrough& run) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < run.trace.size(); ++i) {
        if (run.trace[i].ev != "stop-effects") continue;
        for (size_t j = i; j-- > 0 && run.trace[i].t - run.trace[j].t < sameStep;) {
            if (run.trace[j].ev != "effect") continue;
            faults.push_back(run.trace[j].str("path") + " is stopped in the step it started (" +
                             seconds(run.trace[i].t) + ")");
        }
    }
    return faults;
}
