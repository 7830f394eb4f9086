#include "engine/content/ParticleSystem.h"

#include <SDL.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/FileLookup.h"
#include "engine/content/Texture.h"

namespace engine {

namespace {

// A particle file may ask for any pool size; more than this is a broken file, not a
// wish (it would cost megabytes per system).
constexpr int kLargestPool = 20000;
// The documented range of every number a particle file gives (engine/content/README.md).
// Outside it a value is a broken file: it is brought to the nearest end, so no file can
// make the arithmetic of a step overflow or a step emit without end.
constexpr float kLongestSeconds = 3600;     // duration, lifespan and its variance
constexpr float kFastestRate = 100000;      // particles per second
constexpr float kLargestAngle = 3600;       // degrees
constexpr float kFastestSpeed = 10000;      // design units per second
constexpr float kStrongestAccel = 100000;   // design units per second squared
constexpr float kWidestSource = 10000;      // design units
constexpr float kLargestSize = 2048;        // design units
constexpr float kLargestSpin = 36000;       // degrees
// A particle that would live less than this is never seen (it dies in the step it is
// born): it is not born, and no change per second is ever divided by less.
constexpr float kShortestLife = 1e-3f;
// Float steps of 1/30 s add up to a hair under a whole particle; this much counts.
constexpr float kEmitSlack = 1e-4f;
// The key the built-in particle picture is cached under.
constexpr const char* kSoftDotKey = "<particle soft dot>";

float signedUnit() { return Random::unit() * 2.0f - 1.0f; }

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

// `value` brought into [lowest, highest]; not a number reads as `fallback`.
float within(float value, float lowest, float highest, float fallback) {
    if (std::isnan(value)) return fallback;
    return std::clamp(value, lowest, highest);
}

// A variance is a spread either way: its sign does not matter.
float spread(float value, float highest) { return within(std::abs(value), 0, highest, 0); }

// -1 (or any negative) keeps its meaning ("endless", "from the pool"); the rest is capped.
float orUnset(float value, float highest) { return std::isnan(value) || value < 0 ? -1.0f : std::min(value, highest); }

ParticleColor unitColor(ParticleColor c, float fallback) {
    return {within(c.r, 0, 1, fallback), within(c.g, 0, 1, fallback), within(c.b, 0, 1, fallback),
            within(c.a, 0, 1, fallback)};
}

uint8_t toByte(float unit) { return static_cast<uint8_t>(clampUnit(unit) * 255.0f + 0.5f); }

// --- particle file reading -----------------------------------------------------

bool readNumber(const pugi::xml_node& value, float& out) {
    std::string_view kind = value.name();
    if (kind == "true" || kind == "false") {
        out = kind == "true" ? 1.0f : 0.0f;
        return true;
    }
    if (kind != "real" && kind != "integer" && kind != "string") return false;
    const char* text = value.child_value();
    char* end = nullptr;
    double number = std::strtod(text, &end);
    if (end == text || !std::isfinite(number)) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return false;
    out = static_cast<float>(number);
    return true;
}

bool readBool(const pugi::xml_node& value, bool& out) {
    std::string_view kind = value.name();
    if (kind == "true" || kind == "false") {
        out = kind == "true";
        return true;
    }
    float number = 0;
    if (!readNumber(value, number)) return false;
    out = number != 0;
    return true;
}

// "r g b a", each 0..1.
bool readColor(const pugi::xml_node& value, ParticleColor& out) {
    if (std::string_view(value.name()) != "string") return false;
    const char* text = value.child_value();
    float parts[4];
    for (float& part : parts) {
        char* end = nullptr;
        double number = std::strtod(text, &end);
        if (end == text || !std::isfinite(number)) return false;
        part = static_cast<float>(number);
        text = end;
    }
    while (*text == ' ' || *text == '\t') ++text;
    if (*text != '\0') return false;
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// A soft round white dot: the picture of particle files that name none.
Texture* softDot() {
    if (Texture* cached = TextureCache::instance().textureForKey(kSoftDotKey)) return cached;
    constexpr int kSide = 32;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
            float falloff = clampUnit(1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* pixel = pixels + y * surface->pitch + x * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = toByte(falloff * falloff * (3 - 2 * falloff));
        }
    }
    Texture* texture = Texture::createWithSurface(surface, kSoftDotKey);
    TextureCache::instance().addTexture(kSoftDotKey, texture);
    return texture;
}

// The keys read as one number, and as one colour, straight into their field.
struct NumberKey {
    const char* name;
    float ParticleConfig::*field;
};
constexpr NumberKey kNumberKeys[] = {
    {"duration", &ParticleConfig::duration},
    {"emissionRate", &ParticleConfig::emissionRate},
    {"lifespan", &ParticleConfig::lifespan},
    {"lifespanVariance", &ParticleConfig::lifespanVariance},
    {"angle", &ParticleConfig::angle},
    {"angleVariance", &ParticleConfig::angleVariance},
    {"speed", &ParticleConfig::speed},
    {"speedVariance", &ParticleConfig::speedVariance},
    {"gravityX", &ParticleConfig::gravityX},
    {"gravityY", &ParticleConfig::gravityY},
    {"radialAccel", &ParticleConfig::radialAccel},
    {"tangentialAccel", &ParticleConfig::tangentialAccel},
    {"sourceVarianceX", &ParticleConfig::sourceVarianceX},
    {"sourceVarianceY", &ParticleConfig::sourceVarianceY},
    {"startSize", &ParticleConfig::startSize},
    {"startSizeVariance", &ParticleConfig::startSizeVariance},
    {"endSize", &ParticleConfig::endSize},
    {"startSpin", &ParticleConfig::startSpin},
    {"endSpin", &ParticleConfig::endSpin},
};
struct ColorKey {
    const char* name;
    ParticleColor ParticleConfig::*field;
};
constexpr ColorKey kColorKeys[] = {
    {"startColor", &ParticleConfig::startColor},
    {"endColor", &ParticleConfig::endColor},
    {"startColorVariance", &ParticleConfig::startColorVariance},
};

// Reads the value of one key into `config`; false when the value does not read (the
// key is known but its value is not what it takes). Keys of other tools are ignored.
bool readKey(std::string_view name, const pugi::xml_node& value, ParticleConfig& config) {
    if (name == "texture") {
        if (std::string_view(value.name()) != "string" || !FileLookup::isDataName(value.child_value())) return false;
        config.texture = value.child_value();
        return true;
    }
    if (name == "maxParticles") {
        float number = 0;
        if (!readNumber(value, number)) return false;
        config.maxParticles = static_cast<int>(std::lround(std::clamp(number, -1.0f, float(kLargestPool))));
        return true;
    }
    if (name == "additive") return readBool(value, config.additive);
    for (const NumberKey& entry : kNumberKeys)
        if (name == entry.name) return readNumber(value, config.*entry.field);
    for (const ColorKey& entry : kColorKeys)
        if (name == entry.name) return readColor(value, config.*entry.field);
    return true;
}

}  // namespace

bool ParticleConfig::parse(std::string_view text, ParticleConfig& out, std::string& problems) {
    problems.clear();
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        problems = std::string("not XML: ") + parsed.description() + " at offset " +
                   std::to_string(parsed.offset);
        return false;
    }
    pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        problems = "no <plist><dict> at the top";
        return false;
    }
    ParticleConfig config;
    // A dict is <key>name</key> followed by its value element.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        std::string_view name = key.child_value();
        pugi::xml_node value = key.next_sibling();
        const bool hasValue = value && std::string_view(value.name()) != "key";
        if (hasValue && readKey(name, value, config)) continue;
        if (!problems.empty()) problems += ", ";
        problems += "unreadable value of ";
        problems += name;
    }
    out = config.withinRanges();
    return true;
}

