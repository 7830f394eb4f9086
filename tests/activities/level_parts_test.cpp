// Every row of the level table (assets/levels.json) comes with all of a level's parts,
// as activities/README.md lists them: its class, whose frame row names the row's level;
// its scene file, opening line, hub button, vehicle and (when it ends with the popup)
// the popup's number in the generated data, and nothing missing while it opens; its
// walkthrough .script, .expect and .places. A level added in part fails here, with
// what it lacks; a walkthrough of a class that has no row fails too.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ActivityTest.h"
#include "activities/ActivityScene.h"
#include "app/LevelTable.h"

namespace {

const std::string walkthroughs = std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/";

bool inData(const std::string& path) { return std::filesystem::is_regular_file(std::string(LAGOONETTE_TEST_DATA) + "/" + path); }

class LevelParts : public ActivityTest {};

TEST_F(LevelParts, EveryRowHasItsClassAndItsData) {
    for (const app::LevelInfo& row : app::levelTable) {
        const std::string sceneClass(row.sceneClass);
        SCOPED_TRACE("level " + std::to_string(row.level) + " (" + sceneClass + ")");
        size_t missingBefore = field("missing", "path").size();
        engine::Scene* scene = start(app::createLevelScene(row.level));
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->children().empty());
        auto* activity = dynamic_cast<ActivityScene*>(scene->children().front());
        ASSERT_NE(activity, nullptr) << "the row's factory builds no activity";
        EXPECT_EQ(activity->className(), sceneClass);
        EXPECT_EQ(activity->frame().level, row.level);
        ASSERT_NE(activity->frame().sceneFile, nullptr);
        EXPECT_TRUE(engine::FileLookup::instance().exists(activity->frame().sceneFile))
            << activity->frame().sceneFile << ": its generator module makes no such scene file";
        if (activity->frame().openingSpeech) {
            EXPECT_TRUE(engine::FileLookup::instance().exists(activity->frame().openingSpeech))
                << activity->frame().openingSpeech << ": not among the lines of assets/speech.json";
        }
        const std::string index = std::to_string(row.level - 1), number = std::to_string(row.level);
        EXPECT_TRUE(inData("selection/button" + index + ".png")) << "no hub button (its module's @hub_icon)";
        EXPECT_TRUE(inData("selection/button" + index + "_pressed.png"));
        EXPECT_TRUE(inData("selection/car" + number + ".png"));
        EXPECT_EQ(inData("levelupNumebrs/" + number + ".png"), row.popup) << "the popup's number";
        // The level opens and its entry plays with every file it asks for.
        seconds(3.0);
        std::vector<std::string> missing = field("missing", "path");
        missing.erase(missing.begin(), missing.begin() + long(missingBefore));
        EXPECT_EQ(missing, std::vector<std::string>{}) << "data files the level asked for";
    }
}

TEST(LevelWalkthroughs, EveryRowHasItsWalkthroughAndEveryWalkthroughItsRow) {
    std::set<std::string> classes{"MainMenu"};  // the launch's own walkthrough
    for (const app::LevelInfo& row : app::levelTable) {
        const std::string sceneClass(row.sceneClass);
        classes.insert(sceneClass);
        for (const char* part : {".script", ".expect", ".places"})
            EXPECT_TRUE(std::filesystem::is_regular_file(walkthroughs + sceneClass + part))
                << "level " << row.level << " has no walkthroughs/" << sceneClass << part;
    }
    for (const auto& entry : std::filesystem::directory_iterator(walkthroughs)) {
        if (entry.path().extension() != ".script") continue;
        EXPECT_EQ(classes.count(entry.path().stem().string()), 1u)
            << entry.path().filename().string() << " plays a class that has no row in assets/levels.json";
    }
}

}  // namespace
