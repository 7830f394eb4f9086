// A particle file (an XML property list): its config, and a second of a system
// running it, drawn once.
#include "engine/content/ParticleSystem.h"
#include "engine/content/Texture.h"
#include "engine/scene/DrawList.h"
#include "fuzzers/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    engine::ParticleConfig config;
    std::string problems;
    if (!engine::ParticleConfig::parse(fuzz::text(data, size), config, problems)) return 0;
    config.texture.clear();  // the built-in dot: pictures are another target's
    {
        engine::RefPtr<engine::ParticleSystem> system(engine::ParticleSystem::createWithConfig(config));
        for (int step = 0; step < 30; ++step) system->update(1.0f / 30.0f);
        if (system->particleCount() > system->capacity()) __builtin_trap();
        engine::DrawList list;
        system->draw(list, engine::Affine(), 255);
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
