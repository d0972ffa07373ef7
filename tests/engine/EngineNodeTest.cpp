/*
 * Checks the node tree: child order, reference counting, transforms, bounding boxes and removal
 * during callbacks. New nodes start out held by the autorelease pool, and a parent adds its own
 * reference; draining the pool or running a frame drops the first one. Several tests drain on
 * purpose, so that the tree alone decides whether a node lives.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "scene/Actions.h"
#include "scene/AutoreleasePool.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace {

// Records its life and its enter / exit calls.
class ProbeNode : public eng::Node {
public:
    // The event list is attached after construction, so nodes must be made here and not with
    // eng::create directly: the enter and exit hooks use the pointer unchecked. The list must
    // outlive the node, because the destructor writes to it as well.
    static ProbeNode* create(std::vector<std::string>* events, const std::string& name) {
        auto* node = eng::create<ProbeNode>();
        node->events_ = events;
        node->name_ = name;
        return node;
    }
    ~ProbeNode() override {
        if (events_) events_->push_back(name_ + " destroyed");
    }
    // Logs after the base class has entered, while onExit logs before the base class leaves, so
    // both entries are written while the node counts as running.
    void onEnter() override {
        eng::Node::onEnter();
        events_->push_back(name_ + " enter");
    }
    void onExit() override {
        events_->push_back(name_ + " exit");
        eng::Node::onExit();
    }

private:
    std::vector<std::string>* events_ = nullptr;
    std::string name_;
};

std::vector<int> tagsOf(const eng::Node* parent) {
    std::vector<int> tags;
    for (const eng::Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

}  // namespace

using EngineNodeTest = EngineTest;

TEST_F(EngineNodeTest, ChildrenKeepZOrderThenOrderOfArrival) {
    eng::Node* parent = eng::Node::create();
    // The second argument is the z order and the third the tag. Sorted by z, this gives 20 at -1,
    // then 30 and 50 at 0, then 10 and 40 at 1, with equal z kept in order of adding.
    parent->addChild(eng::Node::create(), 1, 10);
    parent->addChild(eng::Node::create(), -1, 20);
    parent->addChild(eng::Node::create(), 0, 30);
    parent->addChild(eng::Node::create(), 1, 40);
    parent->addChild(eng::Node::create(), 0, 50);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{20, 30, 50, 10, 40}));

    // A re-ordered child comes after those already at its new z.
    parent->getChildByTag(30)->setZOrder(1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{20, 50, 10, 40, 30}));
    parent->removeChildByTag(10);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{20, 50, 40, 30}));
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST_F(EngineNodeTest, OwnershipFollowsTheTree) {
    std::vector<std::string> events;
    ProbeNode* child = ProbeNode::create(&events, "child");
    scene->addChild(child);
    EXPECT_EQ(events, (std::vector<std::string>{"child enter"}));
    // Drops the pool's reference from creation. Without this the count would be 2 and the removal
    // below would not destroy the child at once.
    eng::AutoreleasePool::drain();
    EXPECT_EQ(child->getReferenceCount(), 1) << "the parent alone holds it";

    // Gives up the last reference, so the pointer must not be used after this line.
    child->removeFromParent();
    EXPECT_EQ(events, (std::vector<std::string>{"child enter", "child exit", "child destroyed"}));

    // A node made and never added is let go at the end of the frame.
    events.clear();
    ProbeNode::create(&events, "stray");
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"stray destroyed"}));
}

TEST_F(EngineNodeTest, AddingAnAdoptedNodeIsRefused) {
    eng::Node* first = eng::Node::create();
    eng::Node* second = eng::Node::create();
    eng::Node* child = eng::Node::create();
    first->addChild(child);
    // The second add has to leave both parents as they were and write one log line; a child moves
    // to another parent by being removed first.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(log.CountContaining("already has a parent"), 1);
}

TEST_F(EngineNodeTest, NestedTransformsComposeAndInvert) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise
    eng::Node* child = eng::Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    scene->addChild(parent);

    // The child's (10, 0) is scaled to (20, 0), turned clockwise to (0, -20) and moved by (100,
    // 100), which gives (100, 80). Any other order of these steps ends elsewhere.
    eng::Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 100, 1e-4);
    EXPECT_NEAR(world.y, 80, 1e-4);
    eng::Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(EngineNodeTest, BoundingBoxUsesAnchorAndScale) {
    eng::Sprite* sprite = eng::Sprite::create("quadrants.png");
    ASSERT_EQ(sprite->getContentSize(), eng::Size(16, 16));
    sprite->setPosition(50, 50);
    sprite->setScale(2);
    // The 16 x 16 image at scale 2 covers 32 x 32. With the default anchor in the middle, the
    // corner is 50 - 16 = 34; with the anchor at (0, 0), it is the position itself.
    EXPECT_EQ(sprite->getBoundingBox(), eng::Rect(34, 34, 32, 32));
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->getBoundingBox(), eng::Rect(50, 50, 32, 32));
}

TEST_F(EngineNodeTest, NodeMayRemoveItselfFromItsOwnCallbacks) {
    class SelfRemoving : public eng::Node {
    public:
        void update(float) override { removeFromParent(); }
    };
    auto* updating = eng::create<SelfRemoving>();
    updating->scheduleUpdate();
    auto* acting = eng::Node::create();
    // The removal is followed by another action, so the sequence still has a step left when its
    // target leaves the tree. The lambda holds a bare pointer and does not keep the node alive.
    acting->runAction(eng::Sequence::create({eng::CallFunc::create([acting] { acting->removeFromParent(); }),
                                             eng::MoveBy::create(1, {10, 0})}));
    scene->addChild(updating);
    scene->addChild(acting);
    // Leaves the scene as the sole owner, so each node drops its last tree reference in the middle
    // of its own callback. The frames after the first show that nothing goes back to a removed
    // node.
    eng::AutoreleasePool::drain();

    Step(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