ParticleConfig ParticleConfig::withinRanges() const {
    ParticleConfig c = *this;
    c.maxParticles = std::clamp(c.maxParticles, 0, kLargestPool);
    c.duration = orUnset(c.duration, kLongestSeconds);
    c.emissionRate = orUnset(c.emissionRate, kFastestRate);
    c.lifespan = within(c.lifespan, 0, kLongestSeconds, 1);
    c.lifespanVariance = spread(c.lifespanVariance, kLongestSeconds);
    c.angle = within(c.angle, -kLargestAngle, kLargestAngle, 90);
    c.angleVariance = spread(c.angleVariance, 360);
    c.speed = within(c.speed, -kFastestSpeed, kFastestSpeed, 0);
    c.speedVariance = spread(c.speedVariance, kFastestSpeed);
    for (float* accel : {&c.gravityX, &c.gravityY, &c.radialAccel, &c.tangentialAccel})
        *accel = within(*accel, -kStrongestAccel, kStrongestAccel, 0);
    c.sourceVarianceX = spread(c.sourceVarianceX, kWidestSource);
    c.sourceVarianceY = spread(c.sourceVarianceY, kWidestSource);
    c.startSize = within(c.startSize, 0, kLargestSize, 0);
    c.startSizeVariance = spread(c.startSizeVariance, kLargestSize);
    c.endSize = orUnset(c.endSize, kLargestSize);
    c.startSpin = within(c.startSpin, -kLargestSpin, kLargestSpin, 0);
    c.endSpin = within(c.endSpin, -kLargestSpin, kLargestSpin, 0);
    c.startColor = unitColor(c.startColor, 1);
    c.endColor = unitColor(c.endColor, 1);
    c.startColorVariance = unitColor(ParticleColor{std::abs(c.startColorVariance.r), std::abs(c.startColorVariance.g),
                                                   std::abs(c.startColorVariance.b), std::abs(c.startColorVariance.a)},
                                     0);
    return c;
}

