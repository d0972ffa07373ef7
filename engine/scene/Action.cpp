/*
 * Keeps an action's elapsed time and turns each step into a progress for update. Testing isDone
 * before dividing gives a zero duration progress 1.
 */
#include "scene/Action.h"

#include <algorithm>

namespace eng {

Action::Action(float duration) : duration_(std::max(0.0f, duration)) {}

void Action::startWithTarget(Node* target) {
    target_ = target;
    elapsed_ = 0;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float dt) {
    elapsed_ += dt;
    update(isDone() ? 1.0f : elapsed_ / duration_);
}

}  // namespace eng
