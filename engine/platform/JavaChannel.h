// The channel between the game and the Java side of the app. Messages are JSON text.
// Outgoing text goes to the installed channel (real JNI on the device, the desktop
// stand-in here, or nowhere); incoming text is handed to the game's receiver on the
// main thread at the start of the next frame step. Both directions are traced.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class JavaChannel {
public:
    virtual ~JavaChannel() = default;
    // Hands one message to the Java side.
    virtual void send(const std::string& json) = 0;

    // The channel outgoing messages use; nullptr drops them (after tracing).
    static void install(std::unique_ptr<JavaChannel> channel);
    static JavaChannel* installed();
    // Traces `to-java` and hands the text to the installed channel.
    static void sendToJava(const std::string& json);
    // The game's entry for messages from Java (the bridge sets it).
    static void setReceiver(std::function<void(const std::string&)> receiver);
    // A message from the Java side: traced as `from-java`, given to the receiver at
    // the start of the next step.
    static void deliverFromJava(const std::string& text);
};

}  // namespace engine