// --- the system ------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(std::string_view plistFile) {
    ParticleConfig config;
    FileLookup& files = FileLookup::instance();
    std::string text;
    if (!files.readFile(plistFile, text)) {
        files.reportMissing(plistFile);
    } else {
        std::string problems;
        if (!ParticleConfig::parse(text, config, problems)) {
            logWarning("particle file %.*s: %s; using the defaults", int(plistFile.size()), plistFile.data(),
                    problems.c_str());
            files.reportMissing(plistFile);
        } else if (!problems.empty()) {
            logWarning("particle file %.*s: %s (kept the defaults)", int(plistFile.size()), plistFile.data(),
                    problems.c_str());
        }
    }
    // A picture named next to the particle file wins over one of the same name
    // elsewhere ("particles/star.png" for "particles/explosion.plist" naming "star.png").
    size_t slash = plistFile.rfind('/');
    if (!config.texture.empty() && slash != std::string_view::npos && config.texture.find('/') == std::string::npos) {
        std::string sibling = std::string(plistFile.substr(0, slash + 1)) + config.texture;
        if (files.exists(sibling)) config.texture = sibling;
    }
    ParticleSystem* system = createNode<ParticleSystem>(std::move(config));
    if (system) system->file_ = plistFile;
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createNode<ParticleSystem>(config);
}

ParticleSystem::ParticleSystem(ParticleConfig config) : config_(config.withinRanges()) {}

void ParticleSystem::setDuration(float seconds) { config_.duration = orUnset(seconds, kLongestSeconds); }

void ParticleSystem::setEmissionRate(float perSecond) { config_.emissionRate = orUnset(perSecond, kFastestRate); }

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() {
    pool_.resize(static_cast<size_t>(config_.maxParticles));
    setTextureFromConfig();
    return true;
}

void ParticleSystem::setTextureFromConfig() {
    texture_ = config_.texture.empty() ? softDot() : TextureCache::instance().addImage(config_.texture);
}

Texture* ParticleSystem::texture() const { return texture_.get(); }

float ParticleSystem::emissionRate() const {
    if (config_.emissionRate >= 0) return config_.emissionRate;
    if (config_.lifespan < kShortestLife) return 0.0f;
    return std::min(float(config_.maxParticles) / config_.lifespan, kFastestRate);
}

