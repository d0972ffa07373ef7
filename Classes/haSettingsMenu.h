#pragma once
#include <functional>

#include "haLocalizationListener.h"
#include "haPlayerProfile.h"
#include "haSettingsListener.h"
#include "scene/Menu.h"

namespace eng {
class Label;
class MenuItem;
}  // namespace eng

// The toggles of the settings screen: sound on/off, music on/off, the three languages and the
// three animation speeds (under their caption, as the caption is long).
// The button of each active choice shows its pressed picture. Placed at the origin, so its
// items sit at screen positions.
class haSettingsMenu : public eng::Menu, public haSettingsListener, public haLocalizationListener {
public:
    // The square toggles' studs stand at the middles of their sides: a caption keeps to the
    // room between them.
    static constexpr float kToggleCaptionFraction = 0.62f;
    // The same for the wider toggles of the animation speeds, whose studs sit nearer the edges.
    static constexpr float kWideToggleCaptionFraction = 0.7f;

    static haSettingsMenu* create();
    bool init();
    // Lets go of the registrations that still point here.
    ~haSettingsMenu() override;

    void soundOnCallback();
    void soundOffCallback();
    void musicOnCallback();
    void musicOffCallback();
    void ruLanguageCallback();
    void enLanguageCallback();
    void byLanguageCallback();
    void SetAnimationSpeed(haPlayerProfile::AnimationSpeed speed);

    void OnSoundChanged(bool on) override;
    // Also pauses the track, or resumes it while music is on.
    void OnMusicChanged(bool on) override;
    void OnLanguageChanged(haLocalizationManager::Language language) override;
    void ShowAnimationSpeed(haPlayerProfile::AnimationSpeed speed);

    // The language cannot change in a battle (that rebuilds every screen): its row is hidden there.
    void onEnter() override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    eng::MenuItem* soundOnItem = nullptr;
    eng::MenuItem* soundOffItem = nullptr;
    eng::MenuItem* musicOnItem = nullptr;
    eng::MenuItem* musicOffItem = nullptr;
    eng::MenuItem* ruItem = nullptr;
    eng::MenuItem* enItem = nullptr;
    eng::MenuItem* byItem = nullptr;
    eng::Label* languageCaption = nullptr;
    // Normal, fast, instant.
    eng::MenuItem* speedItems[3] = {};
    eng::Label* speedCaption = nullptr;

private:
    eng::MenuItem* AddToggle(int captionId, float widthFraction, float heightFraction, void (haSettingsMenu::*callback)());
    eng::MenuItem* AddToggle(int captionId, float widthFraction, float heightFraction, std::function<void()> action,
                             const char* picture, const char* pressedPicture, const char* font, float fontSize);
    eng::Label* AddRowCaption(int captionId, float heightFraction);
    // The engine menu unselects the pressed button as the finger lifts: the active choices are
    // shown again before and after its handling.
    void ShowActiveChoices();
};
