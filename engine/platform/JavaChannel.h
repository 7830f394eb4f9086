// The channel between the game and the Java side of the app. Messages are JSON text.
// Outgoing text goes to the installed channel (real JNI on the device, the desktop
// stand-in here, or nowhere); incoming text goes to the game's receiver, always on
// the main thread. The channel owns nothing of the game; `install` owns the channel.
//
// Who traces what: `sendToJava` traces `to-java`; the game's receiver (the bridge)
// traces `from-java`, so the JNI entry, scripts and the stand-in share one record.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class JavaChannel {
public:
    virtual ~JavaChannel() = default;
    // Hands one message to the Java side (main thread).
    virtual void send(const std::string& json) = 0;

    // The channel outgoing messages use; nullptr drops them (after tracing).
    static void install(std::unique_ptr<JavaChannel> channel);
    static JavaChannel* installed();
    // Traces `to-java` and hands the text to the installed channel.
    static void sendToJava(const std::string& json);

    // The game's entry for messages from Java (the bridge sets it).
    static void setReceiver(std::function<void(const std::string&)> receiver);
    static bool hasReceiver();
    // A message from the Java side, handed to the receiver now. Callers are on the
    // main thread at the start of a frame step (a posted task, a step hook).
    static void receive(const std::string& text);
    // A message from the Java side, handed to the receiver at the start of the next
    // frame step (scripts; anything not already inside a step).
    static void deliverFromJava(const std::string& text);
};

}  // namespace engine
