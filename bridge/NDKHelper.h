// The message bridge to the Java side: named JSON messages both ways.
// Sending: {"calling_method_name": NAME, "calling_method_params": {...}} as compact
// JSON with every non-ASCII character escaped, handed to the engine's Java channel.
// Receiving: the text is parsed and dispatched to the first registered callback of
// that name, which runs on the next engine update as an action on its target.
//
// The callback list is process-wide and lives as long as the process. Targets are
// not owned: each entry holds a weak handle, so a destroyed target runs nothing.
// Everything here runs on the engine's main thread; nothing locks.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "bridge/MessageValue.h"
#include "engine/scene/Node.h"

namespace bridge {

// A registered callback: called with its target and the message's parameters
// (a Null value when the message had none).
using Selector = std::function<void(engine::Node* target, const Value& data)>;

class NDKHelper {
public:
    // --- sending ---------------------------------------------------------------------
    // Sends NAME with no parameters; an empty name sends nothing.
    static void sendMessage(std::string_view name);
    // Sends NAME with `params` ("calling_method_params" only when params is not Null).
    static void sendMessage(std::string_view name, const Value& params);
    // The text `sendMessage` would hand to Java; "" for an empty name.
    static std::string messageText(std::string_view name, const Value& params);

    // --- the callback list ---------------------------------------------------------------
    // Appends an entry. The target must be a node that outlives nothing: when it is
    // destroyed, messages for it run nothing.
    static void addSelector(std::string_view group, std::string_view name, Selector callback,
                            engine::Node* target);
    // The usual shape: a member function of the target's class.
    template <class Target>
    static void addSelector(std::string_view group, std::string_view name,
                            void (Target::*method)(engine::Node*, const Value&), Target* target) {
        addSelector(group, name,
                    [method](engine::Node* node, const Value& data) {
                        (static_cast<Target*>(node)->*method)(node, data);
                    },
                    target);
    }
    // Removes every entry of `group`; the others stay in order.
    static void removeSelectorsInGroup(std::string_view group);
    // Empties the list (tests, shutdown).
    static void removeAllSelectors();
    static size_t selectorCount();

    // --- receiving ---------------------------------------------------------------------
    // The inner entry for a message from Java: the exported JNI entry, scripts and the
    // desktop stand-in all end here. Traces `from-java`, parses, dispatches. Garbage
    // writes "error: on line %d: %s\n" to stderr and changes nothing.
    static void receiveFromJava(const std::string& text);
    // Makes `receiveFromJava` the engine Java channel's receiver.
    static void connectToJavaChannel();

    // Limits on what Java may send: longer texts and deeper nesting are dropped with a
    // log line.
    static constexpr size_t kMaximumMessageBytes = 64 * 1024;
    // Where messages to Java go: the app's helper class and its static receiving method.
    static constexpr const char* kJavaClassName = "com/fernwick/Lagoonette/AndroidNDKHelper";
    static constexpr const char* kJavaMethodName = "RecieveCppMessage";
    static constexpr int kMaximumNesting = 32;
};

// The banner squeeze arithmetic shared by the bridge and the banner layer. Heights are
// in screen pixels; the scene height is the design area's height on screen (vertical
// scale factor x 640). A banner never takes more than a quarter of the scene (a real
// one takes a tenth or so): a taller report, or a scene of no height, holds the scale
// at `kMinimumSceneScale` (or 1.0 for a scene of no height) and `clamped` says so. A
// scene squeezed further would pull what lies above the screen (the exit popup's
// closed pose) into view and leave its buttons too small for a child's finger.
struct BannerScale {
    int bannerHeight = 0;
    int sceneHeight = 0;
    float scale = 1.0f;
    bool clamped = false;
};
constexpr float kMinimumSceneScale = 0.75f;
int deviceSceneHeight();
BannerScale bannerScale(int bannerHeight, int sceneHeight);
// Reads a banner height the way the Java side sends it: the leading decimal digits of
// the text (0 if none), held at the largest int when there are too many.
int readBannerHeight(std::string_view text);

}  // namespace bridge
