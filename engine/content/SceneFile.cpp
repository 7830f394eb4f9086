/*
 * Turns a JSON scene file into a tree of nodes and a timeline. loadDocument finds the file and,
 * when its time or size differs from the cached entry, has Parser read it into a SceneDocument,
 * which holds plain descriptions instead of live nodes. createNode builds a new tree from that
 * description at each call, while createTimeline passes the shared constant timeline data to
 * Timeline::create. A fault inside the file is logged, kept with the cached entry and passed over
 * so that the rest still loads. A missing or broken file gives an empty node or an empty timeline,
 * and problems() reports what was found along the same path.
 */
#include "engine/content/SceneFile.h"

#include <jansson.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/ParticleSystem.h"
#include "engine/scene/Bone.h"
#include "engine/scene/ButtonWidget.h"
#include "engine/scene/Label.h"
#include "engine/scene/Skeleton.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr const char* kFormatName = "lagoonette-scene";
// An upper bound: a file with a higher number is logged and still read, and one with no version at
// all passes without a word.
constexpr int kFormatVersion = 1;
constexpr const char* kDefaultFont = "fonts/ARLRDBD_0.TTF";
constexpr float kDefaultFontSize = 32;
// What a scene file may say before it is held at a bound (and logged): places within a
// hundred screens of the design area, sizes of a few screens, scales of a thousand,
// animations of at most two minutes at 60 frames a second (the game's longest runs
// 18 s), 10 to 240 frames a second.
constexpr float kFarthest = 100000;
constexpr float kLargestSize = 16384;
constexpr float kLargestScale = 1000;
constexpr int kLongestFrame = 7200;
constexpr float kSlowestFps = 10, kFastestFps = 240;

enum class NodeKind { Plain, Sprite, Skeleton, Bone, Button, Text, Particle };

// One node as the file describes it; built into fresh nodes on every load.
struct NodeSpec {
    std::string name;
    NodeKind kind = NodeKind::Plain;
    Vec2 position;
    // Left empty when the file gives none, so that build() can pick the anchor by kind through
    // defaultAnchor. A fixed default here would hide that the file was silent.
    std::optional<Vec2> anchor;
    // Empty means the node keeps whatever size its factory gave it; an explicit [0, 0] is a set
    // value and is applied.
    std::optional<Size> size;
    Vec2 scale{1, 1};
    float rotation = 0;
    int z = 0;
    bool visible = true;
    uint8_t opacity = 255;
    Color3 color;
    std::string picture;
    std::string normal, pressed, disabled;
    bool enabled = true;
    std::string text, font = kDefaultFont;
    float fontSize = kDefaultFontSize;
    std::string file;
    // A vector may be declared on a type still being defined, which is what lets a spec own its
    // children by value and the whole tree be copied or freed with its root.
    std::vector<NodeSpec> children;
};

// What one parse yields. Once cached it is shared as const, so building nodes from it must never
// write into it; the timeline has its own shared pointer because it can outlive the cache entry.
struct SceneDocument {
    NodeSpec root;
    std::shared_ptr<const TimelineData> timeline;
};

// What reading a file found wrong, as logged (without the "scene file F: " prefix).
using Problems = std::vector<std::string>;

