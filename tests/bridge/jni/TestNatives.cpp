// Test-only native methods of the JVM test (class BridgeJniTest): set the engine up,
// run frame steps, send messages from the native side, register callbacks that record
// what reaches them, and read settings back. Built only into the JNI test library.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/NDKHelper.h"
#include "engine/platform/JniJavaChannel.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "engine/store/Settings.h"

namespace {

using bridge::NDKHelper;
using bridge::Value;

// Records every callback: the message as the bridge would write it, and the last
// "text" parameter as it arrived.
class Recorder : public engine::Node {
public:
    void record(const std::string& name, const Value& data) {
        calls.push_back(NDKHelper::messageText(name, data));
        if (const Value* text = data.member("text")) lastText = text->text();
    }
    std::vector<std::string> calls;
    std::string lastText;
};

Recorder* recorder = nullptr;  // owned by the running scene
JavaVM* machine = nullptr;

std::string utf8(JNIEnv* env, jstring text) { return engine::JniJavaChannel::toUtf8(env, text); }

jstring javaString(JNIEnv* env, const std::string& text) {
    std::u16string wide = engine::JniJavaChannel::toUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), jsize(wide.size()));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_BridgeJniTest_setUp(JNIEnv* env, jclass, jstring dataDir, jint windowHeight) {
    env->GetJavaVM(&machine);
    engine::Settings::instance().open(utf8(env, dataDir));
    engine::WindowMetrics::setPixelSize(1500, windowHeight);
    engine::Scene* scene = engine::Scene::create();
    engine::Stage::instance().runWithScene(scene);
    recorder = engine::createNode<Recorder>();
    scene->addChild(recorder);
}

JNIEXPORT void JNICALL Java_BridgeJniTest_tearDown(JNIEnv*, jclass) {
    NDKHelper::removeAllSelectors();
    engine::Stage::instance().reset();
    engine::Settings::instance().flush();
    recorder = nullptr;
}

JNIEXPORT void JNICALL Java_BridgeJniTest_step(JNIEnv*, jclass, jint count) {
    for (jint i = 0; i < count; ++i) engine::Stage::instance().step();
}

// Removes `group` and registers a recording callback for `name` in it.
JNIEXPORT void JNICALL Java_BridgeJniTest_register(JNIEnv* env, jclass, jstring group, jstring name) {
    std::string groupName = utf8(env, group), messageName = utf8(env, name);
    NDKHelper::removeSelectorsInGroup(groupName);
    NDKHelper::addSelector(groupName, messageName,
                           [messageName](engine::Node* target, const Value& data) {
                               static_cast<Recorder*>(target)->record(messageName, data);
                           },
                           recorder);
}

// The callbacks that ran since the last call, one message text a line.
JNIEXPORT jstring JNICALL Java_BridgeJniTest_takeCalls(JNIEnv* env, jclass) {
    std::string lines;
    for (const std::string& call : recorder->calls) lines += call + "\n";
    recorder->calls.clear();
    return javaString(env, lines);
}

JNIEXPORT jstring JNICALL Java_BridgeJniTest_lastText(JNIEnv* env, jclass) { return javaString(env, recorder->lastText); }

// Sends NAME from the native side; `keyValues` (key, value, key, value...) are the
// parameters, null for none.
JNIEXPORT void JNICALL Java_BridgeJniTest_send(JNIEnv* env, jclass, jstring name, jobjectArray keyValues) {
    if (!keyValues) {
        NDKHelper::sendMessage(utf8(env, name));
        return;
    }
    Value params = Value::dictionary();
    jsize count = env->GetArrayLength(keyValues);
    for (jsize i = 0; i + 1 < count; i += 2) {
        auto key = static_cast<jstring>(env->GetObjectArrayElement(keyValues, i));
        auto value = static_cast<jstring>(env->GetObjectArrayElement(keyValues, i + 1));
        params.set(utf8(env, key), Value(utf8(env, value)));
        env->DeleteLocalRef(key);
        env->DeleteLocalRef(value);
    }
    NDKHelper::sendMessage(utf8(env, name), params);
}

JNIEXPORT jint JNICALL Java_BridgeJniTest_settingInt(JNIEnv* env, jclass, jstring key, jint fallback) {
    return engine::Settings::instance().getInt(utf8(env, key), fallback);
}

JNIEXPORT jboolean JNICALL Java_BridgeJniTest_settingBool(JNIEnv* env, jclass, jstring key) {
    return engine::Settings::instance().getBool(utf8(env, key), false) ? JNI_TRUE : JNI_FALSE;
}

// Sends through a channel that looks for another class or method (missing ones).
JNIEXPORT void JNICALL Java_BridgeJniTest_useChannel(JNIEnv* env, jclass, jstring className, jstring methodName) {
    engine::JavaChannel::install(
        std::make_unique<engine::JniJavaChannel>(machine, utf8(env, className), utf8(env, methodName)));
}

}  // extern "C"
