/*
 * Carries named messages between the game and Java as JSON text. Going out, a Value tree becomes
 * one compact object that is handed to the Java channel. Coming in, once connectToJavaChannel has
 * installed the receiver, text is size-checked, parsed and matched by name against a process-wide
 * callback list; its parameters become a Value again and reach the callback through an action on
 * the target node. A banner height report takes another path: the height goes into the settings
 * and "hideAd" is sent back.
 */
#include "bridge/NDKHelper.h"

#include <jansson.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "app/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/JavaChannel.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/store/Settings.h"

namespace bridge {

namespace {

constexpr const char* kNameMember = "calling_method_name";
constexpr const char* kParamsMember = "calling_method_params";
constexpr const char* kBannerHeightMember = "bundleid";
// The banner's own answer: the only message whose "bundleid" is its height. Any other
// answer that carries one (an interstitial's "onCloseReturn" with its ad unit) goes to
// its callback like every other message.
constexpr std::string_view kBannerAnswer = "returnFromBanner";

// The name is what an incoming message is matched by; the group serves only removal. The weak
// handle lets the node die while its entry is still listed.
struct Entry {
    std::string group;
    std::string name;
    Selector callback;
    engine::WeakHandle<engine::Node> target;
};

std::vector<Entry>& selectors() {
    static std::vector<Entry> list;
    return list;
}

// Gives up one reference, so wrap only values this code owns. What json_object_get returns is
// borrowed and must stay unwrapped.
struct JsonDeleter {
    void operator()(json_t* value) const { json_decref(value); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// --- native value -> JSON (sending) ------------------------------------------------------

// Strings that are not valid UTF-8 cannot be written as JSON: they go as null.
json_t* toJson(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::String: {
            json_t* text = json_stringn(value.text().data(), value.text().size());
            if (!text) engine::logLine("bridge: a parameter is not UTF-8 text; sent as null");
            return text ? text : json_null();
        }
        case Value::Kind::Array: {
            json_t* array = json_array();
            // The "_new" calls take over the reference that toJson returns, so nothing is released
            // here.
            for (size_t i = 0; i < value.size(); ++i) json_array_append_new(array, toJson(value.at(i)));
            return array;
        }
        case Value::Kind::Dictionary: {
            json_t* object = json_object();
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string& key = value.keyAt(i);
                // The value's reference is consumed even when the key is refused, so leaving a
                // member out leaks nothing.
                if (json_object_setn_new(object, key.data(), key.size(), toJson(value.at(i))) != 0)
                    engine::logLine("bridge: a parameter name is not UTF-8 text; left out");
            }
            return object;
        }
        case Value::Kind::Null:
            break;
    }
    return json_null();
}

// --- JSON -> native value (receiving) -------------------------------------------------------

// A real number as a default stream writes it ("0.5", "1e+20").
std::string streamText(double number) {
    // Default precision is six significant digits: 1234567.0 becomes "1.23457e+06".
    std::ostringstream out;
    out << number;
    return out.str();
}

// False when the value nests deeper than the bridge accepts.
bool fromJson(const json_t* json, int depth, Value& out) {
    // Scalars count as a level too. In {"a":["x"]} the object is at depth 1, the array at 2 and
    // the string at 3, so a limit of 2 would refuse it.
    if (depth > NDKHelper::kMaximumNesting) return false;
    switch (json_typeof(json)) {
        case JSON_OBJECT: {
            out = Value::dictionary();
            const char* key;
            size_t keyLength;
            json_t* member;
            // The iteration macros want a non-const json_t, hence the cast; nothing is modified.
            json_object_keylen_foreach(const_cast<json_t*>(json), key, keyLength, member) {
                Value item;
                // One member that is too deep fails the whole tree. `out` is then partly filled,
                // and the caller must discard it.
                if (!fromJson(member, depth + 1, item)) return false;
                out.set(std::string_view(key, keyLength), std::move(item));
            }
            return true;
        }
        case JSON_ARRAY: {
            out = Value::array();
            size_t index;
            json_t* element;
            json_array_foreach(const_cast<json_t*>(json), index, element) {
                Value item;
                if (!fromJson(element, depth + 1, item)) return false;
                out.append(std::move(item));
            }
            return true;
        }
        case JSON_STRING:
            out = Value(std::string(json_string_value(json), json_string_length(json)));
            return true;
        case JSON_INTEGER:
            out = Value(std::to_string(static_cast<long long>(json_integer_value(json))));
            return true;
        case JSON_REAL:
            out = Value(streamText(json_real_value(json)));
            return true;
        case JSON_TRUE:
            // Callbacks see the same text for true, the number 1 and the string "1".
            out = Value("1");
            return true;
        case JSON_FALSE:
            out = Value("0");
            return true;
        case JSON_NULL:
            out = Value();
            return true;
    }
    out = Value();
    return true;
}

// "bundleid" as text: a string as it is, a number as its decimal text, else nothing.
std::string bannerHeightText(const json_t* member) {
    if (json_is_string(member)) return std::string(json_string_value(member), json_string_length(member));
    if (json_is_integer(member)) return std::to_string(static_cast<long long>(json_integer_value(member)));
    if (json_is_real(member)) return streamText(json_real_value(member));
    return {};
}

// Dispatch step 4: the Java side reports the banner's height. Stored at once; the
// registered callback is not called.
void storeBannerHeight(const json_t* member) {
    // A member that is neither text nor a number gives empty text and so a height of 0, which is
    // stored like any other.
    int height = readBannerHeight(bannerHeightText(member));
    auto& settings = engine::Settings::instance();
    settings.setInt(app::keys::adData, height);
    settings.setBool(app::keys::scaleY, true);
    // Worked out here only for the log lines; the settings keep the raw height, not the scale.
    BannerScale squeeze = bannerScale(height, deviceSceneHeight());
    engine::logLine("ad size form java %f", static_cast<double>(squeeze.bannerHeight));
    engine::logLine("device scene height %d", squeeze.sceneHeight);
    engine::logLine("scale of scene %f", static_cast<double>(squeeze.scale));
    NDKHelper::sendMessage("hideAd");
    engine::logLine("breaked here");
}

// Both arguments are borrowed from the parsed message and may be null when the member is absent.
// `wanted` points into that message as well, so it must not outlive this call.
void dispatch(const json_t* name, const json_t* params) {
    // 1. A message without a name (or whose name is not text) does nothing.
    if (!json_is_string(name)) return;
    std::string_view wanted(json_string_value(name), json_string_length(name));
    // 2. The first entry of that name; later ones are never considered.
    const Entry* match = nullptr;
    // Entries are tried in the order they were registered, whatever their group. A later entry of
    // the same name gets its turn only once the earlier one is removed.
    for (const Entry& entry : selectors()) {
        if (entry.name == wanted) {
            match = &entry;
            break;
        }
    }
    // This comes before the banner check, so a banner report is handled only while some entry is
    // registered under its name, although that entry's callback is not run.
    if (!match) return;
    // 4. A banner-height report is handled here, not by the callback.
    const bool bannerAnswer = wanted == kBannerAnswer && json_is_object(params);
    // A banner answer without the height member gives null here and goes on to its callback.
    if (const json_t* bannerHeight = bannerAnswer ? json_object_get(params, kBannerHeightMember) : nullptr) {
        storeBannerHeight(bannerHeight);
        return;
    }
    // 3. The callback runs on the next update, as an action on its target.
    Value data;
    // Without parameters `data` stays Null and the callback still runs.
    if (params && !fromJson(params, 1, data)) {
        engine::logLine("bridge: parameters of '%.*s' nest deeper than %d; dropped", int(wanted.size()),
                        wanted.data(), NDKHelper::kMaximumNesting);
        return;
    }
    engine::Node* target = match->target.get();
    if (!target) return;  // destroyed: the entry stays until its group is registered again
    // Copies, because `match` points into the list, which may change before the action runs.
    // Removing the group therefore does not cancel a call already queued; the handle is checked
    // again then, in case the node has gone.
    Selector callback = match->callback;
    engine::WeakHandle<engine::Node> handle = match->target;
    target->runAction(engine::call([handle, callback, data = std::move(data)] {
        if (engine::Node* node = handle.get()) callback(node, data);
    }));
}

}  // namespace

// --- sending ----------------------------------------------------------------------------------

std::string NDKHelper::messageText(std::string_view name, const Value& params) {
    // Empty text means there is nothing to send, and sendMessage relies on that. Name "ping" with
    // Null parameters gives {"calling_method_name":"ping"}, with no parameters member at all.
    if (name.empty()) return {};
    JsonPtr message(json_object());
    json_t* nameText = json_stringn(name.data(), name.size());
    if (!nameText) {
        engine::logLine("bridge: a message name is not UTF-8 text; not sent");
        return {};
    }
    json_object_set_new(message.get(), kNameMember, nameText);
    if (!params.isNull()) json_object_set_new(message.get(), kParamsMember, toJson(params));
    char* text = json_dumps(message.get(), JSON_COMPACT | JSON_ENSURE_ASCII);
    if (!text) return {};
    std::string result(text);
    // json_dumps allocates the buffer and leaves it to the caller to free.
    std::free(text);
    return result;
}

void NDKHelper::sendMessage(std::string_view name) { sendMessage(name, Value()); }

void NDKHelper::sendMessage(std::string_view name, const Value& params) {
    std::string text = messageText(name, params);
    if (text.empty()) return;
    engine::JavaChannel::sendToJava(text);
}

// --- the callback list ------------------------------------------------------------------------

void NDKHelper::addSelector(std::string_view group, std::string_view name, Selector callback, engine::Node* target) {
    // Duplicates are not looked for. To replace a callback, remove its group first, or the old
    // entry keeps winning.
    selectors().push_back({std::string(group), std::string(name), std::move(callback), engine::WeakHandle<engine::Node>(target)});
}

void NDKHelper::removeSelectorsInGroup(std::string_view group) {
    std::erase_if(selectors(), [group](const Entry& entry) { return entry.group == group; });
}

void NDKHelper::removeAllSelectors() { selectors().clear(); }
size_t NDKHelper::selectorCount() { return selectors().size(); }

// --- receiving --------------------------------------------------------------------------------

void NDKHelper::receiveFromJava(const std::string& text) {
    // Traced before any check, so messages that are dropped below are traced too.
    engine::traceEvent("from-java").str("json", text);
    // Tested before parsing, so an oversized text costs no parse; one of exactly the limit is
    // accepted.
    if (text.size() > kMaximumMessageBytes) {
        engine::logLine("bridge: message from Java of %zu bytes is over the %zu-byte limit; dropped", text.size(),
                        kMaximumMessageBytes);
        return;
    }
    json_error_t error;
    JsonPtr message(json_loadb(text.data(), text.size(), 0, &error));
    if (!message) {
        std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
        return;
    }
    // Without flags the parser takes an object or an array at the top level, so this turns arrays
    // away.
    if (!json_is_object(message.get())) {
        engine::logLine("bridge: message from Java is not a JSON object; ignored");
        return;
    }
    // `message` owns both members and outlives the call; a queued callback holds its own Value,
    // not this JSON.
    dispatch(json_object_get(message.get(), kNameMember), json_object_get(message.get(), kParamsMember));
}

void NDKHelper::connectToJavaChannel() { engine::JavaChannel::setReceiver(&NDKHelper::receiveFromJava); }

// --- banner arithmetic ---------------------------------------------------------------------------

int deviceSceneHeight() {
    return static_cast<int>(engine::WindowMetrics::scaleY() * engine::kDesignHeight);
}

BannerScale bannerScale(int bannerHeight, int sceneHeight) {
    BannerScale result;
    result.bannerHeight = bannerHeight;
    result.sceneHeight = sceneHeight;
    // Avoids dividing by zero. The scene keeps its full size, but `clamped` is set so that the
    // warning below is still logged.
    if (sceneHeight <= 0) {
        result.scale = 1.0f;
        result.clamped = true;
    } else {
        // The share of the scene left beside the banner: 100 pixels of 800 give 0.875, kept unless
        // it is below kMinimumSceneScale.
        double scale = 1.0 - static_cast<double>(bannerHeight) / static_cast<double>(sceneHeight);
        result.clamped = scale < kMinimumSceneScale;
        result.scale = result.clamped ? kMinimumSceneScale : static_cast<float>(scale);
    }
    if (result.clamped)
        engine::logWarning("bridge: a banner of %d pixels is more than a scene of %d pixels can give; scale held at %f",
                        bannerHeight, sceneHeight, static_cast<double>(result.scale));
    return result;
}

int readBannerHeight(std::string_view text) {
    long long height = 0;
    // Reads leading digits only: "50.5" gives 50, while "-5", " 50" and empty text give 0.
    for (char digit : text) {
        if (digit < '0' || digit > '9') break;
        height = height * 10 + (digit - '0');
        // Checked after each digit, so `height` is at most INT_MAX before the next multiplication,
        // which a long long can hold.
        if (height > INT_MAX) {
            engine::logLine("bridge: banner height '%.*s' is too large; held at %d", int(std::min<size_t>(text.size(), 24)), text.data(),
                            INT_MAX);
            return INT_MAX;
        }
    }
    return static_cast<int>(height);
}

}  // namespace bridge
