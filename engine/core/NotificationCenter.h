#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Named notifications posted on the game thread ("event_come_to_foreground").
// Observers are keyed by an owner pointer so a node can drop all of its own at once.
class NotificationCenter {
public:
    using Handler = std::function<void()>;
    static NotificationCenter& shared();

    void addObserver(const void* owner, const std::string& name, Handler handler);
    void removeAllObservers(const void* owner);
    // Calls every observer of the name in the order they were added; one may remove itself meanwhile.
    void post(const std::string& name);

private:
    struct Observer {
        const void* owner;
        std::string name;
        Handler handler;
    };
    std::vector<Observer> observers_;
};

}  // namespace eng
