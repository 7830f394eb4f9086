// Particle systems: how many particles a file's numbers give over a number of steps,
// replay with a seed, particles left behind in the parent's space when the emitter
// moves, start/stop/reset, the property-list reader and its defaults, and the one
// mesh the pool draws as.
#include <cmath>
#include <limits>

#include <SDL_image.h>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/content/ParticleSystem.h"
#include "engine/scene/NodesTest.h"

using namespace engine;

namespace {

// Zero speed and no variance in speed or size keep each particle where it was born, so tests can
// compare counts and positions exactly. The duration of -1 sets no end to emitting.
ParticleConfig still(int maxParticles, float rate, float lifespan, float duration = -1) {
    ParticleConfig config;
    config.maxParticles = maxParticles;
    config.emissionRate = rate;
    config.lifespan = lifespan;
    config.duration = duration;
    config.speed = 0;
    config.speedVariance = 0;
    config.startSizeVariance = 0;
    return config;
}

// Steps the system directly, with no scene or stage. A step is a thirtieth of a second, so 30
// steps make one second, and the counts expected below rest on that.
void run(ParticleSystem* system, int steps) {
    for (int i = 0; i < steps; ++i) system->update(kStepSeconds);
}

// Wraps the keys in a complete property list. The body goes in as it stands, with no escaping, so
// a test can also pass a key that lacks its value.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "\n</dict></plist>\n";
}

}  // namespace

class Particles : public EngineTest {};

