// The real channel to the Java side, through JNI: each message goes, as one Java
// string, to a static method with the signature "(Ljava/lang/String;)V" of a Java
// class, both named by the game (the engine knows no game). When the class or the
// method cannot be found the pending Java exception is cleared and the message is
// dropped. Every local reference made for a message is released before `send` returns.
//
// Built only into the libraries a JVM loads (the JNI test library, the Android app);
// the desktop engine has no JVM. The channel does not own the JavaVM.
#pragma once

#include <jni.h>

#include <string>

#include "engine/platform/JavaChannel.h"

namespace engine {

class JniJavaChannel : public JavaChannel {
public:
    static constexpr const char* kMethodSignature = "(Ljava/lang/String;)V";

    // `className` in JNI's form ("org/example/Helper"), `methodName` a static method of
    // it that takes one String.
    JniJavaChannel(JavaVM* machine, std::string className, std::string methodName);

    void send(const std::string& json) override;

    // A Java string as UTF-8 (characters outside the Basic Multilingual Plane included;
    // an unpaired surrogate becomes U+FFFD). "" for a null string.
    static std::string toUtf8(JNIEnv* environment, jstring text);
    // UTF-8 as the UTF-16 a Java string holds (bytes that are not UTF-8 become U+FFFD).
    static std::u16string toUtf16(const std::string& text);

private:
    JNIEnv* environment() const;

    JavaVM* machine_;  // not owned
    std::string className_;
    std::string methodName_;
};

}  // namespace engine
