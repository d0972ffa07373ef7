#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "scene/Action.h"
#include "scene/Animation.h"
#include "scene/RefPtr.h"

namespace eng {

// Straight line from wherever the node is when the action starts.
class MoveBy : public Action {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    MoveBy(float duration, const Vec2& delta) : Action(duration), delta_(delta) {}
    Vec2 start_;
    Vec2 delta_;
};

// A MoveBy whose delta is fixed only when it starts, from the node's position then.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), end_(position) {}
    Vec2 end_;
};

class ScaleTo : public Action {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    ScaleTo(float duration, float scaleX, float scaleY) : Action(duration), endX_(scaleX), endY_(scaleY) {}
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Opacity from 0 up to 255.
class FadeIn : public Action {
public:
    static FadeIn* create(float duration);
    void update(float progress) override;

private:
    explicit FadeIn(float duration) : Action(duration) {}
};

// Opacity from 255 down to 0.
class FadeOut : public Action {
public:
    static FadeOut* create(float duration);
    void update(float progress) override;

private:
    explicit FadeOut(float duration) : Action(duration) {}
};

class DelayTime : public Action {
public:
    static DelayTime* create(float duration);
    void update(float) override {}

private:
    explicit DelayTime(float duration) : Action(duration) {}
};

// Runs the callback once, as an instant step of a sequence.
class CallFunc : public Action {
public:
    static CallFunc* create(std::function<void()> callback);
    void update(float progress) override;

private:
    explicit CallFunc(std::function<void()> callback) : Action(0), callback_(std::move(callback)) {}
    std::function<void()> callback_;
    bool called_ = false;
};

// Shows the frames of an animation on a Sprite target.
class Animate : public Action {
public:
    static Animate* create(Animation* animation);
    void update(float progress) override;

private:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    int shownFrame_ = -1;
};

// The actions one after another; time left over when one ends goes to the next, so a chain
// of moves takes exactly the sum of its durations.
class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float progress) override;

private:
    Sequence(const std::vector<Action*>& actions, float duration);
    std::vector<RefPtr<Action>> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace eng
