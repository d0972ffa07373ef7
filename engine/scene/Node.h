#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/Geometry.h"
#include "scene/Ref.h"

namespace eng {

class Action;
class RenderBackend;
class Touch;

// Tag of a node or action that was given none.
constexpr int kInvalidTag = -1;

// A node of the scene graph. Positions are in the parent's space: the parent's bottom-left
// corner is the origin, y goes up. A node's own children sit in its unscaled content box,
// so a child at (0, 0) is at the node's bottom-left corner whatever its anchor point.
// Rotation is in degrees, clockwise. Children draw in z-order, equal z in the order they
// were added (or last re-ordered); children with negative z draw below their parent.
class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    // The second step of eng::create, which calls the init of the very class it builds: not
    // virtual, so each class's init takes its own arguments without hiding another.
    bool init();

    // --- The tree. A parent retains its children.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // With cleanup the child's actions stop and its schedules end (as it is usually dropped);
    // without, they only pause while it is out of the running scene.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    // The first child (in drawing order) with the tag, or null.
    Node* getChildByTag(int tag) const;
    // In drawing order: z ascending, then order of arrival.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Moves the child to the new z; it then comes after the children already at that z.
    void reorderChild(Node* child, int zOrder);

    // --- Geometry.
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // (0, 0) is the bottom-left corner of the content, (1, 1) the top right.
    void setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) { scaleX_ = scaleX; scaleY_ = scaleY; }
    void setScaleX(float scale) { scaleX_ = scale; }
    void setScaleY(float scale) { scaleY_ = scale; }
    // The x scale; equal to the y scale unless they were set apart.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    float getRotation() const { return rotation_; }
    void setContentSize(const Size& size) { contentSize_ = size; }
    const Size& getContentSize() const { return contentSize_; }

    // The content box in the parent's space (axis-aligned around it when rotated).
    Rect getBoundingBox() const;
    // The same in design coordinates of the scene.
    Rect getWorldBoundingBox() const;
    AffineTransform nodeToParentTransform() const;
    // To design coordinates of the scene (the root of the tree).
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The touch's design location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- Looks. Opacity multiplies down the tree; colour tints only the node's own picture.
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    // --- Identity.
    // Re-orders the node inside its parent (see reorderChild).
    void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- Life in the running scene. Subclasses that override these call the base version.
    virtual void onEnter();
    virtual void onExit();
    // Between onEnter and onExit: the node is part of the scene the director runs
    // (or of the one a transition brings in).
    bool isRunning() const { return running_; }
    // Stops the actions and ends the schedules of this node and all below it.
    virtual void cleanup();

    // --- Updates from the director's scheduler; a node that is not running, or is paused,
    // gets none. update(dt) receives the time since its previous call.
    virtual void update(float dt);
    void scheduleUpdate(float interval = 0);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    // Runs the callback once, `delay` seconds of running time from now. A later call with the
    // same non-empty key replaces the earlier one.
    void scheduleOnce(std::function<void()> callback, float delay, const std::string& key = "");
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPaused() const { return paused_; }

    // --- Actions (time comes only from the director's step).
    // Starts the action on this node and returns it; null if the action already runs elsewhere.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Drawing, called by the director.
    void visit(RenderBackend& renderer, const AffineTransform& parentToWorld, float parentOpacity);

protected:
    // Draws the node's own picture; `opacity` is the cascaded opacity 0..1.
    virtual void draw(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity);
    // The children below it (negative z), its own picture, then the other children.
    virtual void drawWithChildren(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity);

private:
    void insertChild(Node* child, int zOrder);
    // Calls visit on the children there were when it began that are still this node's.
    template <typename Visit>
    void forEachChildHeld(Visit visit);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Vec2 position_;
    Vec2 anchorPoint_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    Size contentSize_;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    int zOrder_ = 0;
    unsigned long arrival_ = 0;
    int tag_ = kInvalidTag;
    void* userData_ = nullptr;
    bool running_ = false;
    bool paused_ = false;
};

}  // namespace eng
