// Particle cost per step: a burst of 5 systems x 100 particles (every pool full),
// stepped and collected into a draw list the way a frame does, against a floor of
// the same motion and the same vertex writes in a plain loop over plain structs.
// Also the larger case of 10 systems x 200 particles, stepped only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/content/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "support/BenchMain.h"

namespace {

using namespace engine;

ParticleConfig burst(int particles) {
    ParticleConfig config;
    config.maxParticles = particles;
    config.emissionRate = float(particles) * 30;  // the whole pool on the first step
    config.lifespan = 1000;                       // and it stays full
    config.gravityY = -100;
    config.endSpin = 90;
    return config;
}

// Systems under one parent; the parent holds them alive.
Node* systems(int count, int particles) {
    Random::seed(11);
    Node* root = Node::create();
    root->retain();
    for (int i = 0; i < count; ++i) {
        ParticleSystem* system = ParticleSystem::createWithConfig(burst(particles));
        system->setPosition(100.0f + 150 * i, 320);
        root->addChild(system);
        system->update(kStepSeconds);
    }
    return root;
}

void stepAll(Node* root) {
    for (Node* child : root->children()) static_cast<ParticleSystem*>(child)->update(kStepSeconds);
}

void BM_ParticleBurst(benchmark::State& state) {
    Node* root = systems(5, 100);
    DrawList list;
    const Affine flip{1, 0, 0, -1, 0, 640};
    for (auto _ : state) {
        stepAll(root);
        list.clear();
        Renderer::collect(root, flip, 255, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = double(list.vertices.size());
    root->release();
}

// The floor: 500 particles moved with the same integration and written as the same
// quads (4 vertices, 6 indices each) into reused buffers.
void BM_ParticleBurstFloor(benchmark::State& state) {
    struct Plain {
        float x, y, vx, vy, size, rotation;
    };
    std::vector<Plain> particles(500);
    for (size_t i = 0; i < particles.size(); ++i)
        particles[i] = {float(i % 960), 320, float(i % 7) * 10, float(i % 5) * 10, 24, 0};
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(2000);
    indices.reserve(3000);
    const float dt = kStepSeconds;
    for (auto _ : state) {
        vertices.clear();
        indices.clear();
        for (Plain& p : particles) {
            p.vy -= 100 * dt;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.rotation += 90 * dt;
            const float radians = -p.rotation * 3.14159265f / 180, half = p.size / 2;
            const float c = std::cos(radians) * half, s = std::sin(radians) * half;
            const uint32_t base = uint32_t(vertices.size());
            vertices.push_back({p.x - c + s, 640 - (p.y - s - c), 0, 1, 255, 255, 255, 255});
            vertices.push_back({p.x + c + s, 640 - (p.y + s - c), 1, 1, 255, 255, 255, 255});
            vertices.push_back({p.x + c - s, 640 - (p.y + s + c), 1, 0, 255, 255, 255, 255});
            vertices.push_back({p.x - c - s, 640 - (p.y - s + c), 0, 0, 255, 255, 255, 255});
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["vertices"] = double(vertices.size());
}

void BM_ParticleStep10x200(benchmark::State& state) {
    Node* root = systems(10, 200);
    for (auto _ : state) {
        stepAll(root);
        benchmark::ClobberMemory();
    }
    root->release();
}

BENCHMARK(BM_ParticleBurstFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleStep10x200)->Unit(benchmark::kMicrosecond);

const bool registered = (bench::compareAgainstFloor("BM_ParticleBurst", "BM_ParticleBurstFloor", 0), true);

}  // namespace
