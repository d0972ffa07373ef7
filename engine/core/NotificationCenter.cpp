#include "NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
    observers_.push_back({owner, name, std::move(handler)});
}

void NotificationCenter::removeAllObservers(const void* owner) {
    std::erase_if(observers_, [&](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::post(const std::string& name) {
    // Copy first: a handler may add or remove observers while we walk the list.
    std::vector<Observer> snapshot = observers_;
    for (const Observer& o : snapshot)
        if (o.name == name && o.handler) o.handler();
}

}  // namespace eng
