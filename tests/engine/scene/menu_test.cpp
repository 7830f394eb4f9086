// Menus of image buttons: which taps run a callback, the pictures of each state,
// front-most items first, and that a claimed touch does not reach what lies behind.
#include "engine/scene/Menu.h"
#include "engine/scene/NodesTest.h"

using namespace engine;

// Touches enter through the dispatcher, and every test reads the outcome from two records:
// pressed, the names of the items whose callbacks ran, and reachedBehind, the touches no menu
// took. Items from button() write to pressed unless a test replaces their callback.
class Menus : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
        // A listener behind everything records the touches the menu lets through.
        auto* behind = TouchListener::create();
        // Returning false declines the touch, so this listener counts its start without ever
        // owning it.
        behind->onTouchBegan = [this](Touch*) {
            ++reachedBehind;
            return false;
        };
        EventDispatcher::instance().addEventListenerWithFixedPriority(behind, 100);
    }
    // A 100 x 50 button centred at `at`, recording its presses as `name`.
    MenuItemImage* button(const std::string& name, Vec2 at) {
        // The three textures go into the cache under the very names given to create, so the item
        // needs no picture files. Each has its own grey.
        Texture* normal = flatTexture(100, 50, 10, 10, 10);
        TextureCache::instance().addTexture(name + "-normal", normal);
        TextureCache::instance().addTexture(name + "-pressed", flatTexture(100, 50, 20, 20, 20));
        TextureCache::instance().addTexture(name + "-off", flatTexture(100, 50, 30, 30, 30));
        // The name is captured by value, because the callback runs long after this function's
        // argument is gone.
        MenuItemImage* item = MenuItemImage::create(name + "-normal", name + "-pressed", name + "-off",
                                                    [this, name](MenuItem*) { pressed.push_back(name); });
        item->setPosition(at);
        return item;
    }
    // The second position measures y from the opposite edge of a stage 640 high: (200, 100) is
    // passed along with (200, 540).
    void touch(TouchPhase phase, Vec2 at) { EventDispatcher::instance().dispatchTouch(phase, 0, at, {at.x, 640 - at.y}); }
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }

    Scene* scene = nullptr;
    std::vector<std::string> pressed;
    int reachedBehind = 0;
};

TEST_F(Menus, WhichTapsPressAButton) {
    struct Case {
        const char* what;
        Vec2 at;
        bool itemEnabled, menuEnabled, menuVisible;
        bool presses;
    };
    // The button covers 150..250 by 75..125, so (250, 125) is its very corner and still counts,
    // while x = 260 is 10 units too far. The last three rows tap the middle and switch off one
    // condition each, showing that each alone is enough to stop the press.
    const Case cases[] = {
        {"on the button", {200, 100}, true, true, true, true},
        {"on its edge", {250, 125}, true, true, true, true},
        {"beside it", {260, 100}, true, true, true, false},
        {"button disabled", {200, 100}, false, true, true, false},
        {"menu disabled", {200, 100}, true, false, true, false},
        {"menu hidden", {200, 100}, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pressed.clear();
        reachedBehind = 0;
        MenuItemImage* item = button("play", {200, 100});
        item->setEnabled(c.itemEnabled);
        Menu* menu = Menu::create({item});
        menu->setEnabled(c.menuEnabled);
        menu->setVisible(c.menuVisible);
        scene->addChild(menu);
        tap(c.at);
        EXPECT_EQ(pressed.size(), c.presses ? 1u : 0u);
        // A press is claimed and swallowed; anything else goes on to what is behind.
        EXPECT_EQ(reachedBehind, c.presses ? 0 : 1);
        // Without this the menu would stay in the scene and could answer the taps of later cases,
        // which use the same place.
        menu->removeFromParent();
    }
}

TEST_F(Menus, CallbackGetsThePressedItem) {
    MenuItem* sender = nullptr;
    MenuItemImage* item = button("sound", {100, 100});
    // Replaces the recording callback from button(). Capturing by reference works because the tap
    // happens while sender is still in scope.
    item->setCallback([&](MenuItem* from) { sender = from; });
    scene->addChild(Menu::create({item}));
    tap({100, 100});
    EXPECT_EQ(sender, item);
}

// The callback waits for the release, so what matters is where the finger is then. The first touch
// ends at (400, 300), off the button, and presses nothing; the second visits the same point but
// ends at (210, 110), inside, and presses once.
TEST_F(Menus, SlidingOffCancelsSlidingBackPresses) {
    MenuItemImage* item = button("next", {200, 100});
    scene->addChild(Menu::create({item}));
    touch(TouchPhase::Began, {200, 100});
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Moved, {400, 300});
    EXPECT_FALSE(item->isSelected());
    touch(TouchPhase::Ended, {400, 300});
    EXPECT_TRUE(pressed.empty());

    touch(TouchPhase::Began, {200, 100});
    touch(TouchPhase::Moved, {400, 300});
    touch(TouchPhase::Moved, {210, 110});
    touch(TouchPhase::Ended, {210, 110});
    EXPECT_EQ(pressed, std::vector<std::string>{"next"});
}

