#pragma once
#include "scene/Geometry.h"

namespace eng {

// One finger (or the mouse). View coordinates are design units with the origin at the top
// left and y going down; getLocation gives the same point in design coordinates (y up).
class Touch {
public:
    Touch(int id, const Vec2& viewPoint, float designHeight);

    int getId() const { return id_; }
    const Vec2& getLocationInView() const { return viewPoint_; }
    const Vec2& getPreviousLocationInView() const { return previousViewPoint_; }
    Vec2 getLocation() const { return toDesign(viewPoint_); }
    Vec2 getPreviousLocation() const { return toDesign(previousViewPoint_); }

    void moveTo(const Vec2& viewPoint);

private:
    Vec2 toDesign(const Vec2& viewPoint) const { return {viewPoint.x, designHeight_ - viewPoint.y}; }

    int id_;
    Vec2 viewPoint_;
    Vec2 previousViewPoint_;
    float designHeight_;
};

}  // namespace eng