void ParticleSystem::start() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::stop() {
    active_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::reset() {
    count_ = 0;
    emitted_ = 0;
    start();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The update timer would keep a system taken out without cleanup alive for good.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    // Draw every random number in a fixed order, so replays match whatever the values.
    const float life = std::min(c.lifespan + c.lifespanVariance * signedUnit(), kLongestSeconds);
    const float offsetX = c.sourceVarianceX * signedUnit();
    const float offsetY = c.sourceVarianceY * signedUnit();
    const float red = c.startColor.r + c.startColorVariance.r * signedUnit();
    const float green = c.startColor.g + c.startColorVariance.g * signedUnit();
    const float blue = c.startColor.b + c.startColorVariance.b * signedUnit();
    const float alpha = c.startColor.a + c.startColorVariance.a * signedUnit();
    const float size = c.startSize + c.startSizeVariance * signedUnit();
    const float degrees = c.angle + c.angleVariance * signedUnit();
    const float speed = c.speed + c.speedVariance * signedUnit();
    if (life < kShortestLife || count_ >= int(pool_.size())) return;
    ++emitted_;

    Particle& p = pool_[count_++];
    p.timeToLive = life;
    // Born in the parent's space at the emitter (its position, scale and rotation
    // place the source box); from then on the particle no longer follows the emitter.
    const Affine toParent = nodeToParentTransform();
    p.start = toParent.apply({0, 0});
    p.position = toParent.apply({offsetX, offsetY});
    const float nodeScale = std::abs(scaleX());

    p.color = {clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(alpha)};
    const ParticleColor end{clampUnit(c.endColor.r), clampUnit(c.endColor.g), clampUnit(c.endColor.b),
                            clampUnit(c.endColor.a)};
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::clamp(size, 0.0f, kLargestSize) * nodeScale;
    const float endSize = c.endSize < 0 ? p.size : c.endSize * nodeScale;
    p.sizeDelta = (endSize - p.size) / life;

    p.rotation = c.startSpin + rotation();
    p.rotationDelta = (c.endSpin - c.startSpin) / life;

    // Angles count counter-clockwise; node rotation counts clockwise.
    const float radians = (degrees - rotation()) * kPi / 180.0f;
    p.direction = Vec2(std::cos(radians), std::sin(radians)) * speed;
    p.radialAccel = c.radialAccel;
    p.tangentialAccel = c.tangentialAccel;
}

void ParticleSystem::update(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (active_) {
        const float rate = emissionRate();
        if (rate > 0) {
            // The whole particles due this step are spent whether or not the pool has
            // room for them; at most the free slots are born, so a step's work is
            // bounded by the pool whatever the rate.
            emitCounter_ = std::min(emitCounter_ + rate * dt, float(pool_.size()) + 1.0f);
            const float due = std::floor(emitCounter_ + kEmitSlack);
            const int born = std::min(int(due), int(pool_.size()) - count_);
            for (int i = 0; i < born; ++i) emitOne();
            emitCounter_ = std::max(0.0f, emitCounter_ - due);
        }
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ >= config_.duration - kEmitSlack) stop();
    }

    const Vec2 gravity{config_.gravityX, config_.gravityY};
    int i = 0;
    while (i < count_) {
        Particle& p = pool_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Keep the live ones packed at the front: the last takes this slot.
            pool_[i] = pool_[--count_];
            continue;
        }
        Vec2 radial;
        const Vec2 away = p.position - p.start;
        const float distance = away.length();
        if (distance > 0) radial = away * (1.0f / distance);
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + gravity;
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
        ++i;
    }
}

void ParticleSystem::draw(DrawList& list, const Affine& world, uint8_t opacity) {
    if (count_ == 0 || opacity == 0 || !texture_) return;
    // Particles live in the parent's space: undo this node's own transform.
    const Affine parentWorld = world * nodeToParentTransform().inverse();
    const Color3 tint = color();
    const float opacityScale = opacity / 255.0f;
    const uint32_t base = list.beginMesh(texture_.get(), blendMode());
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[i];
        const float half = p.size * 0.5f;
        // Spin is clockwise like node rotation (y up).
        const float radians = -p.rotation * kPi / 180.0f;
        const float cosine = std::cos(radians) * half, sine = std::sin(radians) * half;
        const Vec2 right{cosine, sine}, up{-sine, cosine};
        const Vec2 corners[4] = {p.position - right - up, p.position + right - up, p.position + right + up,
                                 p.position - right + up};
        const uint8_t r = toByte(p.color.r * tint.r / 255.0f), g = toByte(p.color.g * tint.g / 255.0f),
                      b = toByte(p.color.b * tint.b / 255.0f), a = toByte(p.color.a * opacityScale);
        // Node space is y up, texture v runs down: the bottom corners take v = 1.
        static constexpr float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const Vec2 at = parentWorld.apply(corners[k]);
            list.vertices.push_back({at.x, at.y, u[k], v[k], r, g, b, a});
        }
        const uint32_t first = base + uint32_t(i) * 4;
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(first + k);
    }
    list.endMesh();
}

}  // namespace engine
