// Step cost: 2,000 nodes, each running an eased action sequence forever, stepped
// headless by the stage. Reported as simulated seconds per wall second, and against
// a floor of the same easing arithmetic on plain structs (no engine at all).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "support/BenchMain.h"

namespace {

constexpr int kNodes = 2000;

void BM_StepEngine(benchmark::State& state) {
    using namespace engine;
    Stage& stage = Stage::instance();
    stage.reset();
    Random::seed(3);
    Scene* scene = Scene::create();
    stage.runWithScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        node->setPosition(float(Random::between(0, 960)), float(Random::between(0, 640)));
        scene->addChild(node);
        node->runAction(repeatForever(sequence({
            eased(Ease::SineInOut, moveBy(0.5f, {40, 0})),
            eased(Ease::BackOut, scaleTo(0.3f, 1.2f)),
            eased(Ease::ElasticOut, rotateBy(0.4f, 30), 0.45f),
            eased(Ease::SineInOut, moveBy(0.5f, {-40, 0})),
            scaleTo(0.3f, 1.0f),
        })));
    }
    stage.step();
    for (auto _ : state) stage.step();
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(engine::stepsToSeconds(state.iterations()), benchmark::Counter::kIsRate);
    stage.reset();
}

// The floor: the same number of eased moves on plain data.
void BM_StepFloor(benchmark::State& state) {
    struct Mover {
        float x, startX, t;
    };
    std::vector<Mover> movers(kNodes);
    for (int i = 0; i < kNodes; ++i) movers[size_t(i)] = {float(i), float(i), float(i % 15) / 15.0f};
    for (auto _ : state) {
        for (Mover& m : movers) {
            m.t += 1.0f / 15.0f;
            if (m.t > 1) m.t -= 1;
            m.x = m.startX + 40 * engine::easeValue(engine::Ease::SineInOut, m.t);
        }
        benchmark::DoNotOptimize(movers.data());
    }
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(engine::stepsToSeconds(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_StepFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepEngine)->Unit(benchmark::kMicrosecond);

const bool registered = (bench::compareAgainstFloor("BM_StepEngine", "BM_StepFloor", 0), true);

}  // namespace
