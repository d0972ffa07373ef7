/*
 * Tracks a touch's current and previous point; both start equal, so a new touch shows no movement.
 */
#include "scene/Touch.h"

namespace eng {

Touch::Touch(int id, const Vec2& viewPoint, float designHeight)
    : id_(id), viewPoint_(viewPoint), previousViewPoint_(viewPoint), designHeight_(designHeight) {}

void Touch::moveTo(const Vec2& viewPoint) {
    previousViewPoint_ = viewPoint_;
    viewPoint_ = viewPoint;
}

}  // namespace eng
