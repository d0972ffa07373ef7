/*
 * Puts up one line of text that fades by itself. Show takes down the line held in `current` before
 * storing the new one there. Fading does not detach the label or clear `current`, so the caller
 * keeps that pointer for the next Show or Remove.
 */
#include "haRefusalNotice.h"

#include <algorithm>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haLocalizationManager.h"
#include "haSoundManager.h"
#include "scene/Actions.h"
#include "scene/Label.h"

namespace {
// A warm white that reads on the dark plate and differs from the red and green of numbers.
constexpr eng::Color3B kNoticeColour{255, 236, 200};
constexpr float kNoticeSizeFactor = 0.85f;
}  // namespace

void haRefusalNotice::Show(eng::Node* parent, eng::Label*& current, int stringId, eng::Vec2 at, float left,
                           float right, int zOrder) {
    Remove(current);
    const haAligmentManager& metrics = *haAligmentManager::Instance();
    eng::Label* line = eng::Label::create(haLocalizationManager::Instance()->GetString(stringId),
                                          haButtons::kTextFont, kNoticeSizeFactor * metrics.textFontSize * metrics.scale);
    line->setColor(kNoticeColour);
    haButtons::ShrinkToFit(line, right - left);
    // Measured after ShrinkToFit, because the scale it leaves counts towards the width.
    const float half = line->getContentSize().width * line->getScaleX() / 2;
    // With limits -100 and 100 and a half width of 30, the centre stays within -70..70. The max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    at.x = std::clamp(at.x, left + half, std::max(left + half, right - half));
    line->setPosition(at);
    haButtons::AddBacking(line, -0.1f, 1.1f);
    parent->addChild(line, zOrder);
    line->runAction(
        eng::Sequence::create({eng::DelayTime::create(kShownSeconds), eng::FadeOut::create(kFadeSeconds)}));
    current = line;
    haSoundManager::Instance()->PlayRefusal();
}

void haRefusalNotice::Remove(eng::Label*& current) {
    if (!current) return;
    current->removeFromParent();
    current = nullptr;
}
