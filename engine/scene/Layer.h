#pragma once
#include <string>

#include "scene/Node.h"

namespace eng {

class Touch;

// A full-screen node that can take touches and the back key. Content size = design size.
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    bool init();
    // Also drops the touch registration: a layer out of the running scene gets no touches.
    void onExit() override;

    // --- Targeted touches. Register (usually in onEnter) to receive them: handlers are asked
    // in priority order, lower first. Returning true from ccTouchBegan claims the touch: the
    // handler then gets its moves and its end or cancel. A swallowing handler hides the touches
    // it claims from the handlers after it.
    void registerTouchHandler(int priority, bool swallowsTouches);
    void unregisterTouchHandler();
    virtual bool ccTouchBegan(Touch* touch);
    virtual void ccTouchMoved(Touch* touch);
    virtual void ccTouchEnded(Touch* touch);
    virtual void ccTouchCancelled(Touch* touch);

    // --- The back key (Escape, Backspace, the device's back button). Every running layer
    // with the key enabled gets keyBackClicked, in tree order.
    void setBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    virtual void keyBackClicked();

    // --- Typed text (a keyboard's letters and digits, Enter as "\n"). Every running layer with
    // it enabled gets keyTyped, in tree order.
    void setTextInputEnabled(bool enabled) { textInputEnabled_ = enabled; }
    bool isTextInputEnabled() const { return textInputEnabled_; }
    virtual void keyTyped(const std::string& text);

private:
    bool backKeyEnabled_ = false;
    bool textInputEnabled_ = false;
};

}  // namespace eng
