/*
 * Takes the layout size from the director's fixed-width fit and turns fractions of it into points
 * and distances.
 */
#include "haAligmentManager.h"

#include "scene/Director.h"

haAligmentManager::haAligmentManager() { FitToFrame(); }

bool haAligmentManager::FitToFrame() {
    eng::Director& director = eng::Director::shared();
    director.setDesignResolutionSize({kWidth, kShortestHeight}, eng::ResolutionPolicy::FixedWidth, kTallestHeight);
    const eng::Size fitted = director.getWinSize();
    // Compared before size is overwritten, or no change would ever be reported.
    const bool changed = !(fitted == size);
    size = fitted;
    return changed;
}

eng::Vec2 haAligmentManager::At(float widthFraction, float heightFraction) const {
    return {size.width * widthFraction, size.height * heightFraction};
}

eng::Vec2 haAligmentManager::Offset(float widthFraction, float heightFraction) const {
    // Height fraction 0.5 gives 480 on every screen, while At follows the fitted height.
    return {size.width * widthFraction, kShortestHeight * heightFraction};
}
