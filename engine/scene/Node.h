// The scene graph. A Node owns its children (retained references); everything else
// that points at a node (game members, listeners) does not own it. Positions are in
// the parent's node space; the scene itself spans the 960 x 640 design space,
// origin bottom left, y up. Rotation is in degrees, clockwise.
//
// Children are kept sorted by local z, then by order of arrival, which is also the
// drawing order (later draws on top). A node's actions and timers advance only while
// it is running (part of the running or incoming scene).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class DrawList;
class Scene;

class Node : public Ref {
public:
    static Node* create();
    // Public for the factories (createNode); game code builds nodes through them.
    Node();
    ~Node() override;

    // The class name shown in the trace and dumps ("Node", "Sprite", a game class).
    virtual const char* className() const { return "Node"; }

    // --- tree -------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, std::string_view name);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    // First direct child of that name, or nullptr.
    Node* childByName(std::string_view name) const;
    // Child lookup one level at a time along "a/b/c"; nullptr when a link is missing.
    Node* childByPath(std::string_view path) const;
    // First node of that name in this subtree (depth first, this node included).
    Node* findDescendant(std::string_view name);
    Node* childByTag(int tag) const;
    Scene* scene();

    // --- properties -----------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    Size contentSize() const { return size_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setRotation(float degrees);
    float rotation() const { return rotation_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return localZ_; }
    // Drawing order across the whole scene: higher draws later; 0 follows the tree.
    void setGlobalZOrder(float order) { globalZ_ = order; }
    float globalZOrder() const { return globalZ_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // 0..255; the displayed opacity is multiplied down the tree.
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t opacity() const { return opacity_; }
    uint8_t displayedOpacity() const;
    void setColor(Color3 color) { color_ = color; }
    Color3 color() const { return color_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string_view name) { name_ = name; }
    const std::string& name() const { return name_; }
    // Free slot for the game; never read by the engine.
    void setUserData(void* data) { userData_ = data; }
    void* userData() const { return userData_; }

    // --- space ----------------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;
    // The content rectangle in world (design) space.
    Rect worldBoundingBox() const;

    // --- actions and timers ------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    int numberOfRunningActions() const;
    // `update(dt)` every step while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Runs `callback` once after `delay` seconds of this node running; a new timer
    // under the same key replaces the old one.
    void scheduleOnce(std::function<void()> callback, float delay, std::string_view key);
    // Runs `callback(dt)` every `interval` seconds (0: every step).
    void schedule(std::function<void(float)> callback, float interval, std::string_view key);
    void unschedule(std::string_view key);
    void unscheduleAll();
    // Stops actions and timers of this subtree (done when a node leaves for good).
    void cleanup();

    // --- lifecycle (called by the stage and by add/remove) ----------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    virtual bool init() { return true; }

    // --- drawing ------------------------------------------------------------------
    // Adds this node's own geometry (not its children's) to the list.
    virtual void draw(DrawList& list, const Affine& world, uint8_t opacity) {
        (void)list; (void)world; (void)opacity;
    }

protected:
    // Order of arrival, for stable z sorting.
    unsigned arrival_ = 0;

private:
    void insertChild(Node* child);

    Node* parent_ = nullptr;  // not owned
    std::vector<Node*> children_;  // retained
    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    int localZ_ = 0;
    float globalZ_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool enteredTransitionDone_ = false;
    uint8_t opacity_ = 255;
    Color3 color_;
    int tag_ = -1;
    void* userData_ = nullptr;
};

// Factory helper: allocates, runs init(), hands the object to the frame pool;
// nullptr when init() fails.
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace engine
