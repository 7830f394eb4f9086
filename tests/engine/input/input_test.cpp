// The event dispatcher: who hears a touch, in which order, who keeps a claimed
// touch, and removal from inside a handler.
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

using namespace engine;

// Sends made-up touches and keys through the shared EventDispatcher and compares what its
// listeners record with an expected list. listen() builds a listener whose callbacks append to
// heard, the test registers it on a node or at a fixed priority, and touch() dispatches one phase.
// A Began has to come before the later phases, because the claims returned from it decide who
// hears Moved and Ended. The dispatcher outlives a single case, so tests that loop over a table
// empty both it and heard before each round.
class Dispatcher : public EngineTest {
protected:
    // A listener named `name` that claims when `claims`; records every phase it hears.
    TouchListener* listen(const std::string& name, bool claims, bool swallows) {
        auto* listener = TouchListener::create();
        listener->swallowTouches = swallows;
        // Name and claims are captured by value because listen() has returned long before a touch
        // arrives. The name is recorded before the claim is returned, so a listener that declines
        // still shows up in heard.
        listener->onTouchBegan = [this, name, claims](Touch*) {
            heard.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*) { heard.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*) { heard.push_back(name + " cancelled"); };
        return listener;
    }
    // The finger defaults to 0, so successive calls speak of the same touch. The recording
    // listeners ignore the Touch they get, so the fixed points have no bearing on the results.
    void touch(TouchPhase phase, int finger = 0) {
        EventDispatcher::instance().dispatchTouch(phase, finger, {100, 100}, {100, 540});
    }
    std::vector<std::string> heard;
};

TEST_F(Dispatcher, FrontMostNodeFirstThenFixedPriorities) {
    Scene* scene = runEmptyScene();
    Node* back = Node::create();
    Node* front = Node::create();
    Node* middle = Node::create();
    scene->addChild(back, 0);
    scene->addChild(front, 5);
    scene->addChild(middle, 1);
    Node* frontChild = Node::create();
    // The -1 puts the child behind its own parent but not behind the parent's siblings: the whole
    // branch at 5 is heard before middle at 1, so the order is front, frontChild, middle, back.
    front->addChild(frontChild, -1);  // drawn before its parent
    auto& dispatcher = EventDispatcher::instance();
    // Listeners are added in an order that differs from the expected one, so registration order
    // alone cannot make the test pass.
    dispatcher.addEventListenerWithSceneGraphPriority(listen("back", false, false), back);
    dispatcher.addEventListenerWithSceneGraphPriority(listen("front", false, false), front);
    dispatcher.addEventListenerWithSceneGraphPriority(listen("frontChild", false, false), frontChild);
    dispatcher.addEventListenerWithSceneGraphPriority(listen("middle", false, false), middle);
    // Fixed priorities are heard in ascending order around the scene graph: -9 and -5 before the
    // nodes, 10 after them.
    dispatcher.addEventListenerWithFixedPriority(listen("late", false, false), 10);
    dispatcher.addEventListenerWithFixedPriority(listen("early", false, false), -5);
    dispatcher.addEventListenerWithFixedPriority(listen("earliest", false, false), -9);
    touch(TouchPhase::Began);
    std::vector<std::string> expected{"earliest began", "early began", "front began", "frontChild began",
                                      "middle began", "back began", "late began"};
    EXPECT_EQ(heard, expected);
}

TEST_F(Dispatcher, SwallowingStopsTheBeganAndClaimersKeepTheTouch) {
    Scene* scene = runEmptyScene();
    Node* back = Node::create();
    Node* middle = Node::create();
    Node* front = Node::create();
    // With no z-order given, the sibling added last is in front, so a touch meets front, then
    // middle, then back.
    scene->addChild(back);
    scene->addChild(middle);
    scene->addChild(front);
    auto& dispatcher = EventDispatcher::instance();
    struct Case {
        // The back listener has no columns because it declines in each case. It can record a
        // began, but no later phase.
        bool frontClaims, frontSwallows, middleClaims, middleSwallows;
        std::vector<std::string> expected;
    } cases[] = {
        // Front claims without swallowing: the began goes on; both claimers keep it.
        {true, false, true, false, {"front began", "middle began", "back began", "front moved", "middle moved",
                              "front ended", "middle ended"}},
        // Front claims and swallows: nobody behind hears anything.
        {true, true, true, true, {"front began", "front moved", "front ended"}},
        // Front passes; middle claims and swallows (listeners swallow only when claiming).
        {false, true, true, true, {"front began", "middle began", "middle moved", "middle ended"}},
        // Nobody claims: later phases go to no one.
        {false, false, false, true, {"front began", "middle began", "back began"}},
    };
    for (const Case& c : cases) {
        // The three nodes are reused, so listeners left from the previous case would hear the
        // touch too and add extra entries.
        dispatcher.removeAllEventListeners();
        heard.clear();
        dispatcher.addEventListenerWithSceneGraphPriority(listen("back", false, false), back);
        dispatcher.addEventListenerWithSceneGraphPriority(listen("middle", c.middleClaims, c.middleSwallows), middle);
        dispatcher.addEventListenerWithSceneGraphPriority(listen("front", c.frontClaims, c.frontSwallows), front);
        touch(TouchPhase::Began);
        touch(TouchPhase::Moved);
        touch(TouchPhase::Ended);
        touch(TouchPhase::Moved);  // after the end: heard by nobody
        // The whole list is compared, so an extra entry fails as surely as a missing one. In the
        // first case front and middle both claim, which gives three begans, two moves and two
        // ends.
        EXPECT_EQ(heard, c.expected);
    }
}

