// Step cost: 2,000 nodes, each running an eased action sequence forever, stepped
// headless by the stage. Reported as simulated seconds per wall second, and against
// a floor doing the same work (the same five eases and moves per node) on plain
// structs with no engine at all.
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

// The floor: the same five eased actions on the same 2,000 nodes, in plain code on
// plain structs: each step finds the node's place in its 2 s cycle, eases it with the
// same curves and sets position, scale and rotation as the actions do. What the
// engine adds on top is the action objects, the sequence and the node tree.
void BM_StepFloor(benchmark::State& state) {
    using engine::Ease;
    struct Plain {
        float x, y, scale, rotation;
        float startX, startScale, startRotation;
        int step;  // within the cycle
    };
    // The cycle: move +40 (15 steps), scale to 1.2 (9), rotate +30 (12), move -40 (15),
    // scale to 1.0 (9).
    constexpr int kMove = 15, kScale = 9, kRotate = 12, kCycle = kMove + kScale + kRotate + kMove + kScale;
    std::vector<Plain> nodes(kNodes);
    engine::Random::seed(3);
    for (Plain& node : nodes) {
        node = {float(engine::Random::between(0, 960)), float(engine::Random::between(0, 640)), 1, 0, 0, 1, 0, 0};
        node.startX = node.x;
    }
    for (auto _ : state) {
        for (Plain& node : nodes) {
            const int at = node.step++;
            if (node.step == kCycle) node.step = 0;
            int t = at;
            if (t < kMove) {
                if (t == 0) node.startX = node.x;
                node.x = node.startX + 40 * engine::easeValue(Ease::SineInOut, float(t + 1) / kMove);
            } else if ((t -= kMove) < kScale) {
                if (t == 0) node.startScale = node.scale;
                const float k = engine::easeValue(Ease::BackOut, float(t + 1) / kScale);
                node.scale = node.startScale + (1.2f - node.startScale) * k;
            } else if ((t -= kScale) < kRotate) {
                if (t == 0) node.startRotation = node.rotation;
                node.rotation = node.startRotation + 30 * engine::easeValue(Ease::ElasticOut, float(t + 1) / kRotate, 0.45f);
            } else if ((t -= kRotate) < kMove) {
                if (t == 0) node.startX = node.x;
                node.x = node.startX - 40 * engine::easeValue(Ease::SineInOut, float(t + 1) / kMove);
            } else {
                t -= kMove;
                if (t == 0) node.startScale = node.scale;
                node.scale = node.startScale + (1.0f - node.startScale) * float(t + 1) / kScale;
            }
        }
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(engine::stepsToSeconds(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_StepFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepEngine)->Unit(benchmark::kMicrosecond);

const bool registered = (bench::compareAgainstFloor("BM_StepEngine", "BM_StepFloor", 0), true);

}  // namespace
