// A particle system: a node that emits small pictures from a fixed pool, as a
// particle file describes (keys and defaults in engine/content/README.md). Emitted
// particles live in the parent's space: moving the system moves where new particles
// start, never the ones already out. Every random choice comes from engine::Random, so
// a replay with the same seed emits the same particles.
//
// The pool is one array sized `maxParticles` when the system is made; emitting and
// stepping never allocate. The whole pool draws as one mesh command. The system owns
// its texture reference and its pool; the parent owns the system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Colour with components 0..1.
struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const ParticleColor&) const = default;
};

// What a particle file says. Units: seconds, design units, degrees (counter-clockwise
// from +x for angles, clockwise for spin, as node rotation).
struct ParticleConfig {
    std::string texture;  // "" = the built-in soft white dot
    int maxParticles = 100;
    float duration = -1;       // emitting seconds; -1 = endless
    float emissionRate = -1;   // per second; -1 = maxParticles / lifespan
    float lifespan = 1, lifespanVariance = 0;
    float angle = 90, angleVariance = 360;
    float speed = 100, speedVariance = 30;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, tangentialAccel = 0;
    float sourceVarianceX = 0, sourceVarianceY = 0;
    float startSize = 24, startSizeVariance = 8, endSize = -1;  // endSize -1 = keep start size
    float startSpin = 0, endSpin = 0;
    ParticleColor startColor{1, 1, 1, 1};
    ParticleColor endColor{1, 1, 1, 0};
    ParticleColor startColorVariance{0, 0, 0, 0};
    bool additive = false;

    // Parses a particle file's text; keys that are missing or unreadable keep their
    // defaults, numbers outside their range are brought into it. False (and `error`
    // set) when the text is not a property list at all.
    static bool parse(std::string_view text, ParticleConfig& out, std::string& error);
    // This config with every number brought into its documented range (the nearest
    // end; a variance by its size; not-a-number as the default).
    ParticleConfig withinRanges() const;
};

class ParticleSystem : public Node {
public:
    // Reads the particle file through the file lookup and starts emitting. A missing
    // or unreadable file is reported once; the system then runs the defaults.
    static ParticleSystem* create(std::string_view plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    explicit ParticleSystem(ParticleConfig config = {});
    ~ParticleSystem() override;

    const char* className() const override { return "ParticleSystem"; }
    bool init() override;

    // Emission: `start` begins a fresh emitting period (duration counts from here)
    // and keeps particles already out; `stop` ends emission and lets the live
    // particles fade out; `reset` clears every particle and starts emitting again;
    // `restart` is the same as `reset` (the game's "restart the burst here").
    void start();
    void stop();
    void reset();
    void restart() { reset(); }
    // Emitting now (started, and the duration not yet used up).
    bool isActive() const { return active_; }
    // Particles alive now.
    int particleCount() const { return count_; }
    int capacity() const { return int(pool_.size()); }
    // Particles emitted since the last reset (tests, traces).
    long long emittedTotal() const { return emitted_; }

    const ParticleConfig& config() const { return config_; }
    const std::string& file() const { return file_; }
    Texture* texture() const;
    BlendMode blendMode() const { return config_.additive ? BlendMode::Additive : BlendMode::Alpha; }
    void setBlendMode(BlendMode mode) { config_.additive = mode == BlendMode::Additive; }
    // Both kept in their ranges; any negative value means endless / from the pool.
    void setDuration(float seconds);
    void setEmissionRate(float perSecond);
    float emissionRate() const;

    // Advances the simulation by `dt` seconds (the stage calls it every step while
    // the system runs; tests call it directly).
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(DrawList& list, const Affine& world, uint8_t opacity) override;

    // One live particle, positions in the parent's space (tests).
    struct Particle {
        Vec2 position;
        Vec2 direction;        // velocity, units per second
        Vec2 start;            // emitter position at birth (radial/tangential centre)
        float radialAccel, tangentialAccel;
        ParticleColor color, colorDelta;  // delta per second
        float size, sizeDelta;
        float rotation, rotationDelta;
        float timeToLive;
    };
    const Particle& particle(int index) const { return pool_[index]; }

private:
    void emitOne();
    void setTextureFromConfig();

    ParticleConfig config_;
    std::string file_;
    std::vector<Particle> pool_;  // fixed size; live particles are [0, count_)
    int count_ = 0;
    RefPtr<Texture> texture_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    long long emitted_ = 0;
    bool active_ = true;
};

}  // namespace engine
