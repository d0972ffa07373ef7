/*
 * Keeps timers for repeated updates and one-shot callbacks and walks them on each tick. While a
 * tick runs, new timers wait in added_ and unwanted ones are merely flagged, so the walk is not
 * disturbed; the end of the tick erases the flagged timers and takes in the waiting ones. Targets
 * are plain pointers, so a node has to be unscheduled before it is destroyed.
 */
#include "scene/Scheduler.h"

#include <algorithm>

#include "scene/Node.h"
#include "scene/RefPtr.h"

namespace eng {

Scheduler::Timer* Scheduler::findUpdate(const Node* target) {
    for (auto* list : {&timers_, &added_})
        for (Timer& timer : *list)
            if (!timer.removed && timer.isUpdate && timer.target == target) return &timer;
    return nullptr;
}

void Scheduler::add(Timer timer) { (ticking_ ? added_ : timers_).push_back(std::move(timer)); }

template <typename Match>
void Scheduler::markRemoved(Match matches) {
    for (auto* list : {&timers_, &added_})
        for (Timer& timer : *list)
            if (matches(timer)) timer.removed = true;
}

void Scheduler::scheduleUpdate(Node* target, float interval) {
    if (!target) return;
    interval = std::max(0.0f, interval);
    // Scheduling again changes just the interval and keeps the time counted: going from 1.0 to 0.5
    // with 0.6 elapsed fires on the next tick.
    if (Timer* existing = findUpdate(target)) {
        existing->interval = interval;
        return;
    }
    Timer timer;
    timer.target = target;
    timer.isUpdate = true;
    timer.interval = interval;
    add(std::move(timer));
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (Timer* existing = findUpdate(target)) existing->removed = true;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return const_cast<Scheduler*>(this)->findUpdate(target) != nullptr;
}

void Scheduler::scheduleOnce(Node* target, std::function<void()> callback, float delay, const std::string& key) {
    if (!target || !callback) return;
    // A non-empty key stands for one pending callback per target, so the newer replaces the older;
    // callbacks with an empty key add up.
    if (!key.empty()) unschedule(target, key);
    Timer timer;
    timer.target = target;
    timer.interval = std::max(0.0f, delay);
    timer.callback = std::move(callback);
    timer.key = key;
    add(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    markRemoved([&](const Timer& timer) { return !timer.isUpdate && timer.target == target && timer.key == key; });
}

void Scheduler::unscheduleAllCallbacks(Node* target) {
    markRemoved([target](const Timer& timer) { return !timer.isUpdate && timer.target == target; });
}

void Scheduler::unscheduleAll(Node* target) {
    markRemoved([target](const Timer& timer) { return timer.target == target; });
}

void Scheduler::unscheduleAll() {
    markRemoved([](const Timer&) { return true; });
    // During a tick the loop still refers into timers_, so the flags must do and the tick erases
    // the entries itself.
    if (!ticking_) {
        timers_.clear();
        added_.clear();
    }
}

void Scheduler::tick(float dt) {
    if (ticking_) return;
    ticking_ = true;
    // New timers go to added_ meanwhile, so references into timers_ stay valid.
    for (Timer& timer : timers_) {
        if (timer.removed) continue;
        Node* target = timer.target;
        if (!target->isRunning() || target->isPaused()) continue;
        timer.elapsed += dt;
        if (timer.elapsed < timer.interval) continue;
        // The call may drop the last other reference to the node; this one keeps it alive until
        // the call returns.
        RefPtr<Node> keep(target);
        if (timer.isUpdate) {
            float elapsed = timer.elapsed;
            // The whole count is handed over and restarts at zero: interval 0.5 with ticks of 0.2
            // calls update on the third tick with about 0.6.
            timer.elapsed = 0;
            target->update(elapsed);
        } else {
            timer.removed = true;
            std::function<void()> callback = std::move(timer.callback);
            callback();
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return t.removed; });
    for (Timer& timer : added_)
        if (!timer.removed) timers_.push_back(std::move(timer));
    added_.clear();
    ticking_ = false;
}

}  // namespace eng