TEST_F(Particles, LiveParticlesAfterStepsFollowRatePoolLifespanAndDuration) {
    struct Case {
        const char* what;
        int maxParticles;
        float rate, lifespan, duration;
        int steps;
        int alive;
        bool stillEmitting;
    };
    // Births are rate / 30 a step, with fractions carried over: a rate of 10 gives one particle
    // every third step. A life of 0.25 s is 7.5 steps, and the birth step counts, so a particle is
    // gone after its eighth step and 7 remain. With a rate of -1 the rate is pool / lifespan: 20 /
    // 2 = 10 a second, so 10 after 30 steps.
    const Case cases[] = {
        {"one a step", 100, 30, 10, -1, 10, 10, true},
        {"three a step", 100, 90, 10, -1, 10, 30, true},
        {"one every third step", 100, 10, 10, -1, 30, 10, true},
        {"the pool caps the count", 5, 30, 10, -1, 10, 5, true},
        {"old ones die: 8 steps of life", 100, 30, 0.25f, -1, 30, 7, true},
        {"emits for half a second only", 100, 30, 10, 0.5f, 30, 15, false},
        {"rate from pool and lifespan", 20, -1, 2, -1, 30, 10, true},
        {"empty pool", 0, 30, 10, -1, 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeding in each row gives it the same random state, whatever the rows before it drew.
        Random::seed(7);
        ParticleSystem* system = ParticleSystem::createWithConfig(still(c.maxParticles, c.rate, c.lifespan, c.duration));
        run(system, c.steps);
        EXPECT_EQ(system->particleCount(), c.alive);
        EXPECT_LE(system->particleCount(), system->capacity());
        // Active means still emitting, not having live particles: the half-second row ends with 15
        // alive and false here.
        EXPECT_EQ(system->isActive(), c.stillEmitting);
    }
}

TEST_F(Particles, TheStageStepsASystemOnlyWhileItRuns) {
    Scene* scene = runEmptyScene();
    ParticleSystem* system = ParticleSystem::createWithConfig(still(100, 30, 10));
    // The system spends part of the test outside the scene, where no parent holds it, so the test
    // needs a reference of its own.
    system->retain();
    steps(5);
    EXPECT_EQ(system->particleCount(), 0);
    scene->addChild(system);
    steps(6);
    EXPECT_EQ(system->particleCount(), 6);
    // Detaching freezes the pool instead of clearing it. The next six steps leave the count at 6,
    // and once the system is added again two steps bring it to 8.
    system->removeFromParent(false);
    steps(6);
    EXPECT_EQ(system->particleCount(), 6);
    EXPECT_EQ(system->referenceCount(), 1);  // nothing but this test holds it now
    scene->addChild(system);
    steps(2);
    EXPECT_EQ(system->particleCount(), 8);
    system->removeFromParent();
    // Balances the retain above and must stay last, as the system may be destroyed here.
    system->release();
}

TEST_F(Particles, SameSeedSameParticlesOtherSeedOthers) {
    ParticleConfig config;  // the defaults: random angle, speed and size
    config.sourceVarianceX = 20;
    // The seed is set before the system is created, so whatever creation and stepping draw comes
    // from that seed's sequence.
    auto positions = [&](uint64_t seed) {
        Random::seed(seed);
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        run(system, 20);
        std::vector<std::pair<float, float>> out;
        for (int i = 0; i < system->particleCount(); ++i)
            out.emplace_back(system->particle(i).position.x, system->particle(i).position.y);
        return out;
    };
    const auto first = positions(42);
    // Two empty runs would compare equal, so without this check the same-seed comparison could
    // pass with no particles at all.
    ASSERT_FALSE(first.empty());
    // Exact float comparison is intended: the same seed and the same steps must repeat the same
    // arithmetic, so a tolerance would only hide a stray random draw.
    EXPECT_EQ(first, positions(42));
    EXPECT_NE(first, positions(43));
}

TEST_F(Particles, ParticlesOutStayInTheParentsSpaceWhenTheEmitterMoves) {
    ParticleSystem* system = ParticleSystem::createWithConfig(still(100, 30, 10));
    system->setPosition(100, 100);
    run(system, 3);
    system->setPosition(300, 50);
    run(system, 2);
    ASSERT_EQ(system->particleCount(), 5);
    // Counting by place avoids relying on the order of particles in the pool. Exact equality works
    // because nothing moves a particle at zero speed.
    int atOld = 0, atNew = 0;
    for (int i = 0; i < 5; ++i) {
        Vec2 p = system->particle(i).position;
        if (p == Vec2(100, 100)) ++atOld;
        if (p == Vec2(300, 50)) ++atNew;
    }
    EXPECT_EQ(atOld, 3);
    EXPECT_EQ(atNew, 2);
}

TEST_F(Particles, GravityAndSpeedMoveAParticleInUnitsPerSecond) {
    ParticleConfig config = still(10, 30, 10);
    config.angle = 0;  // +x
    // The default variance of 360 would send the particle off in a random direction, so it has to
    // be zero for a predictable x.
    config.angleVariance = 0;
    config.speed = 60;
    config.gravityY = -30;
    ParticleSystem* system = ParticleSystem::createWithConfig(config);
    system->update(kStepSeconds);  // born at (0, 0) and stepped once
    // Stopping after a single step leaves one particle in the pool, so index 0 below is certain to
    // be the one that has been stepped 30 times.
    system->stop();
    run(system, 29);
    ASSERT_GE(system->particleCount(), 1);
    const Vec2 p = system->particle(0).position;
    // One second: 60 units along x; y falls with gravity (semi-implicit steps).
    EXPECT_NEAR(p.x, 60, 0.01);
    // Gravity takes 30 / 30 = 1 unit per second off the y speed each step, before the move. The
    // fall is (1 + 2 + ... + 30) / 30 = 465 / 30 = 15.5. Moving first would give 14.5 and the
    // exact curve 15, both outside the tolerance.
    EXPECT_NEAR(p.y, -15.5, 0.1);
}

TEST_F(Particles, StopLetsParticlesDieResetClearsRestartEmitsAgain) {
    ParticleSystem* system = ParticleSystem::createWithConfig(still(100, 30, 0.5f));
    run(system, 10);
    EXPECT_EQ(system->particleCount(), 10);
    system->stop();
    EXPECT_FALSE(system->isActive());
    run(system, 6);  // the first ones out have lived their 15 steps
    EXPECT_LT(system->particleCount(), 10);
    // The last particle was born on step 10 and by now has had far more than its 15 steps, so
    // stopping alone must have let the pool run empty.
    run(system, 20);
    EXPECT_EQ(system->particleCount(), 0);
    system->restart();
    EXPECT_TRUE(system->isActive());
    run(system, 4);
    EXPECT_EQ(system->particleCount(), 4);
    // Unlike stop, reset empties the pool at once, although these four particles have most of
    // their life left.
    system->reset();
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(Particles, StartBeginsAFreshDurationAndKeepsWhatIsOut) {
    // A duration of 0.2 s is six steps, so only the first half of each 12-step run emits. The 10 s
    // lifespan keeps the first six alive through the second run, which makes 12.
    ParticleSystem* system = ParticleSystem::createWithConfig(still(100, 30, 10, 0.2f));
    run(system, 12);
    EXPECT_EQ(system->particleCount(), 6);
    EXPECT_FALSE(system->isActive());
    system->start();
    run(system, 12);
    EXPECT_EQ(system->particleCount(), 12);
}

TEST_F(Particles, PropertyListKeysAndTheirDefaults) {
    ParticleConfig config;
    std::string problems;
    ASSERT_TRUE(ParticleConfig::parse(plist("<key>maxParticles</key><integer>250</integer>"
                                            "<key>duration</key><real>0.3</real>"
                                            "<key>speed</key><integer>40</integer>"
                                            "<key>startColor</key><string>1 0.5 0 1</string>"
                                            "<key>additive</key><true/>"
                                            "<key>texture</key><string>particles/star.png</string>"
                                            "<key>somebodyElsesKey</key><real>3</real>"),
                                      config, problems));
    // The unknown key in the list must not be reported: keys the reader does not know are passed
    // over, and only bad values of known keys count as problems.
    EXPECT_EQ(problems, "");
    EXPECT_EQ(config.maxParticles, 250);
    EXPECT_FLOAT_EQ(config.duration, 0.3f);
    EXPECT_FLOAT_EQ(config.speed, 40);
    EXPECT_EQ(config.startColor, (ParticleColor{1, 0.5f, 0, 1}));
    EXPECT_TRUE(config.additive);
    EXPECT_EQ(config.texture, "particles/star.png");
    // Keys the file leaves out keep the documented defaults.
    const ParticleConfig defaults;
    EXPECT_FLOAT_EQ(config.lifespan, 1);
    EXPECT_FLOAT_EQ(config.angle, 90);
    EXPECT_FLOAT_EQ(config.angleVariance, 360);
    EXPECT_FLOAT_EQ(config.startSize, 24);
    EXPECT_FLOAT_EQ(config.endSize, -1);
    EXPECT_EQ(config.endColor, defaults.endColor);
}

TEST_F(Particles, UnreadableValuesKeepTheDefaultAndAreNamed) {
    struct Case {
        const char* body;
        const char* problem;
    };
    // The rows cover text where a number belongs, a colour with too few parts, a number with
    // trailing characters (1.5x is not read as 1.5) and a key with no value.
    const Case cases[] = {
        {"<key>speed</key><string>fast</string>", "speed"},
        {"<key>startColor</key><string>1 1</string>", "startColor"},
        {"<key>lifespan</key><real>1.5x</real>", "lifespan"},
        {"<key>maxParticles</key>", "maxParticles"},
        // A picture outside the data folders is not the data's to name.
        {"<key>texture</key><string>../../settings.json</string>", "texture"},
        {"<key>texture</key><string>/etc/passwd</string>", "texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ParticleConfig config;
        std::string problems;
        // One bad value does not fail the whole file: parse still returns true, and the problem
        // text is where the caller learns of it.
        ASSERT_TRUE(ParticleConfig::parse(plist(c.body), config, problems));
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        // These three are checked for each row, whichever key was bad, so an unreadable value must
        // not disturb its neighbours either.
        EXPECT_FLOAT_EQ(config.speed, 100);
        EXPECT_FLOAT_EQ(config.lifespan, 1);
        EXPECT_EQ(config.maxParticles, 100);
    }
}

TEST_F(Particles, NotAPropertyListIsRefusedAndAHugePoolIsCapped) {
    ParticleConfig config;
    std::string problems;
    EXPECT_FALSE(ParticleConfig::parse("<plist><dict>", config, problems));
    EXPECT_FALSE(problems.empty());
    EXPECT_FALSE(ParticleConfig::parse("<html></html>", config, problems));
    EXPECT_FALSE(ParticleConfig::parse("", config, problems));
    // Two billion still fits a 32-bit int, so this row tests the cap on the pool and not the
    // parsing of an overflowing number.
    ASSERT_TRUE(ParticleConfig::parse(plist("<key>maxParticles</key><integer>2000000000</integer>"), config, problems));
    EXPECT_LE(config.maxParticles, 20000);
    ASSERT_TRUE(ParticleConfig::parse(plist("<key>maxParticles</key><integer>-4</integer>"), config, problems));
    EXPECT_EQ(config.maxParticles, 0);
}

// A rate that no step can spend (a tiny lifespan gives maxParticles / lifespan, or a
// rate past what a float counts in ones) once froze the game in the emitting loop.
TEST_F(Particles, AStepBearsAtMostThePoolsFreeSlotsWhateverTheRate) {
    struct Case {
        const char* what;
        const char* body;
        int aliveAfterOneStep;
    };
    // In the first row pool / lifespan would be a billion births a second, yet no particle can
    // outlast the step it is born in, so none are alive. The other two rates are brought down to
    // 100,000, which is still about 3,333 a step, so the pool size decides: 1000 and 50.
    const Case cases[] = {
        {"lifespan of a microsecond: never seen, never born",
         "<key>maxParticles</key><integer>1000</integer><key>lifespan</key><real>0.000001</real>", 0},
        {"a billion a second", "<key>maxParticles</key><integer>1000</integer><key>emissionRate</key><real>1e9</real>",
         1000},
        {"past every float", "<key>maxParticles</key><integer>50</integer><key>emissionRate</key><real>1e38</real>"
                             "<key>lifespan</key><real>1e38</real>", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleConfig config;
        std::string problems;
        ASSERT_TRUE(ParticleConfig::parse(plist(c.body), config, problems));
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        run(system, 1);
        EXPECT_EQ(system->particleCount(), c.aliveAfterOneStep);
        run(system, 30);
        // This bounds births instead of survivors, over 1 + 30 = 31 steps. A live count alone
        // would miss a loop that keeps bearing particles which die within the same step.
        EXPECT_LE(system->emittedTotal(), 31LL * system->capacity());
    }
    // Set from code: an endless rate fills the free slots and no more.
    ParticleSystem* system = ParticleSystem::createWithConfig(still(40, 30, 10));
    run(system, 10);
    // Ten particles are out, so 30 slots are free and exactly 30 may be born. The total of 40
    // shows that none were borne beyond those and dropped.
    system->setEmissionRate(std::numeric_limits<float>::infinity());
    run(system, 1);
    EXPECT_EQ(system->particleCount(), 40);
    EXPECT_EQ(system->emittedTotal(), 40);
}

TEST_F(Particles, NumbersOutsideTheirRangeAreBroughtToTheNearestEnd) {
    struct Case {
        const char* body;
        // A pointer to member lets one table check different fields of the config.
        float ParticleConfig::*field;
        float read;
    };
    // The nearest end is not always a plain clamp. Variances lose their sign (-30 becomes 30), a
    // negative duration becomes -1 and not 0, and endSize keeps -1 as its lowest value while
    // startSize stops at 0.
    const Case cases[] = {
        {"<key>lifespan</key><real>1e30</real>", &ParticleConfig::lifespan, 3600},
        {"<key>lifespan</key><real>-3</real>", &ParticleConfig::lifespan, 0},
        {"<key>lifespanVariance</key><real>-0.5</real>", &ParticleConfig::lifespanVariance, 0.5f},
        {"<key>duration</key><real>-0.5</real>", &ParticleConfig::duration, -1},
        {"<key>duration</key><real>1e9</real>", &ParticleConfig::duration, 3600},
        {"<key>emissionRate</key><real>1e12</real>", &ParticleConfig::emissionRate, 100000},
        {"<key>speed</key><real>-1e9</real>", &ParticleConfig::speed, -10000},
        {"<key>angleVariance</key><real>-30</real>", &ParticleConfig::angleVariance, 30},
        {"<key>gravityY</key><real>1e20</real>", &ParticleConfig::gravityY, 100000},
        {"<key>sourceVarianceX</key><real>1e7</real>", &ParticleConfig::sourceVarianceX, 10000},
        {"<key>startSize</key><real>-5</real>", &ParticleConfig::startSize, 0},
        {"<key>endSize</key><real>-7</real>", &ParticleConfig::endSize, -1},
        {"<key>endSize</key><real>99999</real>", &ParticleConfig::endSize, 2048},
        {"<key>endSpin</key><real>1e30</real>", &ParticleConfig::endSpin, 36000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ParticleConfig config;
        std::string problems;
        ASSERT_TRUE(ParticleConfig::parse(plist(c.body), config, problems));
        // Member access binds tighter than the pointer-to-member operator, so this reads as
        // config.*(c.field).
        EXPECT_FLOAT_EQ(config.*c.field, c.read);
    }
    ParticleConfig config;
    std::string problems;
    ASSERT_TRUE(ParticleConfig::parse(plist("<key>startColor</key><string>2 -1 0.5 9</string>"
                                            "<key>startColorVariance</key><string>-0.25 0 0 7</string>"),
                                      config, problems));
    // Colour parts are held to 0 through 1, so 2 and 9 become 1 and -1 becomes 0. In the variance
    // below, the sign is dropped first: -0.25 gives 0.25, not 0.
    EXPECT_EQ(config.startColor, (ParticleColor{1, 0, 0.5f, 1}));
    EXPECT_EQ(config.startColorVariance, (ParticleColor{0.25f, 0, 0, 1}));
    // A config made in code is held to the same ranges.
    ParticleConfig wild;
    // NaN is neither above nor below a limit, so it has no nearest end and falls back to the
    // default of 1. Infinity does have one, and goes to 10000.
    wild.lifespan = std::numeric_limits<float>::quiet_NaN();
    wild.speed = std::numeric_limits<float>::infinity();
    ParticleSystem* system = ParticleSystem::createWithConfig(wild);
    EXPECT_FLOAT_EQ(system->config().lifespan, 1);
    EXPECT_FLOAT_EQ(system->config().speed, 10000);
}

TEST_F(Particles, TheWildestFileKeepsEveryParticleFinite) {
    ParticleConfig config;
    std::string problems;
    ASSERT_TRUE(ParticleConfig::parse(plist("<key>maxParticles</key><integer>300</integer>"
                                            "<key>emissionRate</key><real>1e30</real>"
                                            "<key>lifespan</key><real>1e30</real>"
                                            "<key>lifespanVariance</key><real>1e30</real>"
                                            "<key>speed</key><real>1e30</real>"
                                            "<key>gravityX</key><real>-1e30</real>"
                                            "<key>radialAccel</key><real>1e30</real>"
                                            "<key>tangentialAccel</key><real>-1e30</real>"
                                            "<key>startSize</key><real>1e30</real>"
                                            "<key>endSize</key><real>0</real>"
                                            "<key>startSpin</key><real>-1e30</real>"
                                            "<key>endSpin</key><real>1e30</real>"),
                                      config, problems));
    ParticleSystem* system = ParticleSystem::createWithConfig(config);
    // Ten seconds of steps give the extreme accelerations and spins time to build up, so an
    // overflow that needs many steps would show as well.
    run(system, 300);
    // Without a live particle the loop below would check nothing and still pass.
    ASSERT_GT(system->particleCount(), 0);
    for (int i = 0; i < system->particleCount(); ++i) {
        const ParticleSystem::Particle& p = system->particle(i);
        // The per-step changes are checked along with the values they feed, since an infinite one
        // would spoil a still finite value on the next step.
        for (float value : {p.position.x, p.position.y, p.direction.x, p.direction.y, p.size, p.sizeDelta, p.rotation,
                            p.rotationDelta, p.color.a, p.colorDelta.a, p.timeToLive})
            ASSERT_TRUE(std::isfinite(value)) << "particle " << i;
    }
}

TEST_F(Particles, MissingOrBrokenFileIsReportedOnceAndRunsTheDefaults) {
    TempDir dir;
    dir.write("particles/broken.plist", "<plist><dict><key>speed");
    FileLookup::instance().setResourceRoot(dir.path());
    // The recorder has to exist before the first create call, because the reports it counts are
    // made during those calls.
    TraceRecorder trace;
    ParticleSystem* missing = ParticleSystem::create("particles/nowhere.plist");
    // Asks for the same absent file again, so that the count of 1 below proves the report is not
    // repeated.
    ParticleSystem::create("particles/nowhere.plist");
    ParticleSystem* broken = ParticleSystem::create("particles/broken.plist");
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(broken, nullptr);
    // 100 is the default pool size: a system whose file cannot be read is still a working one that
    // emits and has a texture.
    EXPECT_EQ(missing->capacity(), 100);
    EXPECT_EQ(broken->capacity(), 100);
    EXPECT_TRUE(missing->isActive());
    EXPECT_NE(missing->texture(), nullptr);
    EXPECT_EQ(trace.count("\"missing\", \"path\": \"particles/nowhere.plist\""), 1);
    EXPECT_EQ(trace.count("\"missing\", \"path\": \"particles/broken.plist\""), 1);
    // The lookup is a shared instance that outlives this test, so it must stop pointing at the
    // temporary folder before that folder goes.
    FileLookup::instance().setResourceRoot("");
}

TEST_F(Particles, AFileReadThroughTheLookupFindsItsPictureNextToIt) {
    TempDir dir;
    // Writing this file first also makes the particles folder, which saving the picture below
    // needs, as IMG_SavePNG creates no folders.
    dir.write("particles/spark.plist", plist("<key>maxParticles</key><integer>12</integer>"
                                            "<key>texture</key><string>dot.png</string>"));
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(picture, dir.file("particles/dot.png").c_str()), 0);
    SDL_FreeSurface(picture);
    FileLookup::instance().setResourceRoot(dir.path());
    ParticleSystem* system = ParticleSystem::create("particles/spark.plist");
    EXPECT_EQ(system->capacity(), 12);
    // The file names just dot.png. Loading through the lookup puts the property list's own folder
    // in front, while parse alone leaves the name as written.
    EXPECT_EQ(system->config().texture, "particles/dot.png");
    ASSERT_NE(system->texture(), nullptr);
    // A missing picture also yields a texture that is not null, so only this check shows that the
    // real file was found.
    EXPECT_FALSE(system->texture()->isPlaceholder());
    FileLookup::instance().setResourceRoot("");
}

TEST_F(Particles, ThePoolDrawsAsOneMeshInTheParentsSpace) {
    ParticleConfig config = still(50, 30, 10);
    // A size of 10 puts each corner 5 units from the particle's centre on both axes. With endSize
    // left at -1 the size does not change with age, so the corners can be checked tightly.
    config.startSize = 10;
    config.additive = true;
    ParticleSystem* system = ParticleSystem::createWithConfig(config);
    Node* parent = Node::create();
    parent->setPosition(1000, 0);
    parent->addChild(system);
    system->setPosition(20, 30);
    run(system, 4);
    system->setPosition(500, 500);  // the emitter moved; the four particles did not

    DrawList list = collectTree(parent);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].blend, BlendMode::Additive);
    // Each particle is a quad of two triangles: 6 indices over 4 shared vertices, so four
    // particles give 24 indices and 16 vertices in a single command.
    EXPECT_EQ(list.commands[0].indexCount, 4u * 6u);
    ASSERT_EQ(list.vertices.size(), 16u);
    for (const DrawVertex& v : list.vertices) {
        // The particles were born at (20, 30) under a parent at (1000, 0), so their centre is
        // (1020, 30). Had they followed the emitter to (500, 500), the corners would lie around
        // (1500, 500).
        EXPECT_NEAR(std::abs(v.x - 1020), 5, 0.01);
        EXPECT_NEAR(std::abs(v.y - 30), 5, 0.01);
    }
}

TEST_F(Particles, ColourFadesFromStartToEndOverTheLifespan) {
    // With a pool of one, no later particle can be born beside the first, so index 0 is the one
    // whose age is known.
    ParticleConfig config = still(1, 30, 1);
    config.startColor = {1, 1, 1, 1};
    config.endColor = {0, 0.5f, 1, 0};
    ParticleSystem* system = ParticleSystem::createWithConfig(config);
    run(system, 15);  // born on the first step: 15 steps = half its life
    ASSERT_EQ(system->particleCount(), 1);
    const ParticleColor c = system->particle(0).color;
    EXPECT_NEAR(c.r, 0.5, 0.01);
    // Halfway from 1 to 0.5 is 0.75. Blue starts and ends at 1, so it must hold still while the
    // other channels move.
    EXPECT_NEAR(c.g, 0.75, 0.01);
    EXPECT_NEAR(c.b, 1.0, 0.01);
    EXPECT_NEAR(c.a, 0.5, 0.01);
}
