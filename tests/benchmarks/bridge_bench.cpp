// Bridge and promotion-index costs. A round trip is one message sent (built and
// written as JSON), handed straight back as if from Java, parsed and dispatched to a
// registered callback (which runs as an action on the next step). The floor is what
// no bridge can avoid: parsing and writing the same text with jansson alone. Index
// parsing is measured against plain splitting of the same text.
#include <benchmark/benchmark.h>
#include <jansson.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/NDKHelper.h"
#include "bridge/PromotionIndex.h"
#include "engine/platform/JavaChannel.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "support/BenchMain.h"

namespace {

using bridge::NDKHelper;
using bridge::Value;

// Hands every message straight back to the bridge's inner entry.
class EchoChannel : public engine::JavaChannel {
public:
    void send(const std::string& json) override { NDKHelper::receiveFromJava(json); }
};

class Target : public engine::Node {
public:
    void returnFromAD(engine::Node*, const Value& data) { received += data.size(); }
    long long received = 0;
};

void BM_BridgeRoundTrip(benchmark::State& state) {
    engine::Stage& stage = engine::Stage::instance();
    stage.reset();
    engine::Scene* scene = engine::Scene::create();
    stage.runWithScene(scene);
    Target* target = engine::createNode<Target>();
    scene->addChild(target);
    NDKHelper::removeAllSelectors();
    NDKHelper::addSelector("AdSelectors", "returnFromAD", &Target::returnFromAD, target);
    engine::JavaChannel::install(std::make_unique<EchoChannel>());
    const Value params = Value::dictionary({{"bundleid", "loadADMob"}, {"text", "Prinzessin \xc3\xb1"}});
    int sinceStep = 0;
    for (auto _ : state) {
        NDKHelper::sendMessage("returnFromAD", params);
        if (++sinceStep == 64) {  // the callbacks run on the next update
            stage.step();
            sinceStep = 0;
        }
    }
    stage.step();
    state.counters["messages_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    engine::JavaChannel::install(nullptr);
    NDKHelper::removeAllSelectors();
    stage.reset();
}

void BM_BridgeFloor(benchmark::State& state) {
    const std::string text = NDKHelper::messageText(
        "returnFromAD", Value::dictionary({{"bundleid", "loadADMob"}, {"text", "Prinzessin \xc3\xb1"}}));
    for (auto _ : state) {
        json_error_t error;
        json_t* message = json_loadb(text.data(), text.size(), 0, &error);
        char* written = json_dumps(message, JSON_COMPACT | JSON_ENSURE_ASCII);
        benchmark::DoNotOptimize(written);
        std::free(written);
        json_decref(message);
    }
    state.counters["messages_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

const std::string kPanelIndex =
    "panelOne=on|panelTwo=off|useCase=2|load=5|show=1|newApps=com.fernwick.MermaidBakery,com.fernwick.UnicornGarden,"
    "com.fernwick.PuppySpa,com.fernwick.CastleCakes|thumb=http://127.0.0.1:8080/fernwick_extra/pictures/new-apps.png|"
    "panelApp=com.fernwick.UnicornGarden|panel=http://127.0.0.1:8080/fernwick_extra/pictures/panel.png\n";

void BM_PanelIndexParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bridge::parsePanelIndex(kPanelIndex));
    state.counters["indexes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor: finding the nine records and the text after each last '='.
void BM_PanelIndexFloor(benchmark::State& state) {
    for (auto _ : state) {
        std::string_view rest = kPanelIndex;
        size_t total = 0;
        while (true) {
            size_t bar = rest.find('|');
            std::string_view record = rest.substr(0, bar);
            total += record.size() - record.rfind('=');
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["indexes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BridgeFloor);
BENCHMARK(BM_BridgeRoundTrip);
BENCHMARK(BM_PanelIndexFloor);
BENCHMARK(BM_PanelIndexParse);

const bool registered = (bench::compareAgainstFloor("BM_BridgeRoundTrip", "BM_BridgeFloor", 4),
                         bench::compareAgainstFloor("BM_PanelIndexParse", "BM_PanelIndexFloor", 0), true);

}  // namespace
