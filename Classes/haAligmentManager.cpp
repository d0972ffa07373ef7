/*
 * Turns fractions of the design size into a point.
 */
#include "haAligmentManager.h"

eng::Vec2 haAligmentManager::At(float widthFraction, float heightFraction) const {
    return {size.width * widthFraction, size.height * heightFraction};
}
