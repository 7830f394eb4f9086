// The monkey against pool repair broken on purpose three ways (variants built only into
// this test binary, played in place of level 1): it must report each as a soft lock on
// every seed within 20,000 events. A level that offers nothing to do is stuck even when
// back still leads out of it; the monkey stays in it long enough to judge it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "activities/GamePlaySceneRenovation.h"
#include "app/LevelTable.h"
#include "engine/scene/Scene.h"
#include "host/Monkey.h"
#include "host/Options.h"
#include "support/TempDir.h"

namespace {

// Arms nothing at all; back and next work.
class NothingArmed : public GamePlaySceneRenovation {
protected:
    void startActivity() override {}
};

// Arms nothing, and back and next are hidden.
class NoWayOut : public NothingArmed {
protected:
    void startActivity() override {
        for (const char* name : {"backButton", "nextButton"})
            if (engine::Node* button = findDescendant(name)) button->setVisible(false);
    }
};

// Arms nothing; back and next are shown but no touch reaches them.
class DeadButtons : public NothingArmed {
protected:
    bool onTouchBegan(engine::Touch*) override { return true; }
};

struct Variant {
    const char* name;
    engine::Scene* (*create)();
};
const Variant variants[] = {
    {"NothingArmedBackWorks", &ActivityScene::createActivityScene<NothingArmed>},
    {"BackAndNextHidden", &ActivityScene::createActivityScene<NoWayOut>},
    {"BackAndNextShownButDead", &ActivityScene::createActivityScene<DeadButtons>},
};

void PrintTo(const Variant& variant, std::ostream* out) { *out << variant.name; }

class BrokenLevel : public testing::TestWithParam<std::tuple<Variant, unsigned>> {
protected:
    void TearDown() override { app::replaceLevelFactory(1, nullptr); }
};

}  // namespace

TEST_P(BrokenLevel, TheMonkeyReportsItAsASoftLock) {
    const auto& [variant, seed] = GetParam();
    app::replaceLevelFactory(1, variant.create);
    TempDir dir;
    host::Options options;
    options.headless = true;
    options.resourceRoot = LAGOONETTE_TEST_DATA;
    options.dataDir = dir.file("data");
    options.tracePath = dir.file("trace.jsonl");
    options.monkeyEvents = 20000;
    options.seed = seed;
    testing::internal::CaptureStdout();
    const int status = host::runMonkey(options);
    const std::string summary = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 3) << summary;
    EXPECT_NE(summary.find("monkey: FOUND a soft lock"), std::string::npos) << summary;
    EXPECT_NE(summary.find("scene GamePlaySceneRenovation; seed " + std::to_string(seed) + ")"), std::string::npos)
        << summary;
}

INSTANTIATE_TEST_SUITE_P(Variants, BrokenLevel,
                         testing::Combine(testing::ValuesIn(variants), testing::Values(1u, 2u, 3u, 4u, 5u)),
                         [](const testing::TestParamInfo<BrokenLevel::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });
