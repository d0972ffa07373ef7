/*
 * Keeps the node tree, in which a parent retains its children and a child points back without
 * retaining. children_ stays sorted by z-order and then by arrival, and drawing relies on that
 * order. Entering and leaving the running scene pass down the tree through onEnter() and onExit(),
 * as transforms and opacity do through visit(). Timers and actions live in the Director's
 * scheduler and action manager under the node's address, so a node must remove them there before
 * it dies.
 */
#include "scene/Node.h"

#include <algorithm>
#include <numbers>

#include "core/Log.h"
#include "scene/Action.h"
#include "scene/Director.h"
#include "scene/RenderBackend.h"
#include "scene/Touch.h"

namespace eng {
namespace {

// Gives every insertion and re-ordering a later place among equal z-orders.
unsigned long nextArrival() {
    static unsigned long counter = 0;
    return ++counter;
}

}  // namespace

Node* Node::create() { return eng::create<Node>(); }

Node::Node() = default;

Node::~Node() {
    Director& director = Director::shared();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAll(this);
    for (Node* child : children_) {
        // A child that someone else still holds outlives this node and must not keep a pointer to
        // it.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// Keeps the z-order the child already has; a null child passes through to the last overload, which
// logs it.
void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        Log::error("addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        Log::error("addChild: the node already has a parent; ignored");
        return;
    }
    if (child == this) {
        Log::error("addChild: a node cannot be its own child; ignored");
        return;
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // Comes last so that the child's onEnter() finds its parent, tag and place set. Under a parent
    // that is not running, the child enters later, with the parent.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival();
    // The new arrival number is the highest so far, so the child goes after its equals: among
    // z-orders 0, 0, 1 a new 0 lands at index 2.
    auto place = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    children_.insert(place, child);
}

void Node::detachChild(Node* child, bool cleanup) {
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    // Held for the whole removal: the child's onExit may remove it again or drop other nodes.
    child->retain();
    // Exits while still attached, so onExit() can reach the parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Searched again because onExit() may have changed children_. If the child is already gone,
    // the nested removal released the parent's reference, and releasing it here would be once too
    // often.
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        children_.erase(found);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Looks at children_ afresh each round, since a removal may take siblings with it; children added
// by an onExit() are removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags the first in drawing order wins: lowest z-order, then earliest arrival.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    // Taken out before insertChild() changes its sort keys, which would leave the vector unsorted
    // during the search. The child neither exits nor enters, and even an unchanged z-order moves
    // it behind its equals.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

void Node::setPosition(const Vec2& position) { position_ = position; }

AffineTransform Node::nodeToParentTransform() const {
    // The minus makes positive angles turn clockwise with y pointing up: at 90 degrees the
    // direction (1, 0) becomes (0, -1).
    float radians = -rotation_ * std::numbers::pi_v<float> / 180;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    Vec2 anchor(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    // translate(position) * rotate * scale * translate(-anchor)
    AffineTransform t;
    t.a = cosine * scaleX_;
    t.b = sine * scaleX_;
    t.c = -sine * scaleY_;
    t.d = cosine * scaleY_;
    // Places the anchor exactly on position_: a 100 x 50 node anchored at its middle and placed at
    // (200, 100), unscaled and unrotated, gets tx = 150 and ty = 75.
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

template <typename Visit>
void Node::forEachChildHeld(Visit visit) {
    // A copy, each child held: a child's onEnter or onExit may add, remove or drop its siblings.
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // Skips a child that an earlier visit removed; its release() still runs, to match the
        // retain() above.
        if (child->parent_ == this) visit(child);
        child->release();
    }
}

void Node::onEnter() {
    // Set before the children are visited, so a child added during the walk enters at once through
    // addChild(); the check below keeps a child from entering twice.
    running_ = true;
    forEachChildHeld([](Node* child) {
        if (!child->running_) child->onEnter();
    });
}

void Node::onExit() {
    // Cleared first, so a child added while this node exits is not entered.
    running_ = false;
    forEachChildHeld([](Node* child) {
        if (child->running_) child->onExit();
    });
}

// Covers the whole subtree but leaves the tree itself alone. A removal without cleanup skips this,
// and the timers and actions stay registered.
void Node::cleanup() {
    stopAllActions();
    unscheduleUpdate();
    unscheduleAllCallbacks();
    for (Node* child : children_) child->cleanup();
}

void Node::update(float) {}

void Node::scheduleUpdate(float interval) { Director::shared().getScheduler().scheduleUpdate(this, interval); }

void Node::unscheduleUpdate() { Director::shared().getScheduler().unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return Director::shared().getScheduler().isUpdateScheduled(this); }

void Node::scheduleOnce(std::function<void()> callback, float delay, const std::string& key) {
    Director::shared().getScheduler().scheduleOnce(this, std::move(callback), delay, key);
}

void Node::unschedule(const std::string& key) { Director::shared().getScheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { Director::shared().getScheduler().unscheduleAllCallbacks(this); }

// Sets a flag on this node alone: nothing is unscheduled, and the children keep their own flags.
void Node::pauseSchedulerAndActions() { paused_ = true; }

void Node::resumeSchedulerAndActions() { paused_ = false; }

Action* Node::runAction(Action* action) {
    if (!action) {
        Log::error("runAction: null action ignored");
        return nullptr;
    }
    // An action serves one target at a time. The caller gets null here, so the result needs a
    // check before use.
    if (action->getTarget()) {
        Log::error("runAction: the action already runs on a node; ignored");
        return nullptr;
    }
    Director::shared().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::shared().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { Director::shared().getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return Director::shared().getActionManager().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return Director::shared().getActionManager().getNumberOfRunningActions(this);
}

void Node::visit(RenderBackend& renderer, const AffineTransform& parentToWorld, float parentOpacity) {
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    // Opacity multiplies down the tree: 51 of 255 under a parent at 0.5 gives 0.1. An invisible
    // node returned above, hiding its whole subtree.
    float opacity = parentOpacity * static_cast<float>(opacity_) / 255;
    drawWithChildren(renderer, toWorld, opacity);
}

void Node::drawWithChildren(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) {
    // One index is enough because children_ is sorted: z-orders -1, 0, 2 draw as -1, this node, 0,
    // 2, so a child at 0 covers its parent.
    std::size_t index = 0;
    for (; index < children_.size() && children_[index]->zOrder_ < 0; ++index)
        children_[index]->visit(renderer, nodeToWorld, opacity);
    draw(renderer, nodeToWorld, opacity);
    for (; index < children_.size(); ++index) children_[index]->visit(renderer, nodeToWorld, opacity);
}

void Node::draw(RenderBackend&, const AffineTransform&, float) {}

}  // namespace eng
