// Button widgets of scene files: which touches they claim and swallow, the events
// their callback hears, the look they show, and the enabled flag.
#include "engine/content/ContentTest.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/ButtonWidget.h"
#include "engine/scene/Skeleton.h"

using namespace engine;

namespace {

using Event = ButtonWidget::TouchEvent;

// Turns events into words so that a failed comparison of heard_ prints readable lists. The final
// return serves values outside the four enumerators.
const char* eventName(Event event) {
    switch (event) {
        case Event::Began: return "began";
        case Event::Moved: return "moved";
        case Event::Ended: return "ended";
        case Event::Cancelled: return "cancelled";
    }
    return "?";
}

}  // namespace

// Each test sends touches through the real dispatcher and then compares two records: heard_, what
// the button's callback was told, and behindBegan_, how many touches got past the button. Together
// they tell a claimed and swallowed touch from one that was ignored.
class Buttons : public ContentTest {
protected:
    // The pictures and the scene file must be on disk before createNode loads them, and the root
    // joins the running scene so that the button takes part in dispatch.
    void SetUp() override {
        ContentTest::SetUp();
        writePicture("up.png", 100, 40);
        writePicture("down.png", 100, 40);
        writePicture("off.png", 100, 40);
        // A button at (200, 100), 100 x 40, centred: its box is x 150..250, y 80..120.
        writeScene("menu.csb", R"({"name": "root", "kind": "node", "children": [
            {"name": "bg", "kind": "node", "children": [
              {"name": "Button_0", "kind": "button", "normal": "up.png", "pressed": "down.png",
               "disabled": "off.png", "position": [200, 100]}]}]})");
        scene_ = runEmptyScene();
        root_ = SceneFile::createNode("menu.csb");
        scene_->addChild(root_);
        // The cast gives null when the path leads nowhere or to another kind of node. The fatal
        // assertion below then keeps the test body from running with a null button.
        button_ = dynamic_cast<ButtonWidget*>(followBonePath(root_, {"bg", "Button_0"}));
        ASSERT_NE(button_, nullptr);
        button_->addTouchEventListener([this](ButtonWidget* sender, Event event) {
            EXPECT_EQ(sender, button_);
            heard_.push_back(eventName(event));
        });
        // Behind everything: hears what the button lets through.
        behind_ = TouchListener::create();
        // Counts only the start of a touch, which is enough to show whether the button swallowed
        // it.
        behind_->onTouchBegan = [this](Touch*) {
            ++behindBegan_;
            return true;
        };
        EventDispatcher::instance().addEventListenerWithFixedPriority(behind_, 1);
    }

    // The same point goes in for both positions, so these tests work in one coordinate system with
    // y up.
    static void touch(TouchPhase phase, Vec2 at) { EventDispatcher::instance().dispatchTouch(phase, 0, at, at); }
    // Sends no move in between, so the expected lists hold just the first and last event.
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }

    Scene* scene_ = nullptr;
    Node* root_ = nullptr;
    ButtonWidget* button_ = nullptr;
    TouchListener* behind_ = nullptr;
    std::vector<std::string> heard_;
    int behindBegan_ = 0;
};

// One touch from press to release and what each side should notice. The two points differ where
// the finger leaves or enters the button.
struct TapCase {
    Vec2 down, up;
    std::vector<std::string> heard;
    int behind;  // began events that reached the listener behind
};

// Releasing outside the box reports cancelled instead of ended, even with no move before it. A
// touch that began at x = 149, one unit left of the box, stays unheard although it is released on
// the button: only the start decides who owns it.
TEST_F(Buttons, TouchesTable) {
    const TapCase cases[] = {
        {{200, 100}, {200, 100}, {"began", "ended"}, 0},
        {{150, 80}, {150, 80}, {"began", "ended"}, 0},  // the edge is inside
        {{200, 100}, {400, 400}, {"began", "cancelled"}, 0},
        {{149, 100}, {200, 100}, {}, 1},  // began outside: not the button's touch
        {{200, 121}, {200, 121}, {}, 1},
    };
    for (const TapCase& c : cases) {
        // The cases share one fixture, so both records are emptied to keep an earlier touch out of
        // the comparison.
        heard_.clear();
        behindBegan_ = 0;
        touch(TouchPhase::Began, c.down);
        touch(TouchPhase::Ended, c.up);
        EXPECT_EQ(heard_, c.heard) << "down at " << c.down.x << "," << c.down.y;
        EXPECT_EQ(behindBegan_, c.behind) << "down at " << c.down.x << "," << c.down.y;
    }
}