// Gives back the one reference that json_loadb hands out, which frees the whole JSON tree. Values
// got by json_object_get and json_array_get are borrowed and must not be released separately.
struct JsonDeleter {
    void operator()(json_t* json) const { json_decref(json); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// Reads one document, logging each problem as "scene file F: ..." and going on.
class Parser {
public:
    // The file name is copied but the problem list is held by reference, so the list has to
    // outlive the parser.
    Parser(std::string_view file, Problems& problems) : file_(file), problems_(problems) {}

    // nullptr when the text is not a scene file at all (then `broken` says why).
    std::shared_ptr<SceneDocument> parse(std::string_view text, std::string& broken) {
        json_error_t error;
        // The length is passed along, so the text needs no terminating zero. Every json_t pointer
        // used below points into this tree and dies with it, which is why the specs copy their
        // strings out.
        JsonPtr json(json_loadb(text.data(), text.size(), 0, &error));
        if (!json) {
            broken = "line " + std::to_string(error.line) + ": " + error.text;
            return nullptr;
        }
        if (!json_is_object(json.get())) {
            broken = "the document is not a JSON object";
            return nullptr;
        }
        json_t* format = json_object_get(json.get(), "format");
        // A missing "format" is accepted; one that is present must be a string and match exactly,
        // or the whole file is refused.
        if (format && (!json_is_string(format) || std::string(json_string_value(format)) != kFormatName)) {
            broken = std::string("\"format\" is not \"") + kFormatName + "\"";
            return nullptr;
        }
        json_t* version = json_object_get(json.get(), "version");
        // A version that is not an integer also lands here and is logged as "?". Neither case
        // stops the reading.
        if (version && (!json_is_integer(version) || json_integer_value(version) > kFormatVersion))
            problem("version %s is newer than this game reads (%d); reading it anyway",
                    json_is_integer(version) ? std::to_string(json_integer_value(version)).c_str() : "?",
                    kFormatVersion);
        json_t* root = json_object_get(json.get(), "root");
        if (!json_is_object(root)) {
            broken = "no \"root\" node";
            return nullptr;
        }
        auto document = std::make_shared<SceneDocument>();
        readNode(root, document->root, "root");
        // The document's own "size" is a fallback for a plain or skeleton root that states none.
        // The other kinds are left out, so a sprite root, for one, keeps the size its factory
        // gives it. This has to follow readNode, which settles both the kind and the size of the
        // root.
        if (!document->root.size && (document->root.kind == NodeKind::Plain || document->root.kind == NodeKind::Skeleton)) {
            Vec2 size;
            if (json_t* area = json_object_get(json.get(), "size"); area && readPair(area, size))
                document->root.size = Size(size.x, size.y);
        }
        // The names are gathered from the finished tree before the timeline is read, because
        // readTracks checks each track's node against them.
        std::set<std::string> names;
        collectNames(document->root, names);
        document->timeline = readTimeline(json_object_get(json.get(), "timeline"), names);
        return document;
    }

private:
    // Logs one problem and keeps it for SceneFile::problems. The attribute counts from 2 because
    // the hidden this is argument 1; with it the compiler can check the arguments against the
    // format. Text past 511 characters is cut off.
    void problem(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[512];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        logWarning("scene file %s: %s", file_.c_str(), text);
        problems_.push_back(text);
    }

    // Takes integers and reals alike and leaves out untouched on failure, so a default already
    // stored there survives. Infinite values and NaN are refused, which the range checks in
    // bound() count on: NaN would fail both comparisons and pass through std::clamp unchanged.
    static bool readNumber(json_t* json, float& out) {
        if (!json_is_number(json)) return false;
        double value = json_number_value(json);
        if (!std::isfinite(value)) return false;
        out = float(value);
        return true;
    }
    static bool readPair(json_t* json, Vec2& out) {
        if (!json_is_array(json) || json_array_size(json) != 2) return false;
        // Both halves go into locals first, so that [5, "x"] leaves the caller's pair whole
        // instead of half replaced.
        float x, y;
        if (!readNumber(json_array_get(json, 0), x) || !readNumber(json_array_get(json, 1), y)) return false;
        out = Vec2(x, y);
        return true;
    }
    // [x, y] or one number for both.
    static bool readPairOrNumber(json_t* json, Vec2& out) {
        float both;
        if (readNumber(json, both)) {
            out = Vec2(both, both);
            return true;
        }
        return readPair(json, out);
    }
    // Rounds before clamping: 127.6 becomes 128, 300 becomes 255 and -4 becomes 0.
    static uint8_t clampByte(float value) { return uint8_t(std::clamp(std::lround(value), 0L, 255L)); }

    // A value past what the game can show or wait for (a node a million screens away,
    // a scale that fills the sky, an animation of days) is held at the bound, and said.
    void bound(float& value, float low, float high, const std::string& name, const char* key) {
        if (value >= low && value <= high) return;
        const float held = std::clamp(value, low, high);
        problem("node '%s': \"%s\" %g is out of range; held at %g", name.c_str(), key, double(value), double(held));
        value = held;
    }
    // Each axis is held on its own: a position of [150000, 20] becomes [100000, 20], and one
    // message covers both.
    void bound(Vec2& value, float low, float high, const std::string& name, const char* key) {
        if (value.x >= low && value.x <= high && value.y >= low && value.y <= high) return;
        const Vec2 held(std::clamp(value.x, low, high), std::clamp(value.y, low, high));
        problem("node '%s': \"%s\" [%g, %g] is out of range; held at [%g, %g]", name.c_str(), key, double(value.x),
                double(value.y), double(held.x), double(held.y));
        value = held;
    }
    // Frames past the longest animation a scene may run.
    int boundFrame(int frame, const char* what, const std::string& name) {
        if (frame <= kLongestFrame) return frame;
        problem("%s '%s': frame %d is out of range; held at %d", what, name.c_str(), frame, kLongestFrame);
        return kLongestFrame;
    }

    // Field readers for nodes: absent keeps the default; a wrong type is logged.
    template <class Reader>
    void field(json_t* node, const char* key, const std::string& name, const char* expected, Reader read) {
        json_t* value = json_object_get(node, key);
        if (value && !read(value)) problem("node '%s': \"%s\" should be %s", name.c_str(), key, expected);
    }
    void stringField(json_t* node, const char* key, const std::string& name, std::string& out) {
        field(node, key, name, "a string", [&](json_t* v) {
            if (!json_is_string(v)) return false;
            out = json_string_value(v);
            return true;
        });
    }

    // A file the data names: only inside the data folders (FileLookup::isDataName).
    void pathField(json_t* node, const char* key, const std::string& name, std::string& out) {
        // A name that fails the check is reported just like a wrong type, and out keeps its
        // earlier value: a refused "font" leaves the default font in place.
        field(node, key, name, "a file name inside the data", [&](json_t* v) {
            if (!json_is_string(v) || !FileLookup::isDataName(json_string_value(v))) return false;
            out = json_string_value(v);
            return true;
        });
    }

    // Fills one spec and, through readChildren, the subtree under it. The name comes first because
    // the other readers need it for their messages, and the kind comes before the content because
    // readContent asks for a "file" on particle nodes.
    void readNode(json_t* json, NodeSpec& spec, const std::string& where) {
        if (json_t* name = json_object_get(json, "name")) {
            if (json_is_string(name)) spec.name = json_string_value(name);
            else problem("a node under '%s' has a \"name\" that is not a string", where.c_str());
        }
        // An unnamed node is described by its nearest named ancestor. In a node "panel", an
        // unnamed child is "(unnamed, under panel)", and an unnamed child of that child reads the
        // same, because where is handed down unchanged.
        const std::string label = spec.name.empty() ? "(unnamed, under " + where + ")" : spec.name;
        readKind(json, spec, label);
        readPlacement(json, spec, label);
        readLook(json, spec, label);
        readContent(json, spec, label);
        readChildren(json, spec, label, spec.name.empty() ? where : spec.name);
    }

    // Where the node sits in its parent: position, anchor, size, scale, rotation, z.
    void readPlacement(json_t* json, NodeSpec& spec, const std::string& label) {
        field(json, "position", label, "[x, y]", [&](json_t* v) { return readPair(v, spec.position); });
        // Runs whether or not the field was there; the default lies within the range, so an absent
        // position logs nothing.
        bound(spec.position, -kFarthest, kFarthest, label, "position");
        field(json, "anchor", label, "[x, y]", [&](json_t* v) {
            Vec2 anchor;
            if (!readPair(v, anchor)) return false;
            spec.anchor = anchor;
            return true;
        });
        field(json, "size", label, "[width, height] (not negative)", [&](json_t* v) {
            Vec2 size;
            // A negative size is refused outright and leaves the optional empty, while one that is
            // too large is held at the bound: [20000, 100] becomes [16384, 100].
            if (!readPair(v, size) || size.x < 0 || size.y < 0) return false;
            bound(size, 0, kLargestSize, label, "size");
            spec.size = Size(size.x, size.y);
            return true;
        });
        field(json, "scale", label, "[sx, sy] or a number", [&](json_t* v) { return readPairOrNumber(v, spec.scale); });
        // The range reaches below zero, so negative scales, which mirror a node, pass through.
        bound(spec.scale, -kLargestScale, kLargestScale, label, "scale");
        field(json, "rotation", label, "a number", [&](json_t* v) { return readNumber(v, spec.rotation); });
        field(json, "z", label, "an integer", [&](json_t* v) {
            if (!json_is_integer(v)) return false;
            // Clamped in jansson's wide integer type before narrowing to int, so a huge number
            // cannot wrap round to the wrong end. Unlike the other bounds this one is not logged.
            spec.z = int(std::clamp<json_int_t>(json_integer_value(v), -1000000, 1000000));
            return true;
        });
    }

    // How it shows: visible, opacity, colour.
    void readLook(json_t* json, NodeSpec& spec, const std::string& label) {
        field(json, "visible", label, "true or false", [&](json_t* v) {
            if (!json_is_boolean(v)) return false;
            spec.visible = json_is_true(v);
            return true;
        });
        field(json, "opacity", label, "a number 0..255", [&](json_t* v) {
            float opacity;
            if (!readNumber(v, opacity)) return false;
            spec.opacity = clampByte(opacity);
            return true;
        });
        field(json, "color", label, "[r, g, b]", [&](json_t* v) {
            if (!json_is_array(v) || json_array_size(v) != 3) return false;
            // The three parts are collected first, so one bad part leaves the default colour
            // untouched and never gives a mixture.
            float c[3];
            for (size_t i = 0; i < 3; ++i)
                if (!readNumber(json_array_get(v, i), c[i])) return false;
            spec.color = Color3{clampByte(c[0]), clampByte(c[1]), clampByte(c[2])};
            return true;
        });
    }

    // What it shows: pictures, button states, text and font, a particle file.
    void readContent(json_t* json, NodeSpec& spec, const std::string& label) {
        pathField(json, "picture", label, spec.picture);
        pathField(json, "normal", label, spec.normal);
        pathField(json, "pressed", label, spec.pressed);
        pathField(json, "disabled", label, spec.disabled);
        field(json, "enabled", label, "true or false", [&](json_t* v) {
            if (!json_is_boolean(v)) return false;
            spec.enabled = json_is_true(v);
            return true;
        });
        stringField(json, "text", label, spec.text);
        pathField(json, "font", label, spec.font);
        field(json, "fontSize", label, "a positive number", [&](json_t* v) {
            return readNumber(v, spec.fontSize) && spec.fontSize > 0;
        });
        // Raises small sizes as well as holding large ones: a positive 0.5 becomes 1.
        bound(spec.fontSize, 1, kLargestSize, label, "fontSize");
        pathField(json, "file", label, spec.file);
        if (spec.kind == NodeKind::Particle && spec.file.empty())
            problem("particle node '%s' names no \"file\"", label.c_str());
    }

    // `under`: the name problems of unnamed children say they are under.
    void readChildren(json_t* json, NodeSpec& spec, const std::string& label, const std::string& under) {
        json_t* children = json_object_get(json, "children");
        if (!children) return;
        if (!json_is_array(children)) {
            problem("node '%s': \"children\" should be a list", label.c_str());
            return;
        }
        // Each child is filled through a reference to the last element. Reading it recursively
        // grows that child's own list and not this one, so the reference holds until the next
        // emplace_back.
        spec.children.reserve(json_array_size(children));
        for (size_t i = 0; i < json_array_size(children); ++i) {
            json_t* child = json_array_get(children, i);
            if (!json_is_object(child)) {
                // The number is the position in the file's list, skipped entries included, so it
                // can be looked up directly. Only this entry is lost; its siblings are still read.
                problem("child %zu of '%s' is not a node object; skipped", i, label.c_str());
                continue;
            }
            spec.children.emplace_back();
            readNode(child, spec.children.back(), under);
        }
    }

    // Sets the kind by exact, case-sensitive name. When the key is missing, not a string or
    // unknown, the spec stays Plain, so the node keeps its place and its children still have a
    // parent.
    void readKind(json_t* json, NodeSpec& spec, const std::string& label) {
        static const std::map<std::string, NodeKind> kinds = {
            {"node", NodeKind::Plain},     {"sprite", NodeKind::Sprite}, {"skeleton", NodeKind::Skeleton},
            {"bone", NodeKind::Bone},      {"button", NodeKind::Button}, {"text", NodeKind::Text},
            {"particle", NodeKind::Particle},
        };
        json_t* kind = json_object_get(json, "kind");
        if (!json_is_string(kind)) {
            problem("node '%s' has no \"kind\"; loaded as a plain node", label.c_str());
            return;
        }
        auto found = kinds.find(json_string_value(kind));
        if (found == kinds.end()) {
            problem("node '%s' has the unknown kind '%s'; loaded as a plain node", label.c_str(),
                    json_string_value(kind));
            return;
        }
        spec.kind = found->second;
    }

    static void collectNames(const NodeSpec& spec, std::set<std::string>& names) {
        names.insert(spec.name);
        for (const NodeSpec& child : spec.children) collectNames(child, names);
    }

    // Never returns nullptr: a file without a timeline gets data with no animations and no tracks.
    // The file name is set before the early returns so that even empty data can be traced to its
    // source.
    std::shared_ptr<const TimelineData> readTimeline(json_t* json, const std::set<std::string>& names) {
        auto data = std::make_shared<TimelineData>();
        data->file = file_;
        if (!json) return data;
        if (!json_is_object(json)) {
            problem("\"timeline\" is not an object; the file has no animations");
            return data;
        }
        if (json_t* fps = json_object_get(json, "fps")) {
            float value = 0;
            // Three outcomes: 24 is taken as it is, 5 is held at 10 and 500 at 240 with a message,
            // and zero, a negative number or a wrong type keeps the default already in data.
            if (readNumber(fps, value) && value >= kSlowestFps && value <= kFastestFps) data->fps = value;
            else if (readNumber(fps, value) && value > 0) {
                data->fps = std::clamp(value, kSlowestFps, kFastestFps);
                problem("timeline \"fps\" %g is out of range; held at %g", double(value), double(data->fps));
            } else problem("timeline \"fps\" should be a number above 0; using %g", double(data->fps));
        }
        // Both readers push this up to the last frame they accept, and it then serves as the
        // duration. With an animation ending at 90 and a last key at 120 the duration is 120; an
        // explicit "duration" of 100 replaces that, even though it is shorter.
        int lastFrame = 0;
        readAnimations(json_object_get(json, "animations"), *data, lastFrame);
        readTracks(json_object_get(json, "tracks"), *data, names, lastFrame);
        data->duration = lastFrame;
        if (json_t* duration = json_object_get(json, "duration")) {
            // The first cut at 10000000 makes the narrowing to int harmless; boundFrame then
            // brings the value down to the longest run and logs it.
            if (json_is_integer(duration) && json_integer_value(duration) >= 0)
                data->duration = boundFrame(int(std::min<json_int_t>(json_integer_value(duration), 10000000)),
                                            "timeline", "duration");
            else problem("timeline \"duration\" should be a frame number; using %d", lastFrame);
        }
        return data;
    }

    // Two limits work together: a frame above 10000000 is refused here and its animation or key is
    // skipped, while 8000 is accepted here and afterwards held at 7200 by boundFrame.
    static bool readFrame(json_t* json, int& out) {
        if (!json_is_integer(json)) return false;
        json_int_t value = json_integer_value(json);
        if (value < 0 || value > 10000000) return false;
        out = int(value);
        return true;
    }

    void readAnimations(json_t* json, TimelineData& data, int& lastFrame) {
        if (!json) return;
        if (!json_is_array(json)) {
            problem("timeline \"animations\" should be a list");
            return;
        }
        for (size_t i = 0; i < json_array_size(json); ++i) {
            json_t* item = json_array_get(json, i);
            // An entry that is not an object gives nullptr here, as does one without the key, so
            // both end in the "has no name" message.
            json_t* name = json_object_get(item, "name");
            TimelineAnimation animation;
            if (!json_is_string(name)) {
                problem("animation %zu has no name; skipped", i);
                continue;
            }
            animation.name = json_string_value(name);
            if (!readFrame(json_object_get(item, "start"), animation.start) ||
                !readFrame(json_object_get(item, "end"), animation.end) || animation.end < animation.start) {
                problem("animation '%s' needs frames \"start\" <= \"end\"; skipped", animation.name.c_str());
                continue;
            }
            animation.start = boundFrame(animation.start, "animation", animation.name);
            animation.end = boundFrame(animation.end, "animation", animation.name);
            // Checked before lastFrame moves, so a repeated name that is dropped cannot lengthen
            // the timeline.
            if (data.animationIndex(animation.name) >= 0) {
                problem("animation '%s' is named twice; the first one counts", animation.name.c_str());
                continue;
            }
            lastFrame = std::max(lastFrame, animation.end);
            data.animations.push_back(std::move(animation));
        }
    }

    static bool propertyFromName(const std::string& name, TrackProperty& out) {
        static const std::map<std::string, TrackProperty> properties = {
            {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
            {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
            {"visible", TrackProperty::Visible},   {"picture", TrackProperty::Picture},
        };
        auto found = properties.find(name);
        if (found == properties.end()) return false;
        out = found->second;
        return true;
    }

    // Stores the value in the part of the key that suits the property: pairs in value, single
    // numbers in value.x, pictures as a name. Visible becomes 1 or 0, and opacity is held to
    // 0..255 as a float without rounding. False makes readKeys skip the key.
    static bool readKeyValue(json_t* json, TrackProperty property, TimelineKey& key) {
        switch (property) {
            case TrackProperty::Position: return readPair(json, key.value);
            case TrackProperty::Scale: return readPairOrNumber(json, key.value);
            case TrackProperty::Rotation: return readNumber(json, key.value.x);
            case TrackProperty::Opacity:
                if (!readNumber(json, key.value.x)) return false;
                key.value.x = std::clamp(key.value.x, 0.0f, 255.0f);
                return true;
            case TrackProperty::Visible:
                if (!json_is_boolean(json)) return false;
                key.value.x = json_is_true(json) ? 1.0f : 0.0f;
                return true;
            case TrackProperty::Picture:
                if (!json_is_string(json) || !FileLookup::isDataName(json_string_value(json))) return false;
                key.picture = json_string_value(json);
                return true;
        }
        return false;
    }

    void readTracks(json_t* json, TimelineData& data, const std::set<std::string>& names, int& lastFrame) {
        if (!json) return;
        if (!json_is_array(json)) {
            problem("timeline \"tracks\" should be a list");
            return;
        }
        for (size_t i = 0; i < json_array_size(json); ++i) {
            json_t* item = json_array_get(json, i);
            json_t* node = json_object_get(item, "node");
            json_t* property = json_object_get(item, "property");
            TimelineTrack track;
            if (!json_is_string(node) || !json_is_string(property)) {
                problem("track %zu needs a \"node\" and a \"property\"; skipped", i);
                continue;
            }
            track.node = json_string_value(node);
            if (!propertyFromName(json_string_value(property), track.property)) {
                problem("track %zu ('%s'): unknown property '%s'; skipped", i, track.node.c_str(),
                        json_string_value(property));
                continue;
            }
            const char* propertyName = json_string_value(property);
            // A track whose node is not in the file is logged but kept, unlike one with an unknown
            // property.
            if (!names.count(track.node))
                problem("timeline track '%s' %s: no node of that name in the file", track.node.c_str(), propertyName);
            readKeys(json_object_get(item, "keys"), track, propertyName);
            // Covers a "keys" entry that is missing or not a list, since readKeys returns silently
            // for those, and it must come before keys.back() below, which needs at least one key.
            if (track.keys.empty()) {
                problem("track '%s' %s has no usable keys; skipped", track.node.c_str(), propertyName);
                continue;
            }
            // The keys are sorted by now, so the last one carries the highest frame.
            lastFrame = std::max(lastFrame, track.keys.back().frame);
            data.tracks.push_back(std::move(track));
        }
    }

    // Needs track.property and track.node set beforehand, because the property decides how each
    // value is read. Leaves the keys sorted by frame with no two on the same frame.
    void readKeys(json_t* json, TimelineTrack& track, const char* propertyName) {
        if (!json_is_array(json)) return;
        for (size_t k = 0; k < json_array_size(json); ++k) {
            json_t* item = json_array_get(json, k);
            TimelineKey key;
            if (!readFrame(json_object_get(item, "frame"), key.frame) ||
                !readKeyValue(json_object_get(item, "value"), track.property, key)) {
                problem("track '%s' %s: key %zu needs a frame and a %s value; skipped", track.node.c_str(),
                        propertyName, k, propertyName);
                continue;
            }
            // Held before sorting, so keys pushed onto the same frame are merged below. Keys at
            // 8000 and 9000 both land on 7200, and the later one in the file remains.
            key.frame = boundFrame(key.frame, "track", track.node);
            if (track.property == TrackProperty::Position) bound(key.value, -kFarthest, kFarthest, track.node, "position");
            if (track.property == TrackProperty::Scale) bound(key.value, -kLargestScale, kLargestScale, track.node, "scale");
            if (json_t* ease = json_object_get(item, "ease")) {
                std::string name = json_is_string(ease) ? json_string_value(ease) : "";
                // Tested ahead of easeFromName because "instant" sets a flag on the key instead of
                // choosing an ease.
                if (name == "instant") key.instant = true;
                else if (!easeFromName(name, key.ease))
                    problem("track '%s' %s: unknown ease '%s' at frame %d; linear", track.node.c_str(), propertyName,
                            name.c_str(), key.frame);
            }
            track.keys.push_back(std::move(key));
        }
        // Sorted by frame; of two keys on one frame the later in the file counts.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
        std::vector<TimelineKey> unique;
        unique.reserve(track.keys.size());
        for (TimelineKey& key : track.keys) {
            if (!unique.empty() && unique.back().frame == key.frame) unique.back() = std::move(key);
            else unique.push_back(std::move(key));
        }
        track.keys = std::move(unique);
    }

    std::string file_;
    Problems& problems_;
};

// --- the cache of parsed files -------------------------------------------------------

struct CacheEntry {
    long long modified = 0;  // nanoseconds
    long long bytes = 0;
    std::shared_ptr<const SceneDocument> document;  // nullptr: the file is broken
    Problems problems;                              // the reason it is broken, or what was skipped
};

// Created on first use. There is no lock around the map, so calls that reach it must not overlap
// on different threads.
std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> entries;
    return entries;
}

// The parsed document of `file`, or nullptr (reported) when it is missing or broken.
// `problems`, when given, receives what reading the file found wrong.
std::shared_ptr<const SceneDocument> loadDocument(std::string_view file, Problems* problems = nullptr) {
    FileLookup& lookup = FileLookup::instance();
    std::string path = lookup.fullPath(file);
    struct stat info {};
    // A missing file is not entered in the cache, so it is looked for again at the next call and
    // found as soon as it exists.
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        lookup.reportMissing(file);
        if (problems) *problems = {"missing"};
        return nullptr;
    }
    // Seconds and nanoseconds joined in one number, so that two saves within the same second can
    // still be told apart.
    long long modified = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    // Keyed by the name too: timelines trace the file as the game named it.
    std::string key = std::string(file) + '\n' + path;
    auto& entries = cache();
    auto found = entries.find(key);
    // Both time and size must match for the entry to be used. A hit on a broken file reports it
    // again, and a hit of either sort returns the stored problems, so callers see the same result
    // as from a fresh read.
    if (found != entries.end() && found->second.modified == modified && found->second.bytes == info.st_size) {
        if (!found->second.document) lookup.reportMissing(file);
        if (problems) *problems = found->second.problems;
        return found->second.document;
    }
    CacheEntry entry{modified, (long long)info.st_size, nullptr, {}};
    std::string text;
    std::string broken;
    if (!lookup.readFile(path, text)) broken = "cannot be read";
    else entry.document = Parser(file, entry.problems).parse(text, broken);
    if (!entry.document) {
        // Printed with an explicit length because a string_view need not end in a zero.
        logWarning("scene file %.*s is broken (%s); an empty node stands in", int(file.size()), file.data(),
                broken.c_str());
        lookup.reportMissing(file);
        // Replaces whatever the parser had noted before giving up, such as a version message, with
        // the one reason that counts.
        entry.problems = {"broken: " + broken};
    }
    if (problems) *problems = entry.problems;
    // Copied out before the entry is moved into the map. Assigning by key replaces a stale entry,
    // while nodes being built or timelines still running keep the old data alive through their own
    // shared pointers.
    std::shared_ptr<const SceneDocument> document = entry.document;
    entries[key] = std::move(entry);
    return document;
}

// --- building nodes ---------------------------------------------------------------

// Text nodes: a TTF label (a missing font is the label's to report; it still reads).
Node* makeTextNode(const NodeSpec& spec) { return Label::createWithTTF(spec.text, spec.font, spec.fontSize); }

// Particle nodes: the file's system, emitting from the start; without a file (logged
// when read) a plain node holds the place.
Node* makeParticleNode(const NodeSpec& spec) {
    // Mirrors the problem logged by readContent; position, name and children are still applied to
    // the plain node by build().
    if (spec.file.empty()) return Node::create();
    return ParticleSystem::create(spec.file);
}

// Makes the bare object for a kind and applies only what the factory needs; everything common to
// all nodes is set in build(). It may return nullptr, which makeNode turns into a plain node.
Node* makeKind(const NodeSpec& spec) {
    switch (spec.kind) {
        case NodeKind::Plain: return Node::create();
        case NodeKind::Sprite:
            return spec.picture.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(spec.picture);
        case NodeKind::Skeleton: return SkeletonNode::create();
        case NodeKind::Bone: return BoneNode::create();
        case NodeKind::Button: {
            ButtonWidget* button = ButtonWidget::create(spec.normal, spec.pressed, spec.disabled);
            // Guarded because this call comes before makeNode has a chance to replace a failed
            // button.
            if (button) button->setEnabled(spec.enabled);
            return button;
        }
        case NodeKind::Text: return makeTextNode(spec);
        case NodeKind::Particle: return makeParticleNode(spec);
    }
    return Node::create();
}

// Never nullptr: a node whose factory fails is a plain node, so the tree stays whole.
Node* makeNode(const NodeSpec& spec) {
    Node* node = makeKind(spec);
    return node ? node : Node::create();
}

// Sprites, buttons and text turn and scale about their middle by default; the other kinds,
// particles included, use the corner at (0, 0).
Vec2 defaultAnchor(NodeKind kind) {
    bool centred = kind == NodeKind::Sprite || kind == NodeKind::Button || kind == NodeKind::Text;
    return centred ? Vec2(0.5f, 0.5f) : Vec2(0, 0);
}

// Builds the node and then its children, depth first, so each child is complete when it joins its
// parent. The spec is only read, which lets one cached document serve any number of trees.
Node* build(const NodeSpec& spec) {
    Node* node = makeNode(spec);
    node->setName(spec.name);
    node->setAnchorPoint(spec.anchor ? *spec.anchor : defaultAnchor(spec.kind));
    // Comes after the factory, so a size in the file takes the place of the one the picture or
    // text brought with it.
    if (spec.size) node->setContentSize(*spec.size);
    node->setPosition(spec.position);
    node->setScale(spec.scale.x, spec.scale.y);
    node->setRotation(spec.rotation);
    node->setLocalZOrder(spec.z);
    node->setVisible(spec.visible);
    node->setOpacity(spec.opacity);
    node->setColor(spec.color);
    for (const NodeSpec& child : spec.children) {
        Node* made = build(child);
        node->addChild(made, child.z);
    }
    return node;
}

}  // namespace

Node* SceneFile::createNode(std::string_view file) {
    std::shared_ptr<const SceneDocument> document = loadDocument(file);
    // The caller gets a usable node even when the file is missing or broken; loadDocument has
    // already reported it.
    if (!document) return Node::create();
    return build(document->root);
}

Timeline* SceneFile::createTimeline(std::string_view file) {
    std::shared_ptr<const SceneDocument> document = loadDocument(file);
    if (!document) {
        // The empty data still carries the file name, so a timeline standing in for a broken file
        // can be traced to it.
        auto empty = std::make_shared<TimelineData>();
        empty->file = file;
        return Timeline::create(std::move(empty));
    }
    // The data is shared and not copied: several timelines of one file may point at the same
    // TimelineData, which is const for that reason.
    return Timeline::create(document->timeline);
}

// Loads the file if the cache has no current entry, so it can be called without creating any node
// first. An empty list means nothing was found wrong.
std::vector<std::string> SceneFile::problems(std::string_view file) {
    Problems found;
    loadDocument(file, &found);
    return found;
}

// Forgets every entry, so the next request reads from disk again. Timelines already made keep
// their data through the shared pointer.
void SceneFile::clearCache() { cache().clear(); }

}  // namespace engine
