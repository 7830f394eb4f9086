/*
 * Wraps a Box2D world and keeps it in line with the scene graph. Each step first takes bodies in
 * or lets them go and copies static bodies' nodes into Box2D, then advances the simulation, then
 * writes the dynamic bodies' results back to their nodes. While Box2D works it calls back into
 * Simulation, which filters pairs by the bodies' masks and passes contacts on to the listeners.
 * The `heard` map ties those callbacks together: a contact entered at its begin is the only kind
 * that can later be pre-solved, post-solved or separated for listeners.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {

// Box2D is tuned for things from 0.1 to 10 metres; at 32 design units a metre the
// 960 x 640 design area is 30 x 20 metres and a 64-unit ball is 2 metres across.
constexpr float kUnitsPerMetre = 32.0f;
// Box2D's solver passes per step: more give stiffer stacks and less overlap but cost time in every
// step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Lengths, velocities and accelerations all scale alike: the default gravity of -98 units becomes
// -3.0625 m/s², and the point (480, 320) becomes (15, 10).
b2Vec2 toMetres(Vec2 v) { return b2Vec2(v.x / kUnitsPerMetre, v.y / kUnitsPerMetre); }
Vec2 toUnits(const b2Vec2& v) { return Vec2(v.x * kUnitsPerMetre, v.y * kUnitsPerMetre); }

// Our rotations are clockwise degrees; Box2D's angles counter-clockwise radians.
float toAngle(float degrees) { return -degrees * kPi / 180.0f; }
// Inverse of toAngle: a node at 90 degrees has the Box2D angle -pi/2, which comes back as 90.
float toDegrees(float angle) { return -angle * 180.0f / kPi; }

// Reads back the pointer that join stored in the body definition. It stays valid because `members`
// retains the body for as long as its Box2D body exists.
PhysicsBody* bodyOf(b2Fixture* fixture) {
    return reinterpret_cast<PhysicsBody*>(fixture->GetBody()->GetUserData().pointer);
}

// Where a node's position lies in the scene's (design) space.
Vec2 worldPositionOf(Node* node) {
    // A parentless node's position is already in world space.
    Node* parent = node->parent();
    return parent ? parent->convertToWorldSpace(node->position()) : node->position();
}

// Both sides must agree. With categories 1 and 2, A needs bit 2 and B needs bit 1 in their
// collision masks; if either lacks it, the two pass through each other.
bool collides(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.categoryBitmask() & b.collisionBitmask()) && (b.categoryBitmask() & a.collisionBitmask());
}
// Here one side is enough, so a pair can be reported without colliding, or collide without being
// reported.
bool reports(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.categoryBitmask() & b.contactTestBitmask()) || (b.categoryBitmask() & a.contactTestBitmask());
}

}  // namespace

// The Box2D world and the bookkeeping around it. Contacts are filtered here (our
// masks are 32 bits, Box2D's 16) and dispatched to the contact listeners.
struct PhysicsWorld::Simulation : b2ContactListener, b2ContactFilter {
    // The world starts without gravity; the PhysicsWorld constructor sets the default right after.
    explicit Simulation(PhysicsWorld& owner) : owner(owner), world(b2Vec2(0, 0)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }
    // The callbacks are unhooked first so that nothing reaches a half-destroyed Simulation. Bodies
    // may outlive this world through other references, so their pointers into it are cleared as
    // well.
    ~Simulation() override {
        world.SetContactListener(nullptr);
        world.SetContactFilter(nullptr);
        for (auto& body : members) forget(*body);
    }

    PhysicsWorld& owner;
    b2World world;
    Vec2 gravity{0, -98};
    std::vector<RefPtr<PhysicsBody>> members;  // bodies in this world, retained
    // Contacts whose begin the listeners heard; true when they chose to ignore it.
    std::unordered_map<b2Contact*, bool> heard;

    // Null while the body is in no world; setVelocity, velocity and leave rely on that.
    static b2Body* nativeOf(const PhysicsBody& body) { return static_cast<b2Body*>(body.native_); }

    static void forget(PhysicsBody& body) {
        body.world_ = nullptr;
        body.native_ = nullptr;
    }

    // A body belongs only while attached to a living, running node of this world's own scene.
    // Failing any of these makes synchronise drop it before the next step.
    bool belongsHere(const PhysicsBody& body) const {
        Node* node = body.node();
        return body.attached_ && node && node->isRunning() && node->scene() == owner.scene_;
    }

    // Builds the Box2D body from the node's current place and the velocity kept in the body. The
    // caller must have checked belongsHere, since the node is used without a null test.
    void join(PhysicsBody& body) {
        Node* node = body.node();
        b2BodyDef definition;
        definition.type = body.isDynamic() ? b2_dynamicBody : b2_staticBody;
        definition.position = toMetres(worldPositionOf(node));
        definition.angle = toAngle(node->rotation());
        definition.linearVelocity = toMetres(body.velocity_);
        definition.userData.pointer = reinterpret_cast<uintptr_t>(&body);
        b2Body* native = world.CreateBody(&definition);

        const PhysicsMaterial& material = body.material();
        // Every shape becomes one fixture with the same material. CreateFixture clones the shape
        // it is given, so the local shape objects may go out of scope at once.
        for (const PhysicsBody::Shape& shape : body.shapes()) {
            b2FixtureDef fixture;
            fixture.friction = material.friction;
            fixture.restitution = material.restitution;
            fixture.density = material.density;
            b2Vec2 centre = toMetres(shape.offset);
            switch (shape.kind) {
                case PhysicsBody::Shape::Kind::EdgeBox: {
                    float halfWidth = shape.size.width / 2 / kUnitsPerMetre;
                    float halfHeight = shape.size.height / 2 / kUnitsPerMetre;
                    // Box2D chains collide on the right of each edge: clockwise, so the
                    // box holds what is inside it.
                    b2Vec2 corners[4] = {centre + b2Vec2(-halfWidth, -halfHeight), centre + b2Vec2(-halfWidth, halfHeight),
                                         centre + b2Vec2(halfWidth, halfHeight), centre + b2Vec2(halfWidth, -halfHeight)};
                    b2ChainShape loop;
                    loop.CreateLoop(corners, 4);
                    fixture.shape = &loop;
                    native->CreateFixture(&fixture);
                    break;
                }
                case PhysicsBody::Shape::Kind::Box: {
                    b2PolygonShape box;
                    // SetAsBox takes half extents: a 64 x 32 box is passed as 1 x 0.5 metres.
                    box.SetAsBox(shape.size.width / 2 / kUnitsPerMetre, shape.size.height / 2 / kUnitsPerMetre, centre, 0);
                    fixture.shape = &box;
                    native->CreateFixture(&fixture);
                    break;
                }
                case PhysicsBody::Shape::Kind::Circle: {
                    b2CircleShape circle;
                    circle.m_p = centre;
                    circle.m_radius = shape.radius / kUnitsPerMetre;
                    fixture.shape = &circle;
                    native->CreateFixture(&fixture);
                    break;
                }
            }
        }
        // Marks the body as taken, which keeps this and any other world from joining it a second
        // time.
        body.world_ = &owner;
        body.native_ = native;
        members.emplace_back(&body);
    }

    void leave(PhysicsBody& body) {
        // Destroying a touching body ends its contacts (separate handlers run here).
        if (b2Body* native = nativeOf(body)) world.DestroyBody(native);
        // Only after DestroyBody, so that separate handlers still find the body linked to its
        // world.
        forget(body);
    }

    // Brings the world in line with the scene graph before a step.
    void synchronise() {
        // Leavers are collected first because erasing would upset the loop over `members`. The
        // extra reference also keeps each body alive until its Box2D body is gone and its entry
        // erased.
        std::vector<RefPtr<PhysicsBody>> leaving;
        for (auto& body : members) {
            if (!belongsHere(*body)) leaving.push_back(body);
        }
        for (auto& body : leaving) {
            leave(*body);
            members.erase(std::find(members.begin(), members.end(), body));
        }

        // This list is shared by all worlds, so it also holds bodies of other scenes; belongsHere
        // sorts them out below.
        auto& attached = PhysicsBody::attachedBodies();
        std::erase_if(attached, [](const RefPtr<PhysicsBody>& body) {
            if (body->node()) return false;
            body->attached_ = false;  // its node died
            return true;
        });
        // By index, without a copy (a steady step allocates nothing); joining only adds
        // to this world's members, never to the attached list.
        for (size_t i = 0; i < attached.size(); ++i) {
            PhysicsBody& body = *attached[i];
            // A body still held by another world waits here until that world lets it go, and joins
            // in a later step.
            if (!body.world_ && belongsHere(body)) join(body);
        }

        // Static bodies follow their nodes; a dynamic body changes type when told.
        for (auto& body : members) {
            b2Body* native = nativeOf(*body);
            b2BodyType type = body->isDynamic() ? b2_dynamicBody : b2_staticBody;
            // Box2D destroys the body's contacts when its type changes, so separate handlers can
            // run here. A body turned static also loses its velocity.
            if (native->GetType() != type) native->SetType(type);
            if (type == b2_dynamicBody) continue;
            Node* node = body->node();
            b2Vec2 position = toMetres(worldPositionOf(node));
            float angle = toAngle(node->rotation());
            // Exact comparison works because an unmoved node converts to the very same floats each
            // time. It spares resting static bodies a needless update of their place in Box2D's
            // collision tree.
            if (position != native->GetPosition() || angle != native->GetAngle()) native->SetTransform(position, angle);
        }
    }

    // Dynamic bodies move their nodes after a step.
    void moveNodes() {
        for (auto& body : members) {
            b2Body* native = nativeOf(*body);
            // Asks Box2D rather than isDynamic(): a handler may have changed the body's wish
            // during the step, and synchronise applies that only before the next one.
            if (native->GetType() != b2_dynamicBody) continue;
            Node* node = body->node();
            // A contact handler may have removed the node during the step; the body itself stays a
            // member until the next synchronise.
            if (!node) continue;
            Vec2 position = toUnits(native->GetPosition());
            Node* parent = node->parent();
            node->setPosition(parent ? parent->convertToNodeSpace(position) : position);
            node->setRotation(toDegrees(native->GetAngle()));
        }
    }

    // Contacts reach the listeners only from the running scene's world, the one
    // whose listeners are the ones that hear (see EventDispatcher).
    bool listening() const { return Stage::instance().runningScene() == owner.scene_; }

    // Copies the contact into a value of its own, so handlers never touch the Box2D object. Points
    // are scaled to design units; the normal is a direction and is not.
    static PhysicsContact describe(b2Contact* contact) {
        PhysicsContact described;
        described.bodyA_ = bodyOf(contact->GetFixtureA());
        described.bodyB_ = bodyOf(contact->GetFixtureB());
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        described.normal_ = Vec2(manifold.normal.x, manifold.normal.y);
        // Keeps the loop inside the two-element points_ array.
        described.pointCount_ = std::clamp(contact->GetManifold()->pointCount, 0, 2);
        for (int i = 0; i < described.pointCount_; ++i) described.points_[i] = toUnits(manifold.points[i]);
        return described;
    }

    template <class Visit>
    static void visitContactListeners(Visit visit) {
        EventDispatcher::instance().visitListeners(EventListener::Kind::Contact, [&](EventListener* listener) {
            // The cast relies on the kind: PhysicsContactListener passes Kind::Contact to its base
            // constructor.
            visit(*static_cast<PhysicsContactListener*>(listener));
            return false;  // every listener hears every contact
        });
    }

    // --- b2ContactFilter ---------------------------------------------------------
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        const PhysicsBody& a = *bodyOf(fixtureA);
        const PhysicsBody& b = *bodyOf(fixtureB);
        // A pair that only reports still needs a Box2D contact; pre-solve keeps it
        // from pushing.
        return collides(a, b) || reports(a, b);
    }

    // --- b2ContactListener -------------------------------------------------------
    void BeginContact(b2Contact* contact) override {
        // A contact skipped here never enters `heard`, so it stays silent until it ends, even if
        // the scene starts running meanwhile. Its physics goes on as usual.
        if (!listening() || !reports(*bodyOf(contact->GetFixtureA()), *bodyOf(contact->GetFixtureB()))) return;
        PhysicsContact described = describe(contact);
        bool accepted = true;
        visitContactListeners([&](PhysicsContactListener& listener) {
            // The handler is called before `accepted` is touched, so a refusal by one listener
            // does not keep the others from hearing the begin.
            if (listener.onContactBegin && !listener.onContactBegin(described)) accepted = false;
        });
        // Stored even when no listener is registered; true means ignored.
        heard[contact] = !accepted;
    }

    void EndContact(b2Contact* contact) override {
        auto found = heard.find(contact);
        if (found == heard.end()) return;
        // Erased before the handlers run: Box2D frees the contact afterwards and may reuse its
        // address for a new one. There is no listening() test, so a begin that was heard is still
        // followed by its separate.
        heard.erase(found);
        PhysicsContact described = describe(contact);
        visitContactListeners([&](PhysicsContactListener& listener) {
            if (listener.onContactSeparate) listener.onContactSeparate(described);
        });
    }

    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        // Checked anew on each step, so a touching pair stops pushing once its masks no longer
        // agree. Pairs that only report end here: they get begin and separate, but no pre-solve or
        // post-solve.
        if (!collides(*bodyOf(contact->GetFixtureA()), *bodyOf(contact->GetFixtureB()))) {
            contact->SetEnabled(false);
            return;
        }
        auto found = heard.find(contact);
        if (found == heard.end()) return;
        if (found->second) {
            // Box2D enables every contact again on its next update, so the refusal must be
            // repeated on each step.
            contact->SetEnabled(false);  // ignored since its begin
            return;
        }
        // A handler's change lasts this step only: start from the materials' mix.
        contact->ResetRestitution();
        // Box2D mixes friction as a geometric mean and restitution as the larger value: frictions
        // 0.25 and 1 give 0.5, restitutions 0 and 1 give 1.
        contact->ResetFriction();
        PhysicsContactPreSolve solve;
        solve.restitution_ = contact->GetRestitution();
        solve.friction_ = contact->GetFriction();
        PhysicsContact described = describe(contact);
        bool accepted = true;
        // All listeners share one `solve`, so a later one sees the changes of those before it, and
        // the last value set wins.
        visitContactListeners([&](PhysicsContactListener& listener) {
            if (listener.onContactPreSolve && !listener.onContactPreSolve(described, solve)) accepted = false;
        });
        contact->SetRestitution(solve.restitution_);
        contact->SetFriction(solve.friction_);
        if (!accepted) contact->SetEnabled(false);
    }

    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        auto found = heard.find(contact);
        // Contacts that pre-solve disabled are left out of Box2D's solver and do not arrive here
        // at all.
        if (found == heard.end() || found->second) return;
        PhysicsContactPostSolve solved;
        // Two points with normal impulses 1.5 and 0.5 add up to 2 x 32 = 64. Tangent impulses are
        // signed, so opposite ones cancel.
        for (int i = 0; i < impulse->count; ++i) {
            solved.normalImpulse += impulse->normalImpulses[i] * kUnitsPerMetre;
            solved.tangentImpulse += impulse->tangentImpulses[i] * kUnitsPerMetre;
        }
        PhysicsContact described = describe(contact);
        visitContactListeners([&](PhysicsContactListener& listener) {
            if (listener.onContactPostSolve) listener.onContactPostSolve(described, solved);
        });
    }
};

// The owner reference is handed over while this object is still being built; Simulation's
// constructor only stores it.
PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene), simulation_(std::make_unique<Simulation>(*this)) {
    setGravity(simulation_->gravity);
}

// Defined here because unique_ptr needs the complete Simulation type to delete it, and the header
// only declares it.
PhysicsWorld::~PhysicsWorld() = default;

// The value is kept in design units too, so gravity() returns exactly what was set, without
// rounding from the conversion.
void PhysicsWorld::setGravity(Vec2 gravity) {
    simulation_->gravity = gravity;
    simulation_->world.SetGravity(toMetres(gravity));
}

Vec2 PhysicsWorld::gravity() const { return simulation_->gravity; }

// Bodies join and leave only in synchronise, because Box2D locks its world during Step and will
// not create or destroy bodies then. Nodes that handlers add or remove therefore count from the
// next step.
void PhysicsWorld::step(float seconds) {
    simulation_->synchronise();
    simulation_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    simulation_->moveNodes();
}

int PhysicsWorld::bodyCount() const { return int(simulation_->members.size()); }

// Does nothing for a body outside any world. Box2D also ignores a velocity given to a static body.
void PhysicsWorld::setVelocity(PhysicsBody& body, Vec2 velocity) {
    if (b2Body* native = Simulation::nativeOf(body)) native->SetLinearVelocity(toMetres(velocity));
}

// Outside a world the answer is the body's stored velocity, the same value join starts it with.
Vec2 PhysicsWorld::velocity(const PhysicsBody& body) const {
    b2Body* native = Simulation::nativeOf(body);
    return native ? toUnits(native->GetLinearVelocity()) : body.velocity_;
}

}  // namespace engine
