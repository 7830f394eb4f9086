// Shopping played as a child would: the twelve goods into the basket over two page
// changes, then the popup; and what a small hand does besides: goods out of turn, goods
// let go short of the basket or lost to a cancelled touch, a palm on the glass, a
// second finger, taps everywhere while the shelf changes, back and next.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "activities/ActivityTest.h"
#include "activities/GamePlaySceneShoping.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using Shop = GamePlaySceneShoping;

constexpr const char* basketSound = "sounds/shopping-scene/put-accesory-in-basket.mp3";
constexpr const char* clickSound = "sounds/selection.mp3";
constexpr float lineAfterTouch = 1.2f;  // the flight: above the basket, a turn, into it

// The twelve goods in the order they are bought: the corner of each on its shelf, where
// it lies once it has flown into the basket, and how long the next good takes to be
// offered (a breath, or a page change after the third ring and the third cap).
struct GoodPlaces {
    const char* node;
    engine::Vec2 shelf, basket;
    double nextAfter;
    bool spins;  // a second turn as it drops into the basket
};
const GoodPlaces kGoods[] = {
    {"tire1", {19.51f, 291.51f}, {789.91f, 295.56f}, 1.6, false},
    {"tire2", {123.74f, 284.78f}, {789.66f, 307.59f}, 1.6, false},
    {"tire3", {218.52f, 280.22f}, {785.32f, 318.13f}, 3.6, false},
    {"cap1", {-2.62f, 376.24f}, {807, 224}, 1.6, true},
    {"cap2", {401.26f, 370.48f}, {747, 236}, 1.6, true},
    {"cap3", {273.82f, 355.03f}, {768, 261}, 3.6, true},
    {"upperDress1", {371.78f, 328.97f}, {777, 268}, 1.6, true},
    {"lowerDress1", {328.19f, 103.91f}, {804, 303}, 1.6, true},
    {"upperDress2", {40.14f, 346.6f}, {784, 305}, 1.6, true},
    {"lowerDress2", {39.58f, 90.53f}, {795, 289}, 1.6, true},
    {"upperDress3", {153.77f, 338.34f}, {756, 288}, 1.6, true},
    {"lowerDress3", {114.87f, 95.55f}, {788.78f, 337.84f}, 3.6, true},
};
constexpr size_t kGoodCount = std::size(kGoods);

class ShoppingTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        start(Shop::createScene());
    }
    // The shop has opened (5.0 s after the entry) and faded in: tire1 is on offer.
    static void enterShop() { seconds(6.0); }

    // Picks `good` up, carries it for 0.2 s and lets it touch the basket.
    static void buy(const std::string& good, const std::string& finger = "f0") {
        play("down @" + good + " " + finger + "\nwait 0.1\nmove 480 300 " + finger + "\nwait 0.1\nmove @basket " +
             finger + "\nup @basket " + finger + "\n");
    }
    // Buys every good from `from` on, each as soon as it is offered.
    static void buyAll(size_t from = 0) {
        for (size_t i = from; i < kGoodCount; ++i) {
            buy(kGoods[i].node);
            seconds(kGoods[i].nextAfter);
        }
    }
    size_t landings() const { return count("effect", "path", basketSound); }
    size_t pickUps() const { return count("effect", "path", clickSound); }
    size_t stops() const { return field("stop-effects", "t").size(); }

    // Back leads to the fruit shake (with the click), next to dress-up (without), however
    // often the button is touched.
    void leave(const char* button, const char* scene, bool clicks) {
        seconds(1.0);
        // The second tap lands where the button was: by then the neighbour is in.
        engine::Rect box = node(button)->worldBoundingBox();
        std::string tap = "tap " + at(box.origin + engine::Vec2(box.size.width / 2, box.size.height / 2)) + "\n";
        play(tap + "wait 0.1\n" + tap + "wait 0.5\n");
        EXPECT_EQ(runningClass(), scene);
        EXPECT_EQ(pickUps(), clicks ? 1u : 0u);
    }

    static engine::Node* good(size_t index) { return node(kGoods[index].node); }
    static void expectOnShelf(size_t index) {
        const GoodPlaces& row = kGoods[index];
        engine::Node* item = good(index);
        ASSERT_NE(item, nullptr) << row.node;
        EXPECT_NEAR(item->position().x, row.shelf.x, 0.01) << row.node;
        EXPECT_NEAR(item->position().y, row.shelf.y, 0.01) << row.node;
        EXPECT_EQ(item->anchorPoint(), engine::Vec2(0, 0)) << row.node;
    }
    static void expectInBasket(size_t index, float shiftedBy = 0) {
        const GoodPlaces& row = kGoods[index];
        engine::Node* item = good(index);
        ASSERT_NE(item, nullptr) << row.node;
        EXPECT_NEAR(item->position().x, row.basket.x + shiftedBy, 0.01) << row.node;
        EXPECT_NEAR(item->position().y, row.basket.y, 0.01) << row.node;
    }
};

