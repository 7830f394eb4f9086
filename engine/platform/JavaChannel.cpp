/*
 * Holds one channel and one receiver for the whole process and passes text between them. Outgoing
 * text is traced and then sent if a channel is installed; incoming text goes to the receiver at
 * once, or through a task posted to the stage.
 */
#include "engine/platform/JavaChannel.h"

#include "engine/base/Log.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {
std::unique_ptr<JavaChannel>& channel() {
    static std::unique_ptr<JavaChannel> installed;
    return installed;
}
std::function<void(const std::string&)>& receiver() {
    static std::function<void(const std::string&)> entry;
    return entry;
}
}  // namespace

void JavaChannel::install(std::unique_ptr<JavaChannel> newChannel) { channel() = std::move(newChannel); }
JavaChannel* JavaChannel::installed() { return channel().get(); }

void JavaChannel::sendToJava(const std::string& json) {
    traceEvent("to-java").str("json", json);
    if (channel()) channel()->send(json);
}

void JavaChannel::setReceiver(std::function<void(const std::string&)> entry) { receiver() = std::move(entry); }
bool JavaChannel::hasReceiver() { return static_cast<bool>(receiver()); }

void JavaChannel::receive(const std::string& text) {
    if (receiver()) {
        receiver()(text);
        return;
    }
    // Nobody listens (an engine without the game): still on the record.
    traceEvent("from-java").str("json", text);
}

void JavaChannel::deliverFromJava(const std::string& text) {
    // The text is captured by copy, since the caller's string may be gone when the task runs.
    Stage::instance().post([text] { receive(text); });
}

}  // namespace engine
