#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "scene/Geometry.h"
#include "scene/Touch.h"

namespace eng {

class Layer;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Targeted touch dispatch (see Layer). Equal priorities keep the order of registration.
// Handlers may register or unregister themselves (or others) from inside a callback;
// a handler removed meanwhile is not called again for the event being dispatched.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    void addTargetedDelegate(Layer* handler, int priority, bool swallowsTouches);
    void removeDelegate(Layer* handler);
    void removeAllDelegates();

    // A touch event in view coordinates. A Moved/Ended/Cancelled for an unknown id, or a
    // Began for an id already down, is ignored.
    void handleTouch(TouchPhase phase, int id, const Vec2& viewPoint, float designHeight);
    // Sends ccTouchCancelled for every claimed touch and forgets all touches (scene switch).
    void cancelAllTouches();
    // Switched off during a scene transition.
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }

private:
    struct Handler {
        Layer* layer;
        int priority;
        bool swallows;
        std::set<int> claimed;
        bool removed = false;
    };
    // Shared with the snapshot a dispatch walks, so a handler removed meanwhile stays readable.
    using Handlers = std::vector<std::shared_ptr<Handler>>;
    Handlers::const_iterator findHandler(const Layer* layer) const;
    void dispatch(TouchPhase phase, Touch& touch);
    Handlers handlers_;
    std::map<int, std::unique_ptr<Touch>> touches_;
    bool dispatchEvents_ = true;
};

}  // namespace eng