// The picture follows the state at once, both during a touch and on setEnabled, so each step is
// checked before the next one changes it.
TEST_F(Menus, EachStateShowsItsPicture) {
    MenuItemImage* item = button("home", {200, 100});
    scene->addChild(Menu::create({item}));
    EXPECT_EQ(item->shownImage()->picturePath(), "home-normal");
    touch(TouchPhase::Began, {200, 100});
    EXPECT_EQ(item->shownImage()->picturePath(), "home-pressed");
    touch(TouchPhase::Ended, {200, 100});
    EXPECT_EQ(item->shownImage()->picturePath(), "home-normal");
    item->setEnabled(false);
    EXPECT_EQ(item->shownImage()->picturePath(), "home-off");
    // Only the picture on show is drawn.
    EXPECT_EQ(collectTree(item).commands.size(), 1u);

    // With an empty pressed name and no disabled one, the selected state falls back to the normal
    // picture, which also gives the item its size. Calling selected() directly reaches that state
    // without a touch.
    MenuItemImage* plain = MenuItemImage::create("home-normal", "", [](MenuItem*) {});
    plain->selected();
    EXPECT_EQ(plain->shownImage()->picturePath(), "home-normal");
    EXPECT_EQ(plain->contentSize(), Size(100, 50));
}

TEST_F(Menus, OverlappingButtonsTheFrontMostWins) {
    MenuItemImage* back = button("back", {200, 100});
    MenuItemImage* front = button("front", {230, 100});
    // The boxes span 150..250 and 180..280, so x = 215 lies in both. At equal z the item listed
    // later is in front.
    scene->addChild(Menu::create({back, front}));
    tap({215, 100});
    EXPECT_EQ(pressed, std::vector<std::string>{"front"});
    // A hidden item must give up its touches, so the same tap now finds the one beneath it.
    front->setVisible(false);
    tap({215, 100});
    EXPECT_EQ(pressed, (std::vector<std::string>{"front", "back"}));
}

TEST_F(Menus, AMenuOffTheStageHearsNothingAndACallbackMayRemoveIt) {
    MenuItemImage* item = button("save", {200, 100});
    Menu* menu = Menu::create({item});
    // The menu exists but has no place in the scene yet, so it must not react.
    tap({200, 100});
    EXPECT_TRUE(pressed.empty());
    scene->addChild(menu);
    // The callback takes its own menu off the stage in the middle of the dispatch. The first tap
    // has to finish cleanly, and the second finds nothing to press, leaving a single entry.
    item->setCallback([&](MenuItem*) {
        pressed.push_back("save");
        menu->removeFromParent();
    });
    tap({200, 100});
    tap({200, 100});
    EXPECT_EQ(pressed, std::vector<std::string>{"save"});
}
