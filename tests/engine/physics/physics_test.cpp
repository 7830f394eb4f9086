// The physics scene: an edge box around the visible area keeps a ball inside, two
// balls that meet are reported to contact listeners (begin, pre-solve, post-solve,
// separate, in that order), a listener can wave a contact through, the masks decide
// who collides and who is reported, and bodies follow their nodes into and out of
// the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/platform/WindowMetrics.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// What the listeners heard, one word per call with the step it came in.
struct Heard {
    // The nodes are kept in the order the contact names them, which need not be left then right.
    struct Call {
        std::string what;
        long long step;
        Node* a;
        Node* b;
    };
    std::vector<Call> calls;
    int count(const std::string& what) const {
        int n = 0;
        for (const Call& call : calls) n += call.what == what;
        return n;
    }
    // Gives -1 when the word was never heard. That is lower than a real step number, so
    // comparisons of order mean something only next to a check of the count.
    long long firstStep(const std::string& what) const {
        for (const Call& call : calls)
            if (call.what == what) return call.step;
        return -1;
    }
    long long lastStep(const std::string& what) const {
        long long last = -1;
        for (const Call& call : calls)
            if (call.what == what) last = call.step;
        return last;
    }
};

}  // namespace

class Physics : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = PhysicsScene::create();
        // Without gravity the balls roll in straight lines at constant speed, which the expected
        // steps and positions below rely on.
        scene->physicsWorld()->setGravity(Vec2(0, 0));
        // Balls, edge box and the listeners from listenTo all hang on this layer, so it has to be
        // in the scene before they are added.
        layer = Layer::create();
        scene->addChild(layer);
        Stage::instance().runWithScene(scene);
    }

    // The activities' frame: an edge box the size of the visible area, edge width 3,
    // on a plain node at the centre of the visible area.
    Node* addEdgeBox() {
        Size visible = WindowMetrics::visibleSize();
        PhysicsBody* body = PhysicsBody::createEdgeBox(visible, PhysicsMaterial(), 3);
        Node* edgeNode = Node::create();
        // The box lies centred on its node: for a visible area of 960 by 640 the node goes to
        // (480, 320) and the walls fall on the edges.
        edgeNode->setPosition(visible.width / 2, visible.height / 2);
        body->attachTo(edgeNode);
        layer->addChild(edgeNode);
        return edgeNode;
    }

    // The body is complete, velocity included, before the node enters the layer; it joins the
    // world on the next physics step.
    Node* addBall(Vec2 at, Vec2 velocity, float radius = 20, PhysicsMaterial material = {1, 1, 0}) {
        Node* ball = Node::create();
        ball->setPosition(at);
        PhysicsBody* body = PhysicsBody::createCircle(radius, material);
        body->setVelocity(velocity);
        body->attachTo(ball);
        layer->addChild(ball);
        return ball;
    }

    // Two balls 200 units apart on the centre line, rolling at each other at 300 units
    // a second each.
    struct Meeting {
        Node* left;
        Node* right;
    };
    Meeting addMeetingBalls() {
        Node* left = addBall(Vec2(380, 320), Vec2(300, 0));
        return {left, addBall(Vec2(580, 320), Vec2(-300, 0))};
    }
    // Ends one case: its listener and balls go, and the world lets them go on a step.
    void endMeeting(PhysicsContactListener* listener, Meeting balls) {
        // The listener writes into a Heard that lives only as long as the case, so it goes first;
        // removing the balls can then add nothing to the record.
        EventDispatcher::instance().removeEventListener(listener);
        balls.left->removeFromParent();
        balls.right->removeFromParent();
        steps(1);
    }

    // The two answers are returned on every call, so a refusing pre-solve refuses again in each
    // step. The listener keeps a reference to heard, which must therefore outlive it.
    PhysicsContactListener* listenTo(Heard& heard, bool beginAnswer = true, bool preSolveAnswer = true) {
        auto* listener = PhysicsContactListener::create();
        // Each callback below holds its own copy of this lambda, but all copies refer to the same
        // heard, so the calls end up in one list in the order they came.
        auto record = [&heard](const char* what, PhysicsContact& contact) {
            heard.calls.push_back({what, Stage::instance().stepCount(), contact.nodeA(), contact.nodeB()});
        };
        listener->onContactBegin = [record, beginAnswer](PhysicsContact& contact) {
            record("begin", contact);
            return beginAnswer;
        };
        listener->onContactPreSolve = [record, preSolveAnswer](PhysicsContact& contact, PhysicsContactPreSolve&) {
            record("pre-solve", contact);
            return preSolveAnswer;
        };
        listener->onContactPostSolve = [record](PhysicsContact& contact, const PhysicsContactPostSolve&) {
            record("post-solve", contact);
        };
        listener->onContactSeparate = [record](PhysicsContact& contact) { record("separate", contact); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, layer);
        return listener;
    }

    PhysicsScene* scene = nullptr;
    Layer* layer = nullptr;
};

