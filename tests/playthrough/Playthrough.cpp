/*
 * Runs the host binary as a child process on a script in a temporary folder, then turns what it
 * left there into a Playthrough that tests can query. play() works in a fixed order: write the
 * script, run the command, read the trace, compare the pictures, copy them out, parse the trace.
 * The queries on events search the parsed lines in memory, while settings() goes back to the data
 * folder. Bad pictures and bad trace lines become non-fatal test failures, so the caller still
 * gets the run; the exit status is only stored for the test to check.
 */
#include "playthrough/Playthrough.h"

#include "playthrough/ShotCheck.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// Takes over the caller's reference and drops it with the last copy. Pass a new reference, not the
// borrowed one json_object_get returns.
std::shared_ptr<json_t> own(json_t* value) { return std::shared_ptr<json_t>(value, json_decref); }

}  // namespace

std::string TraceLine::str(const char* key) const {
    json_t* value = json_object_get(fields.get(), key);
    return json_is_string(value) ? json_string_value(value) : std::string();
}
// A missing or non-numeric field reads 0; has() tells that from a real 0.
double TraceLine::num(const char* key) const { return json_number_value(json_object_get(fields.get(), key)); }
bool TraceLine::boolean(const char* key) const { return json_is_true(json_object_get(fields.get(), key)); }
bool TraceLine::has(const char* key) const { return json_object_get(fields.get(), key) != nullptr; }

json_t* findInDump(json_t* node, const std::string& name) {
    // Lets a caller pass a json_object_get result unchecked. The node returned is borrowed, so it
    // is valid only while the dump it came from is held.
    if (!node) return nullptr;
    const char* own = json_string_value(json_object_get(node, "name"));
    if (own && name == own) return node;
    json_t* children = json_object_get(node, "children");
    for (size_t i = 0; i < json_array_size(children); ++i) {
        if (json_t* found = findInDump(json_array_get(children, i), name)) return found;
    }
    return nullptr;
}

std::vector<double> boxInDump(json_t* node) {
    std::vector<double> values;
    size_t index;
    json_t* value;
    json_array_foreach(json_object_get(node, "box"), index, value) values.push_back(json_number_value(value));
    return values;
}

Playthrough Playthrough::play(const std::string& script, const Options& options) {
    Playthrough run;
    run.dir = std::make_shared<TempDir>();
    run.dir->write("script.txt", script);
    run.dataDir = options.dataDir.empty() ? run.dir->file("data") : options.dataDir;
    // The shell splits this string, so extraArguments can hold several arguments separated by
    // spaces.
    std::string command = std::string(LAGOONETTE_HOST_BINARY) + " --headless --seed " + std::to_string(options.seed) +
                          " --script " + run.dir->file("script.txt") + " --trace " + run.dir->file("trace.jsonl") +
                          " --data-dir " + run.dataDir + " " + options.extraArguments + " 2>&1";
    // Paths the script names (dump, shot) are relative to the run's folder.
    command = "cd " + run.dir->path() + " && " + command;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // Reads until the host closes its end. Waiting in pclose first could hang, with the host
        // blocked on a full pipe.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        int raw = pclose(pipe);
        // An exit code of 3 gives 3; a host killed by a signal gives -1, the same as one that
        // never started.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    run.traceText = run.dir->read("trace.jsonl");
    // Every picture a playthrough shoots looks like its reference, and is kept in the
    // build (build/shots/) to be looked at after the tests, with its difference when
    // it does not.
    std::error_code ignored;
    // Listed before comparing, because a comparison that fails adds a "-diff.png" to this same
    // folder, and that must not be compared in turn.
    std::vector<std::string> shotsTaken;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir->path(), ignored)) {
        if (entry.path().extension() == ".png") shotsTaken.push_back(entry.path().string());
    }
    for (const std::string& shot : shotsTaken) {
        std::string fault = shots::compareWithReference(shot);
        if (!fault.empty()) ADD_FAILURE() << fault << " (both kept in build/shots)";
    }
    std::filesystem::create_directories(LAGOONETTE_SHOTS_DIR, ignored);
    // A difference an earlier run left for a shot that now matches goes.
    for (const std::string& shot : shotsTaken) {
        // For hub.png this removes hub-diff.png. It has to come before the copy below, which
        // brings in the new difference if this run made one.
        const std::filesystem::path taken(shot);
        std::filesystem::remove(std::filesystem::path(LAGOONETTE_SHOTS_DIR) / (taken.stem().string() + "-diff.png"),
                                ignored);
    }
    for (const auto& entry : std::filesystem::directory_iterator(run.dir->path(), ignored)) {
        if (entry.path().extension() == ".png")
            std::filesystem::copy_file(entry.path(), std::filesystem::path(LAGOONETTE_SHOTS_DIR) / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
    }
    std::string problem;
    if (!readTrace(run.traceText, run.trace, problem)) ADD_FAILURE() << "the trace is not JSON Lines: " << problem;
    return run;
}

// Lines read before a bad one stay in `out`. Empty text succeeds with no lines, but a blank line
// between events fails.
bool readTrace(const std::string& text, std::vector<TraceLine>& out, std::string& problem) {
    out.clear();
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        json_error_t error;
        // Without this flag jansson refuses a string that holds an escaped NUL.
        json_t* object = json_loadb(line.data(), line.size(), JSON_ALLOW_NUL, &error);
        if (!object || !json_is_object(object) || !json_is_number(json_object_get(object, "t")) ||
            !json_is_string(json_object_get(object, "ev"))) {
            problem = "line " + std::to_string(number) + ": " + (object ? "not an event" : error.text) + ": " +
                      line.substr(0, 200);
            // `object` is null when the line did not parse, which json_decref accepts.
            json_decref(object);
            return false;
        }
        TraceLine entry;
        // Must come before str() below, which reads through `fields`.
        entry.fields = own(object);
        entry.t = json_number_value(json_object_get(object, "t"));
        entry.ev = entry.str("ev");
        out.push_back(std::move(entry));
    }
    return true;
}

// The pointers lead into `trace`: they last as long as this Playthrough does and its trace is not
// changed.
std::vector<const TraceLine*> Playthrough::all(const std::string& ev, const char* key, const std::string& value) const {
    std::vector<const TraceLine*> found;
    for (const TraceLine& line : trace) {
        if (line.ev != ev) continue;
        // str() gives "" for a missing field, so a key with an empty value also matches lines
        // without that key.
        if (key && line.str(key) != value) continue;
        found.push_back(&line);
    }
    return found;
}

const TraceLine* Playthrough::first(const std::string& ev, const char* key, const std::string& value) const {
    auto found = all(ev, key, value);
    return found.empty() ? nullptr : found.front();
}

double Playthrough::timeOf(const std::string& ev, const char* key, const std::string& value) const {
    const TraceLine* line = first(ev, key, value);
    return line ? line->t : -1;
}

// Reads the file anew at each call. A file that is not valid JSON gives nullptr too.
std::shared_ptr<json_t> Playthrough::settings() const {
    json_error_t error;
    json_t* object = json_load_file((dataDir + "/settings.json").c_str(), 0, &error);
    return object ? own(object) : nullptr;
}

std::string Playthrough::path(const std::string& name) const { return dir->file(name); }
