/*
 * Implements the actions that change a node over time, and the sequence that chains them. The
 * moving and scaling ones read the node's state when they start and compute each new state from
 * that and the progress, so uneven steps do not add up to drift. Sequence overrides step as well,
 * because it has to share out the time among its parts.
 */
#include "scene/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/Sprite.h"

namespace eng {
namespace {

// The creator's reference goes to the autorelease pool, so a caller who keeps the action must hold
// a reference of its own.
template <typename T>
T* handOver(T* action) {
    action->autorelease();
    return action;
}

std::uint8_t opacityAt(float fraction) {
    // The clamp keeps the result within a byte. Half progress gives 127.5, which lround takes to
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255));
}

}  // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return handOver(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float progress) {
    if (target_) target_->setPosition(start_ + delta_ * progress);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return handOver(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_, so the base call comes first. From x 10 to x 30 the delta is 20, and progress
    // 0.5 puts the node at 20.
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float scale) { return handOver(new ScaleTo(duration, scale, scale)); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return handOver(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * progress, startY_ + (endY_ - startY_) * progress);
}

FadeIn* FadeIn::create(float duration) { return handOver(new FadeIn(duration)); }

void FadeIn::update(float progress) {
    if (target_) target_->setOpacity(opacityAt(progress));
}

FadeOut* FadeOut::create(float duration) { return handOver(new FadeOut(duration)); }

void FadeOut::update(float progress) {
    if (target_) target_->setOpacity(opacityAt(1 - progress));
}

DelayTime* DelayTime::create(float duration) { return handOver(new DelayTime(duration)); }

CallFunc* CallFunc::create(std::function<void()> callback) { return handOver(new CallFunc(std::move(callback))); }

void CallFunc::update(float) {
    if (called_ || !callback_) return;
    // Set before the call, so a callback that leads back here does not run a second time.
    called_ = true;
    callback_();
}

Animate::Animate(Animation* animation) : Action(animation ? animation->getDuration() : 0), animation_(animation) {}

Animate* Animate::create(Animation* animation) { return handOver(new Animate(animation)); }

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    int count = static_cast<int>(frames.size());
    // With 4 frames, progress 0.5 shows frame 2; progress 1 would give 4, one past the end, so it
    // is capped at 3.
    int frame = std::min(count - 1, static_cast<int>(progress * static_cast<float>(count)));
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    sprite->setDisplayFrame(frames[static_cast<std::size_t>(frame)].get());
}

namespace {

float totalDuration(const std::vector<Action*>& actions) {
    float total = 0;
    for (Action* action : actions)
        if (action) total += action->getDuration();
    return total;
}

}  // namespace

// Null entries are dropped here and skipped in totalDuration, so the duration matches the parts
// that are kept.
Sequence::Sequence(const std::vector<Action*>& actions, float duration) : Action(duration) {
    for (Action* action : actions)
        if (action) actions_.emplace_back(action);
}

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return handOver(new Sequence(actions, totalDuration(actions)));
}

// No part is started yet. Each starts when its turn comes in step, so a MoveTo measures from where
// the previous part left the node.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the part in progress needs stopping: finished ones were stopped in step, later ones
    // never started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    Action::stop();
}

void Sequence::step(float dt) {
    Action::step(dt);
    // Once the sequence's own time is up, whatever rounding left of its parts completes now.
    float remaining = isDone() ? std::numeric_limits<float>::max() : dt;
    // A callback run by a part may drop the last other reference to this sequence while the loop
    // still uses its members.
    RefPtr<Sequence> self(this);
    while (current_ < actions_.size()) {
        if (!target_) return;  // stopped from inside a step (a callback removed the node)
        Action* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        // Taken before the step, which changes the part's elapsed time.
        float needed = action->getDuration() - action->getElapsed();
        action->step(std::min(remaining, std::max(needed, 0.0f)));
        // The step may have stopped the whole sequence, and stop has then dealt with this part
        // too.
        if (!target_) return;
        if (!action->isDone()) return;
        action->stop();
        remaining -= std::max(needed, 0.0f);
        ++current_;
        currentStarted_ = false;
        // With no time left, a part that has a duration waits for the next step, but an instant
        // one such as CallFunc still runs in this one.
        if (remaining <= 0 && current_ < actions_.size() && actions_[current_]->getDuration() > 0) return;
    }
}

// Action::step calls this, but a progress value cannot tell the parts how much time to use, so
// step drives them directly.
void Sequence::update(float) {}

}  // namespace eng
