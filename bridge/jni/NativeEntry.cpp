// The entry points a JVM calls: loading the library installs the real Java channel
// and connects the bridge; "CPPNativeCallHandler" (a static native method of
// com.fernwick.Lagoonette.AndroidNDKHelper) converts the Java string and hands the
// text to the bridge's inner entry, the same one scripts and the desktop stand-in use.
// The Java side calls it on the engine's thread.
//
// Built only into libraries a JVM loads (not globbed into the game library).
#include <jni.h>

#include <memory>

#include "bridge/NDKHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/JniJavaChannel.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* machine, void*) {
    engine::JavaChannel::install(std::make_unique<engine::JniJavaChannel>(machine, bridge::NDKHelper::kJavaClassName,
                                                                          bridge::NDKHelper::kJavaMethodName));
    bridge::NDKHelper::connectToJavaChannel();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_fernwick_Lagoonette_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* environment, jclass,
                                                                                            jstring json) {
    if (!json) {
        engine::logLine("bridge: a null message from Java; ignored");
        return;
    }
    // A string too long to be a message is not even converted.
    if (size_t(environment->GetStringLength(json)) > bridge::NDKHelper::kMaximumMessageBytes) {
        engine::logLine("bridge: message from Java over the %zu-byte limit; dropped", bridge::NDKHelper::kMaximumMessageBytes);
        return;
    }
    bridge::NDKHelper::receiveFromJava(engine::JniJavaChannel::toUtf8(environment, json));
}

}  // extern "C"