// A removal made during a dispatch has to count for the rest of that same dispatch: b's handler
// runs first and changes the list while a's listener is still waiting for its turn.
TEST_F(Dispatcher, RemovalFromInsideAHandler) {
    Scene* scene = runEmptyScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);  // b is in front
    auto& dispatcher = EventDispatcher::instance();
    struct Case {
        const char* what;
        std::function<void(TouchListener* self, TouchListener* other)> onFrontBegan;
        std::vector<std::string> expected;
    } cases[] = {
        {"front removes the one behind: it hears nothing",
         [](TouchListener*, TouchListener* other) { EventDispatcher::instance().removeEventListener(other); },
         {"front began"}},
        {"front removes itself: the touch goes on behind",
         [](TouchListener* self, TouchListener*) { EventDispatcher::instance().removeEventListener(self); },
         {"front began", "back began", "back ended"}},
        {"front removes every listener (a scene leaving)",
         [](TouchListener*, TouchListener*) { EventDispatcher::instance().removeAllEventListeners(); },
         {"front began"}},
    };
    for (const Case& c : cases) {
        dispatcher.removeAllEventListeners();
        heard.clear();
        // The back listener claims so that the second case can show the touch living on behind: it
        // hears the Ended as well as the Began.
        TouchListener* back = listen("back", true, false);
        TouchListener* front = listen("front", false, false);
        // The recording handler is copied before it is replaced. Calling front->onTouchBegan from
        // the new handler would call that handler again without end.
        auto recordFront = front->onTouchBegan;
        front->onTouchBegan = [&, recordFront, front, back](Touch* t) {
            // Recording comes before the removal, so "front began" is in the list whichever
            // listeners the case takes away.
            recordFront(t);
            c.onFrontBegan(front, back);
            return false;
        };
        dispatcher.addEventListenerWithSceneGraphPriority(back, a);
        dispatcher.addEventListenerWithSceneGraphPriority(front, b);
        touch(TouchPhase::Began);
        touch(TouchPhase::Ended);
        steps(1);  // the frame pool drains: a removed listener must not be touched after
        EXPECT_EQ(heard, c.expected) << c.what;
    }
}

TEST_F(Dispatcher, ListenersOfANodeGoWithItAndOffStageNodesDoNotHear) {
    Scene* scene = runEmptyScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    auto& dispatcher = EventDispatcher::instance();
    dispatcher.addEventListenerWithSceneGraphPriority(listen("parent", false, false), parent);
    dispatcher.addEventListenerWithSceneGraphPriority(listen("child", false, false), child);
    // The node never joins the scene, and this reference keeps it alive, so its listener stays
    // registered without hearing the touch.
    RefPtr<Node> loose = Node::create();
    dispatcher.addEventListenerWithSceneGraphPriority(listen("loose", false, false), loose.get());
    touch(TouchPhase::Began);
    // A child with the default z-order is in front of its parent, so it hears the touch first.
    EXPECT_EQ(heard, (std::vector<std::string>{"child began", "parent began"}));
    touch(TouchPhase::Ended);

    heard.clear();
    // The recursive removal takes the child's listener along with the parent's, which brings the
    // count from three to one.
    dispatcher.removeEventListenersForTarget(parent, /*recursive=*/true);
    touch(TouchPhase::Began);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(dispatcher.listenerCount(), 1u);  // the loose node's
    loose = nullptr;  // the node dies (with the frame pool); its listener is dropped
    steps(1);
    touch(TouchPhase::Ended);
    touch(TouchPhase::Began);
    EXPECT_EQ(dispatcher.listenerCount(), 0u);
}

TEST_F(Dispatcher, BackKeyReachesEveryKeypadListener) {
    Scene* scene = runEmptyScene();
    int backs = 0;
    for (int i = 0; i < 2; ++i) {
        auto* keys = KeyboardListener::create();
        // The handler adds one only for Back. Two listeners on one scene give 2 from the single
        // release; if the press reached this handler too, the sum would be 4.
        keys->onKeyReleased = [&](KeyCode key) { backs += key == KeyCode::Back; };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keys, scene);
    }
    EventDispatcher::instance().dispatchKey(KeyCode::Back, true);
    EventDispatcher::instance().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(backs, 2);
}
