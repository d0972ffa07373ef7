#pragma once
#include "scene/Node.h"
#include "scene/Ref.h"

namespace eng {

// Something that changes a node over a duration of the director's time. step(dt) adds dt to
// the elapsed time and calls update with the progress 0..1; an action of duration 0 completes
// on its first step. An action runs on one node at a time.
class Action : public Ref {
public:
    // Called when the action starts on a node; subclasses read their start values here.
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    // progress: 0 at the start, 1 at the end.
    virtual void update(float progress) = 0;
    // A microsecond of slack, so that steps summing to the duration in floats count as complete.
    bool isDone() const { return elapsed_ + 1e-6f >= duration_; }

    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    explicit Action(float duration);

    // Observer: the action manager keeps the node alive while stepping it.
    Node* target_ = nullptr;

private:
    float duration_;
    float elapsed_ = 0;
    int tag_ = kInvalidTag;
};

}  // namespace eng