TEST_F(Buttons, PressedLookFollowsTheFinger) {
    EXPECT_EQ(button_->picturePath(), "up.png");
    touch(TouchPhase::Began, {200, 100});
    EXPECT_TRUE(button_->isHighlighted());
    EXPECT_EQ(button_->picturePath(), "down.png");
    // The button keeps the touch it claimed, so it still hears moves outside its box; only the
    // highlight and the picture change. Coming back inside restores the pressed look, and the
    // release there counts as ended.
    touch(TouchPhase::Moved, {300, 300});
    EXPECT_FALSE(button_->isHighlighted());
    EXPECT_EQ(button_->picturePath(), "up.png");
    touch(TouchPhase::Moved, {210, 105});
    EXPECT_EQ(button_->picturePath(), "down.png");
    touch(TouchPhase::Ended, {210, 105});
    EXPECT_EQ(button_->picturePath(), "up.png");
    EXPECT_EQ(heard_, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    // The box stays the normal picture's whatever is shown.
    EXPECT_EQ(button_->contentSize(), Size(100, 40));
}

// The flag governs looks and touches together, and setting it again must restore both without
// rebuilding the button.
TEST_F(Buttons, DisabledButtonShowsItsLookAndLetsTouchesThrough) {
    button_->setEnabled(false);
    EXPECT_EQ(button_->picturePath(), "off.png");
    tap({200, 100});
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(behindBegan_, 1);
    button_->setEnabled(true);
    EXPECT_EQ(button_->picturePath(), "up.png");
    tap({200, 100});
    EXPECT_EQ(heard_, (std::vector<std::string>{"began", "ended"}));
}

// Hiding the parent leaves the button's own visible flag untouched, so the hit has to consider its
// ancestors too. All three taps must reach the listener behind.
TEST_F(Buttons, HiddenOrShrunkButtonsAreNotHit) {
    root_->childByName("bg")->setVisible(false);
    tap({200, 100});
    root_->childByName("bg")->setVisible(true);
    button_->setScale(0);  // how a scene puts its buttons away
    tap({200, 100});
    // A scale of zero gives a transform without an inverse. Tapping the origin as well as the
    // button's position checks that no such point is mapped into the box by accident.
    tap({0, 0});
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(behindBegan_, 3);
}

TEST_F(Buttons, HitTestFollowsTheParentsTransform) {
    root_->setScale(2);  // the box doubles around the root's origin: x 300..500, y 160..240
    // Undoing the scale takes (490, 230) to (245, 115), inside 150..250 by 80..120, while (200,
    // 100) becomes (100, 50) and misses.
    EXPECT_TRUE(button_->hitTest({490, 230}));
    EXPECT_FALSE(button_->hitTest({200, 100}));
}

TEST_F(Buttons, CallbackMayRemoveEveryListener) {
    // This callback takes the place of the one from SetUp; were both called, "began" would be
    // heard twice. It empties the dispatcher while a touch is being delivered, after which neither
    // the release nor the second tap may arrive.
    button_->addTouchEventListener([this](ButtonWidget*, Event event) {
        heard_.push_back(eventName(event));
        if (event == Event::Began) EventDispatcher::instance().removeAllEventListeners();
    });
    tap({200, 100});
    tap({200, 100});
    EXPECT_EQ(heard_, (std::vector<std::string>{"began"}));
}

// Claiming and swallowing are separate: the button still hears its whole tap while the listener
// behind sees the same touch begin.
TEST_F(Buttons, SwallowingCanBeTurnedOff) {
    button_->setSwallowTouches(false);
    tap({200, 100});
    EXPECT_EQ(heard_, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(behindBegan_, 1);
}

TEST_F(Buttons, FrontMostButtonWins) {
    writeScene("two.csb", R"({"name": "root", "kind": "node", "children": [
        {"name": "under", "kind": "button", "normal": "up.png", "position": [600, 300]},
        {"name": "over", "kind": "button", "normal": "up.png", "position": [620, 310], "z": 1}]})");
    Node* root = SceneFile::createNode("two.csb");
    scene_->addChild(root);
    std::vector<std::string> order;
    // Both boxes hold the tap: under spans 550..650 by 280..320 and over 570..670 by 290..330. The
    // higher z decides. The name is captured by value because the loop variable changes.
    for (const char* name : {"under", "over"}) {
        dynamic_cast<ButtonWidget*>(root->childByName(name))->addTouchEventListener([&order, name](ButtonWidget*, Event e) {
            if (e == Event::Began) order.push_back(name);
        });
    }
    tap({610, 305});
    EXPECT_EQ(order, (std::vector<std::string>{"over"}));
}

TEST_F(Buttons, WithoutAPressedPictureThePressIsDarker) {
    ButtonWidget* plain = ButtonWidget::create("up.png");
    plain->setPosition(700, 500);
    scene_->addChild(plain);
    plain->setColor(Color3{200, 100, 50});
    touch(TouchPhase::Began, {700, 500});
    ASSERT_TRUE(plain->isHighlighted());
    DrawList list;
    // Draws the button directly to read the colour its vertices carry, because picturePath cannot
    // reveal a darkened picture. The tint must stay in the drawing and not reach color().
    plain->draw(list, plain->nodeToWorldTransform(), 255);
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_LT(list.vertices[0].r, 200);
    EXPECT_LT(list.vertices[0].g, 100);
    EXPECT_EQ(plain->color(), (Color3{200, 100, 50}));  // the game's colour is left alone
    // Releases the finger so that no touch is left held when the test ends.
    touch(TouchPhase::Ended, {700, 500});
}
