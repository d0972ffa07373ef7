#pragma once
#include <vector>

#include "scene/Ref.h"
#include "scene/RefPtr.h"
#include "scene/SpriteFrame.h"

namespace eng {

// A list of frames shown one after another, `delay` seconds each.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
};

}  // namespace eng
