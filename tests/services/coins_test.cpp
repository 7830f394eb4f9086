// The coin layer's use of the store (level raised by one per build, 20 coins when
// absent, setLevel), its digit frames from the sheet, and the caches emptied when it goes.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "services/Coins.h"
#include "services/ServicesTest.h"

// Each test starts from the fixture's fresh store, so the first layer built finds no level and no
// coins.
class CoinsTest : public ServicesTest {};

TEST_F(CoinsTest, LevelAndCoinsFromTheStore) {
    struct Case {
        bool hasLevel;
        int storedLevel;
        bool hasCoins;
        int storedCoins;
        int level;
        int coins;
    } cases[] = {
        {false, 0, false, 0, 1, 20},
        {true, 0, true, 57, 1, 57},
        {true, 3, true, 20, 4, 20},
        {true, -5, false, 0, 1, 20},
    };
    for (const Case& c : cases) {
        auto& settings = engine::Settings::instance();
        // Clears what the previous case's layer wrote, so that an absent key really is absent.
        settings.reset();
        if (c.hasLevel) settings.setInt("currentLevel", c.storedLevel);
        if (c.hasCoins) settings.setInt("totalCoins", c.storedCoins);
        Coins* coins = Coins::create();
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->currentLevel(), c.level);
        // The default of -1 shows that the layer wrote its values back, including the 20 coins it
        // started with.
        EXPECT_EQ(settings.getInt("currentLevel", -1), c.level);
        EXPECT_EQ(settings.getInt("totalCoins", -1), c.coins);
        auto* label = dynamic_cast<engine::Label*>(coins->findDescendant("coinLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), std::to_string(c.coins));
    }
}

TEST_F(CoinsTest, EachBuildRaisesTheLevelAndSetLevelWritesIt) {
    Coins::create();
    Coins* second = Coins::create();
    EXPECT_EQ(engine::Settings::instance().getInt("currentLevel", -1), 2);
    // Written exactly as given: the raise by one belongs to building the layer, not to setLevel.
    second->setLevel(1);
    EXPECT_EQ(second->currentLevel(), 1);
    EXPECT_EQ(engine::Settings::instance().getInt("currentLevel", -1), 1);
    second->setBucketPosition(engine::Vec2(480, 900));
    EXPECT_EQ(second->basketSprite()->position(), engine::Vec2(480, 900));
}

TEST_F(CoinsTest, DigitFramesComeFromTheSheetAndLeaveWithTheLayer) {
    runEmptyScene();
    engine::Sprite* earlier = engine::Sprite::create("soundOn.png");
    // A frame that is not the layer's own: the zero count at the end shows that the whole cache is
    // emptied, not just the digits.
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::create(earlier->texture(), engine::Rect(0, 0, 4, 4)), "earlier.png");
    Coins* coins = Coins::create();
    engine::SpriteFrame* seven = engine::SpriteFrameCache::instance().spriteFrameByName("c7.png");
    ASSERT_NE(seven, nullptr);
    // Each digit is 40 wide, so the 7 starts at 7 * 40 = 280.
    EXPECT_EQ(seven->rect(), engine::Rect(280, 0, 40, 52));
    EXPECT_FALSE(seven->texture()->isPlaceholder());
    EXPECT_EQ(coins->basketSprite()->position(), engine::Vec2(480, 540));
    // Everything about the layer and its frames must be checked before this step; coins must not
    // be used after it.
    steps(1);  // nothing kept the layer: it goes with the frame pool
    EXPECT_EQ(engine::SpriteFrameCache::instance().count(), 0u);
    EXPECT_EQ(engine::TextureCache::instance().count(), 0u);
    EXPECT_TRUE(traced({"\"missing\""}).empty());
}
