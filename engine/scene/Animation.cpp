/*
 * Builds an animation without null frames and with a negative delay raised to zero, so its
 * duration counts only kept frames.
 */
#include "scene/Animation.h"

#include <algorithm>

namespace eng {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames)
        if (frame) animation->frames_.emplace_back(frame);
    animation->delay_ = std::max(0.0f, delayPerFrame);
    animation->autorelease();
    return animation;
}

}  // namespace eng