TEST_F(ShoppingTest, PlayedToTheEndEveryGoodLiesInTheBasketAndThePopupIsForLevelFive) {
    enterShop();
    buyAll();

    EXPECT_EQ(speech(), levelplay::expectedSpeech("GamePlaySceneShoping"));
    EXPECT_EQ(landings(), 12u);
    // The rings rode out and back twice, the caps once: all where they landed.
    for (size_t i = 0; i < kGoodCount; ++i) expectInBasket(i);
    EXPECT_NEAR(node("basket")->position().x, 790, 0.01);
    ASSERT_NE(node("levelUp"), nullptr);
    auto* number = dynamic_cast<engine::Sprite*>(node("levelNo"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->picturePath(), "levelupNumebrs/5.png");
    EXPECT_EQ(stops(), 0u);
    EXPECT_TRUE(field("missing", "path").empty());
}

TEST_F(ShoppingTest, NothingAnswersDuringTheIntro) {
    seconds(1.0);
    for (const char* item : {"tire1", "tire2", "basket", "cap1"}) buy(item);  // 0.2 s each
    seconds(2.9);
    EXPECT_EQ(pickUps(), 0u);
    EXPECT_EQ(landings(), 0u);
    EXPECT_EQ(field("arm", "node").size(), 0u);
    seconds(1.2);
    // The first ring is offered when the girls have talked: 5.0 s after the entry.
    ASSERT_EQ(field("arm", "node"), std::vector<std::string>{"tire1"});
    EXPECT_NEAR(std::stod(field("arm", "t")[0]) - std::stod(field("replace", "t")[0]), 5.0, 1.0 / 30 + 0.0015);
}

TEST_F(ShoppingTest, GoodsOutOfTurnAndShelfDecorationAreRefusedAndStayOnTheShelf) {
    enterShop();
    for (const char* item : {"tire2", "tire3", "tire4", "cap1", "dress1"}) buy(item);
    seconds(2.0);
    EXPECT_EQ(pickUps(), 0u);
    EXPECT_EQ(landings(), 0u);
    expectOnShelf(1);
    expectOnShelf(2);
    // The one on offer still is.
    buy("tire1");
    seconds(lineAfterTouch);
    EXPECT_EQ(landings(), 1u);
    EXPECT_EQ(count("effect", "path", "sounds/shopping-scene/speaking/3.mp3"), 1u);
}

TEST_F(ShoppingTest, EveryGoodLetGoShortGoesBackToItsShelfPlaceAndFliesInWithItsTurns) {
    enterShop();
    for (size_t i = 0; i < kGoodCount; ++i) {
        const GoodPlaces& row = kGoods[i];
        SCOPED_TRACE(row.node);
        play(std::string("down @") + row.node + "\nwait 0.1\nmove 480 600\nwait 0.1\nup 480 600\n");
        expectOnShelf(i);
        buy(row.node);
        // 1.0 s after it touched the basket: above it (0.4 s), turned once (0.4 s), and
        // half way down, half way through its second turn if it has one.
        seconds(1.0);
        ASSERT_NE(good(i), nullptr);
        const float turned = good(i)->rotation();
        if (row.spins) {
            EXPECT_NEAR(turned, 540, 40) << "its second turn";
        } else {
            EXPECT_NEAR(turned, 360, 0.5) << "one turn only";
        }
        seconds(0.3);  // landed: 1.2 s after the touch
        expectInBasket(i);
        seconds(row.nextAfter - 1.3);
    }
    EXPECT_EQ(landings(), 12u);
}

TEST_F(ShoppingTest, AGoodLetGoShortOfTheBasketOrLostToACancelledTouchGoesHomeAndCanBeTakenAgain) {
    enterShop();
    struct Case {
        const char* name;
        bool cancelled;
    };
    for (Case c : {Case{"let go", false}, Case{"cancelled", true}}) {
        SCOPED_TRACE(c.name);
        size_t stopsBefore = stops();
        play("down @tire1\nwait 0.1\nmove 600 300\nwait 0.1\n");
        // Carried centred under the finger, on its lifted frame; the hand at the basket.
        EXPECT_EQ(good(0)->position(), engine::Vec2(600, 300));
        EXPECT_EQ(good(0)->anchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_TRUE(node("pointingHand")->isVisible());
        // It nudges down by up to 5 from (781, 328).
        engine::Vec2 hand = node("pointingHand")->position();
        EXPECT_EQ(hand.x, 781);
        EXPECT_NEAR(hand.y, 328 - 2.5, 2.5);
        if (c.cancelled) {
            engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Cancelled, 0, {600, 300},
                                                              {600, 300});
        } else {
            play("up 600 300\n");
        }
        steps(1);
        expectOnShelf(0);
        EXPECT_FALSE(node("pointingHand")->isVisible());
        EXPECT_EQ(stops(), stopsBefore + 1);
    }
    EXPECT_EQ(landings(), 0u);
    EXPECT_EQ(count("anim", "name", "tireAni1"), 3u);  // offered, and again after each let-go
    buy("tire1");
    seconds(lineAfterTouch);
    EXPECT_EQ(landings(), 1u);
    expectInBasket(0);
    EXPECT_EQ(field("arm", "node"), (std::vector<std::string>{"tire1"}));
    seconds(0.3);
    EXPECT_EQ(field("arm", "node"), (std::vector<std::string>{"tire1", "tire2"}));
}

TEST_F(ShoppingTest, APageChangesOnlyAfterItsLastGoodAndTheBasketComesBackWithItsGoods) {
    enterShop();
    buy("tire1");
    seconds(1.6);
    buy("tire2");
    seconds(3.0);
    // Two rings bought, long after their lines: page 1 still stands.
    EXPECT_NEAR(node("basket")->position().x, 790, 0.01);
    EXPECT_EQ(node("cap1")->opacity(), 0);
    EXPECT_EQ(node("bg2")->opacity(), 255);
    EXPECT_EQ(count("anim", "name", "capAni1"), 0u);

    // After tire3 touches the basket: its line at 1.2 s, out from 1.6 s to 2.1 s, the
    // fades from 2.0 s to 3.0 s, back from 3.5 s to 4.0 s with cap1 offered at 3.5 s.
    buy("tire3");
    seconds(2.2);
    for (const char* rider : {"basket", "basketPart"}) EXPECT_NEAR(node(rider)->position().x, 1190, 0.01) << rider;
    for (size_t ring : {0u, 1u, 2u}) expectInBasket(ring, 400);
    seconds(1.0);
    for (const char* shown : {"bg3", "cap1", "cap2", "cap3", "cap4", "dress1", "dress2", "dress3", "dress4"}) {
        EXPECT_EQ(node(shown)->opacity(), 255) << shown;
    }
    for (const char* gone : {"bg2", "tire4", "upperDress1", "lowerDress1"}) {
        EXPECT_EQ(node(gone)->opacity(), 0) << gone;
    }
    EXPECT_EQ(count("anim", "name", "capAni1"), 0u);
    seconds(0.4);
    EXPECT_EQ(count("anim", "name", "capAni1"), 1u);
    seconds(0.5);
    EXPECT_NEAR(node("basket")->position().x, 790, 0.01);
    for (size_t ring : {0u, 1u, 2u}) expectInBasket(ring);

    // The second change takes the caps along and brings the clothes.
    buyAll(3);
    for (const char* gone : {"cap4", "dress1", "dress4"}) EXPECT_EQ(node(gone)->opacity(), 0) << gone;
    for (const char* shown : {"bg3", "upperDress4", "lowerDress4"}) EXPECT_EQ(node(shown)->opacity(), 255) << shown;
}

TEST_F(ShoppingTest, OtherFingersNeitherCarryNorDropTheGoodAndNothingCountsTwice) {
    enterShop();
    // A palm rests at the foot of the shelf; a second finger lands on the carried ring,
    // wanders to the basket and lifts; a third taps the ring; then the first brings it in.
    play("down 40 40 f1\n"
         "down @tire1 f0\nwait 0.1\nmove 480 300 f0\nwait 0.1\n"
         "down 480 300 f2\nwait 0.1\nmove @basket f2\nwait 0.1\nup @basket f2\n"
         "tap 480 300 f3\nwait 0.1\n");
    EXPECT_EQ(good(0)->position(), engine::Vec2(480, 300));
    EXPECT_EQ(stops(), 0u);
    EXPECT_EQ(pickUps(), 1u);
    play("move @basket f0\nup @basket f0\nwait 1.6\n");
    buy("tire2");
    seconds(lineAfterTouch);
    EXPECT_EQ(landings(), 2u);
    expectInBasket(0);
    expectInBasket(1);
    EXPECT_EQ(count("effect", "path", "sounds/shopping-scene/speaking/3.mp3"), 1u);
    EXPECT_EQ(count("effect", "path", "sounds/shopping-scene/speaking/2.mp3"), 1u);
    play("up 40 40 f1\n");
}

TEST_F(ShoppingTest, TapsEverywhereWhileTheShelfChangesNeitherSkipNorRepeatAGood) {
    enterShop();
    buy("tire1");
    seconds(1.6);
    buy("tire2");
    seconds(1.6);
    buy("tire3");
    // While the basket is away: every good, the basket, the shelf, again and again.
    for (int round = 0; round < 3; ++round) {
        for (const char* item : {"cap1", "cap2", "tire1", "basket", "bg3", "tire3"}) play("tap @" + std::string(item) + "\n");
        buy("cap1");
        seconds(0.5);
    }
    seconds(1.0);
    EXPECT_EQ(landings(), 3u);
    EXPECT_EQ(field("arm", "node").back(), "cap1");
    buyAll(3);
    EXPECT_EQ(landings(), 12u);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 1u);
}

TEST_F(ShoppingTest, ThePopupComesAsTheLastGoodTouchesTheBasketAndTheButtonsGoAtOnce) {
    enterShop();
    for (size_t i = 0; i + 1 < kGoodCount; ++i) {
        buy(kGoods[i].node);
        seconds(kGoods[i].nextAfter);
    }
    ASSERT_EQ(node("levelUp"), nullptr);
    buy("lowerDress3");
    ASSERT_NE(node("levelUp"), nullptr);
    EXPECT_EQ(node("back_btn")->scale(), 0.0f);
    EXPECT_EQ(node("next_btn")->scale(), 0.0f);
    // Their places no longer answer.
    play("tap 60 580\nwait 0.1\ntap 900 580\n");
    EXPECT_EQ(runningClass(), "GamePlaySceneShoping");
    seconds(2.0);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 0u);
    seconds(0.3);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 1u);
}

TEST_F(ShoppingTest, BackLeadsToTheFruitShake) {
    leave("back_btn", "GamePlaySceneEating", true);
}

TEST_F(ShoppingTest, NextLeadsToDressUp) {
    leave("next_btn", "GamePlaySceneDressUp", false);
}

}  // namespace
