#pragma once
#include <memory>

#include "haBanner.h"
#include "scene/Layer.h"

namespace eng {
class Sprite;
}

// The first screen: the four ways into the game over a background that cross-fades between
// the humans and the afoul picture every ten seconds. Owns the advertising banner.
class haMainMenuScreen : public eng::Layer {
public:
    static constexpr float kSwapInterval = 10.0f;
    static constexpr float kFadeSeconds = 1.0f;

    static haMainMenuScreen* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    // Closes the application.
    void keyBackClicked() override;

    void campaignCallback();
    void boutCallback();
    void settingsCallback();
    void rulesCallback();

    // The banner operations the screen manager uses on every change of screen.
    void HideAdView();
    void UnhideAdView();
    void UseLocation();
    void LoadAd();
    const haBanner& GetAdView() const { return *adView; }

    eng::Sprite* humansBackground = nullptr;
    eng::Sprite* afoulBackground = nullptr;
    float interval = kSwapInterval;
    float elapsed = 0;
    bool showingHumans = false;

private:
    void ShowInFront(eng::Sprite* front, eng::Sprite* back);

    std::unique_ptr<haBanner> adView;
};
