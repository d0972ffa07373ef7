#include "scene/TouchDispatcher.h"

#include <algorithm>

#include "scene/Layer.h"

namespace eng {

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() = default;

TouchDispatcher::Handlers::const_iterator TouchDispatcher::findHandler(const Layer* layer) const {
    return std::find_if(handlers_.begin(), handlers_.end(),
                        [layer](const std::shared_ptr<Handler>& h) { return h->layer == layer; });
}

void TouchDispatcher::addTargetedDelegate(Layer* handler, int priority, bool swallowsTouches) {
    if (!handler) return;
    // Registering again changes priority and swallowing but keeps the touches already claimed.
    std::set<int> claimed;
    if (auto found = findHandler(handler); found != handlers_.end()) claimed = (*found)->claimed;
    removeDelegate(handler);
    auto place = std::upper_bound(handlers_.begin(), handlers_.end(), priority,
                                  [](int p, const std::shared_ptr<Handler>& h) { return p < h->priority; });
    handlers_.insert(place, std::make_shared<Handler>(Handler{handler, priority, swallowsTouches, claimed}));
}

void TouchDispatcher::removeDelegate(Layer* handler) {
    auto found = findHandler(handler);
    if (found == handlers_.end()) return;
    (*found)->removed = true;
    handlers_.erase(found);
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& handler : handlers_) handler->removed = true;
    handlers_.clear();
}

void TouchDispatcher::handleTouch(TouchPhase phase, int id, const Vec2& viewPoint, float designHeight) {
    auto found = touches_.find(id);
    if (phase == TouchPhase::Began) {
        if (found != touches_.end()) return;
        found = touches_.emplace(id, std::make_unique<Touch>(id, viewPoint, designHeight)).first;
    } else {
        if (found == touches_.end()) return;
        found->second->moveTo(viewPoint);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Out of the table before the handlers hear of it, so a scene switch from inside
        // ccTouchEnded (which cancels every touch) does not cancel this one again.
        std::unique_ptr<Touch> ending = std::move(found->second);
        touches_.erase(found);
        if (dispatchEvents_) dispatch(phase, *ending);
        return;
    }
    if (dispatchEvents_) dispatch(phase, *found->second);
}

void TouchDispatcher::dispatch(TouchPhase phase, Touch& touch) {
    // A snapshot: handlers may come and go inside the callbacks. Each layer is held while called.
    Handlers handlers = handlers_;
    const int id = touch.getId();
    for (const auto& handler : handlers) {
        if (handler->removed) continue;
        Layer* layer = handler->layer;
        layer->retain();
        bool claimed = false;
        if (phase == TouchPhase::Began) {
            if (layer->ccTouchBegan(&touch)) {
                claimed = true;
                if (!handler->removed) handler->claimed.insert(id);
            }
        } else if (handler->claimed.count(id)) {
            claimed = true;
            if (phase == TouchPhase::Moved) {
                layer->ccTouchMoved(&touch);
            } else {
                handler->claimed.erase(id);
                if (phase == TouchPhase::Ended)
                    layer->ccTouchEnded(&touch);
                else
                    layer->ccTouchCancelled(&touch);
            }
        }
        bool swallows = handler->swallows;
        layer->release();
        if (claimed && swallows) break;
    }
}

void TouchDispatcher::cancelAllTouches() {
    // Out of the table first, so a touch that begins while the handlers hear of these is a new one.
    // The cancels go out even while events are held back (a fade): dispatch does not ask.
    std::map<int, std::unique_ptr<Touch>> touches;
    touches.swap(touches_);
    for (auto& [id, touch] : touches) dispatch(TouchPhase::Cancelled, *touch);
}

}  // namespace eng