TEST_F(Physics, TheEdgeBoxKeepsABallInsideTheVisibleArea) {
    addEdgeBox();
    struct Case {
        Vec2 velocity;  // design units per second
    } cases[] = {{{900, 0}}, {{-900, 0}}, {{0, 700}}, {{0, -700}}, {{650, 500}}};
    for (const Case& c : cases) {
        Node* ball = addBall(Vec2(480, 320), c.velocity);
        // The extremes are gathered on every step, because the final position alone would not show
        // a ball that left the area and came back.
        float minX = 480, maxX = 480, minY = 320, maxY = 320;
        for (int i = 0; i < 90; ++i) {  // 3 s: at least one wall and back
            steps(1);
            Vec2 p = ball->position();
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The centre can come no nearer to a wall than the radius of 20, and 2 units are allowed
        // for sinking in. That gives 18 to 942 across and 18 to 622 up.
        EXPECT_GE(minX, 20 - 2) << c.velocity.x << "," << c.velocity.y;
        EXPECT_LE(maxX, 960 - 20 + 2) << c.velocity.x << "," << c.velocity.y;
        EXPECT_GE(minY, 20 - 2) << c.velocity.x << "," << c.velocity.y;
        EXPECT_LE(maxY, 640 - 20 + 2) << c.velocity.x << "," << c.velocity.y;
        // It reached a wall (it did not just stand still).
        EXPECT_TRUE(maxX > 900 || minX < 60 || maxY > 580 || minY < 60);
        // The next ball starts from the same centre, so this one must be gone by then.
        ball->removeFromParent();
    }
}

TEST_F(Physics, TwoBallsThatMeetAreHeardInOrder) {
    Heard heard;
    listenTo(heard);
    const auto [left, right] = addMeetingBalls();
    steps(60);
    EXPECT_EQ(heard.count("begin"), 1);
    EXPECT_GE(heard.count("pre-solve"), 1);
    EXPECT_GE(heard.count("post-solve"), 1);
    // There is no edge box in this test, so after the bounce the balls roll apart for good and
    // cannot meet a second time.
    EXPECT_EQ(heard.count("separate"), 1);
    // Begin, pre-solve and post-solve may share a step, so equal numbers pass here; the separation
    // has to come in a later step than the last post-solve.
    EXPECT_LE(heard.firstStep("begin"), heard.firstStep("pre-solve"));
    EXPECT_LE(heard.firstStep("pre-solve"), heard.firstStep("post-solve"));
    EXPECT_LT(heard.lastStep("post-solve"), heard.firstStep("separate"));
    // About 160 units apart at 600 units a second: they meet in the ninth step.
    EXPECT_NEAR(heard.firstStep("begin"), 9, 1);
    for (const auto& call : heard.calls) {
        EXPECT_TRUE((call.a == left && call.b == right) || (call.a == right && call.b == left)) << call.what;
    }
    // Elastic: they bounced back.
    EXPECT_LT(left->position().x, 380);
    // Had they passed through each other, 60 steps of 10 units would have taken the right ball
    // from 580 to about -20.
    EXPECT_GT(right->position().x, 580);
}

TEST_F(Physics, ListenersDecideWhetherAContactPushes) {
    struct Case {
        const char* what;
        bool beginAnswer;
        bool preSolveAnswer;
        bool bounce;
        int preSolves;  // -1: at least one
    } cases[] = {
        {"both accept", true, true, true, -1},
        {"begin says no: ignored until they part", false, true, false, 0},
        {"pre-solve says no on every step", true, false, false, -1},
    };
    for (const Case& c : cases) {
        Heard heard;
        PhysicsContactListener* listener = listenTo(heard, c.beginAnswer, c.preSolveAnswer);
        const Meeting balls = addMeetingBalls();
        // One second is enough for either outcome. Balls that bounce in about the ninth step are
        // well behind their starting points again, the left one near 240; balls that pass through
        // have parted by about step 13 and the left one ends near 680.
        steps(30);
        EXPECT_EQ(balls.left->position().x < 380, c.bounce) << c.what;
        EXPECT_EQ(balls.right->position().x > 580, c.bounce) << c.what;
        EXPECT_EQ(heard.count("begin"), 1) << c.what;
        // The separation is reported even for a contact that a listener refused.
        EXPECT_EQ(heard.count("separate"), 1) << c.what;
        if (c.preSolves < 0) {
            EXPECT_GE(heard.count("pre-solve"), 1) << c.what;
        } else {
            // A refused begin silences pre-solve altogether, while a refusing pre-solve keeps
            // being asked as long as the balls overlap.
            EXPECT_EQ(heard.count("pre-solve"), c.preSolves) << c.what;
        }
        if (!c.bounce) {
            // Post-solve tells of a push that was worked out, so neither way of refusing may
            // produce one.
            EXPECT_EQ(heard.count("post-solve"), 0) << c.what;
        }
        endMeeting(listener, balls);
    }
}

TEST_F(Physics, MasksDecideWhoCollidesAndWhoIsReported) {
    struct Case {
        const char* what;
        // Colliding needs the consent of both sides: in the fourth row A accepts everything, but
        // B's ~1 leaves out A's category 1, so they pass through.
        uint32_t categoryA, collisionA, testA;
        uint32_t categoryB, collisionB, testB;
        bool bounce;
        // For a report one side is enough: in the third row A's test mask 2 matches B's category
        // 2, and B's own mask of 0 does not prevent it.
        bool reported;
    } cases[] = {
        {"defaults", ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, true, true},
        {"collide, report nothing", 1, ~0u, 0, 2, ~0u, 0, true, false},
        {"report one way only", 1, ~0u, 2, 2, ~0u, 0, true, true},
        {"B does not collide with A's kind", 1, ~0u, 0, 2, ~1u, 0, false, false},
        {"pass through, but reported", 1, 0, ~0u, 2, 0, ~0u, false, true},
    };
    for (const Case& c : cases) {
        Heard heard;
        PhysicsContactListener* listener = listenTo(heard);
        const Meeting balls = addMeetingBalls();
        PhysicsBody* a = PhysicsBody::bodyOf(balls.left);
        PhysicsBody* b = PhysicsBody::bodyOf(balls.right);
        ASSERT_TRUE(a && b);
        // All masks are in place before the first step, so the bodies enter the world with them
        // and no contact is judged by the defaults.
        a->setCategoryBitmask(c.categoryA), a->setCollisionBitmask(c.collisionA), a->setContactTestBitmask(c.testA);
        b->setCategoryBitmask(c.categoryB), b->setCollisionBitmask(c.collisionB), b->setContactTestBitmask(c.testB);
        steps(30);
        EXPECT_EQ(balls.left->position().x < 380, c.bounce) << c.what;
        // In the last row begin is heard although nothing bounces: being reported does not depend
        // on colliding.
        EXPECT_EQ(heard.count("begin"), c.reported ? 1 : 0) << c.what;
        if (!c.bounce) {
            EXPECT_EQ(heard.count("post-solve"), 0) << c.what;
        }
        endMeeting(listener, balls);
    }
}

TEST_F(Physics, BodiesFollowTheirNodesIntoAndOutOfTheWorld) {
    PhysicsWorld* world = scene->physicsWorld();
    addEdgeBox();
    Node* ball = addBall(Vec2(100, 100), Vec2(0, 0));
    EXPECT_EQ(world->bodyCount(), 0);  // they join on the next physics step
    steps(1);
    EXPECT_EQ(world->bodyCount(), 2);
    // Keeps the ball alive while it has no parent; otherwise removing it could destroy the node
    // that is added again below.
    RefPtr<Node> kept(ball);
    ball->removeFromParent();
    steps(1);
    EXPECT_EQ(world->bodyCount(), 1);
    // The body stayed attached to its node all the while, so adding the node is enough to bring it
    // back.
    layer->addChild(ball);
    steps(1);
    EXPECT_EQ(world->bodyCount(), 2);
    // The link between node and body is cut at once, but the world's count is read only after a
    // step. The node itself stays in the layer.
    PhysicsBody::bodyOf(ball)->detach();
    EXPECT_EQ(PhysicsBody::bodyOf(ball), nullptr);
    steps(1);
    EXPECT_EQ(world->bodyCount(), 1);

    // A node that dies takes its body out of the world.
    Node* doomed = addBall(Vec2(200, 200), Vec2(0, 0));
    steps(1);
    EXPECT_EQ(world->bodyCount(), 2);
    // Nothing else holds this node, unlike the ball above, so the pointer must not be used after
    // this line.
    doomed->removeFromParent();
    steps(2);
    EXPECT_EQ(world->bodyCount(), 1);
}

TEST_F(Physics, TheWorldStandsStillWhileTheGameIsInTheBackground) {
    Node* ball = addBall(Vec2(100, 320), Vec2(300, 0));
    steps(3);
    float before = ball->position().x;
    EXPECT_GT(before, 100);
    Stage::instance().pause();
    steps(10);
    // The steps go on during the pause, but the physics must not advance at all, hence the
    // comparison without a wider tolerance.
    EXPECT_FLOAT_EQ(ball->position().x, before);
    Stage::instance().resume();
    steps(1);
    // The paused time is not made up for: catching up on the ten steps would have moved the ball
    // about 110 units instead of 10.
    EXPECT_NEAR(ball->position().x, before + 10, 0.5);  // 300 units a second, 1/30 s
}

TEST_F(Physics, AContactHandlerMayReplaceTheScene) {
    auto* listener = PhysicsContactListener::create();
    listener->onContactBegin = [](PhysicsContact&) {
        // This runs inside the physics step of the very scene being replaced, and that step still
        // has to finish. With a fade of 0 the new scene does not wait for a transition.
        Stage::instance().replaceScene(Scene::create(), 0);
        return true;
    };
    // A fixed priority ties the listener to no node, so it does not depend on the scene it is
    // about to replace.
    EventDispatcher::instance().addEventListenerWithFixedPriority(listener, 1);
    addBall(Vec2(380, 320), Vec2(300, 0));
    addBall(Vec2(580, 320), Vec2(-300, 0));
    // The balls meet in about the ninth step, which leaves some ten more to run after the change
    // of scene.
    steps(20);
    // Only the pointers are compared, since the old scene may no longer exist.
    EXPECT_NE(Stage::instance().runningScene(), scene);
}
