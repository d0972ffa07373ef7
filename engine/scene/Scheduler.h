#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

// Per-node timers driven by the director's step. A timer of a node that is not running or
// is paused neither fires nor counts time. update(dt) gets the time since its previous call.
class Scheduler {
public:
    void scheduleUpdate(Node* target, float interval);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;
    void scheduleOnce(Node* target, std::function<void()> callback, float delay, const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllCallbacks(Node* target);
    // Removes every timer of the target (used when a node is cleaned up or destroyed).
    void unscheduleAll(Node* target);
    void unscheduleAll();

    // Timers added during a tick start counting with the next one.
    void tick(float dt);

private:
    struct Timer {
        Node* target = nullptr;
        bool isUpdate = false;
        float interval = 0;
        float elapsed = 0;
        std::function<void()> callback;
        std::string key;
        bool removed = false;
    };
    Timer* findUpdate(const Node* target);
    void add(Timer timer);
    // Flags, never erases: tick may be walking timers_ when a callback unschedules.
    template <typename Match>
    void markRemoved(Match matches);
    std::vector<Timer> timers_;
    std::vector<Timer> added_;
    bool ticking_ = false;
};

}  // namespace eng
