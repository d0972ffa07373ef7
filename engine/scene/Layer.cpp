/*
 * Ties a layer's touch registration to its life in the scene: exit and destruction both remove it
 * from the shared dispatcher, while the default handlers claim no touch and ignore keys.
 */
#include "scene/Layer.h"

#include "scene/Director.h"

namespace eng {

Layer* Layer::create() { return eng::create<Layer>(); }

Layer::Layer() = default;

Layer::~Layer() { Director::shared().getTouchDispatcher().removeDelegate(this); }

bool Layer::init() {
    // Read once, so a later change of design size does not resize existing layers.
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::onExit() {
    unregisterTouchHandler();
    Node::onExit();
}

void Layer::registerTouchHandler(int priority, bool swallowsTouches) {
    Director::shared().getTouchDispatcher().addTargetedDelegate(this, priority, swallowsTouches);
}

void Layer::unregisterTouchHandler() { Director::shared().getTouchDispatcher().removeDelegate(this); }

bool Layer::ccTouchBegan(Touch*) { return false; }

void Layer::ccTouchMoved(Touch*) {}

void Layer::ccTouchEnded(Touch*) {}

void Layer::ccTouchCancelled(Touch*) {}

void Layer::keyBackClicked() {}

void Layer::keyTyped(const std::string&) {}

}  // namespace eng
