// The text of a message from the Java side, as the bridge receives it: parsed,
// dispatched to a registered callback (run on the next step), a banner height stored.
#include "bridge/NDKHelper.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/store/Settings.h"
#include "fuzzers/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Node* target = [] {
        fuzz::scratch();
        engine::Node* node = engine::Node::create();
        node->retain();
        for (const char* name : {"onCloseReturn", "returnFromBanner", "x"})
            bridge::NDKHelper::addSelector("fuzz", name, [](engine::Node*, const bridge::Value&) {}, node);
        return node;
    }();
    (void)target;
    bridge::NDKHelper::receiveFromJava(std::string(fuzz::text(data, size)));
    engine::ActionManager::instance().step();
    engine::AutoreleasePool::instance().drain();
    engine::Settings::instance().reset();
    return 0;
}
