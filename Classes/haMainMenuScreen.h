#pragma once
#include <memory>
#include <vector>

#include "haBanner.h"
#include "scene/Layer.h"

namespace eng {
class MenuItem;
class Sprite;
}

// The first screen: the five ways into the game over a background that cross-fades between
// the humans and the afoul picture every ten seconds. Owns the advertising banner.
class haMainMenuScreen : public eng::Layer {
public:
    static constexpr float kSwapInterval = 10.0f;
    static constexpr float kFadeSeconds = 1.0f;

    static haMainMenuScreen* create();
    bool init();
    void onEnter() override;
    void update(float dt) override;
    // Closes the application.
    void keyBackClicked() override;

    // Takes up the interrupted battle kept in its save.
    void continueCallback();
    void campaignCallback();
    void boutCallback();
    void onlineCallback();
    void settingsCallback();
    void rulesCallback();

    // The banner operations the screen manager uses on every change of screen.
    void HideAdView();
    void UnhideAdView();
    void UseLocation();
    void LoadAd();
    const haBanner& GetAdView() const { return *adView; }

    // Shown, above the other buttons, only while a battle can be resumed.
    eng::MenuItem* continueButton = nullptr;
    eng::Sprite* humansBackground = nullptr;
    eng::Sprite* afoulBackground = nullptr;
    float interval = kSwapInterval;
    float elapsed = 0;
    bool showingHumans = false;

private:
    // Shows Continue when a battle can be resumed and moves the other buttons to make room.
    void LayOutButtons();
    void ShowInFront(eng::Sprite* front, eng::Sprite* back);

    std::unique_ptr<haBanner> adView;
    std::vector<eng::MenuItem*> buttons;
};
