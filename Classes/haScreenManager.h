#pragma once
#include <optional>

#include "haSingleton.h"
#include "scene/RefPtr.h"
#include "scene/Scene.h"

namespace eng {
class Layer;
}

// Owns one scene per screen and switches between them with a fade; switches the music
// between menu and battle, shows or hides the banner, and knows whether a battle is on.
// Every navigation of the game is SetScene.
class haScreenManager : public haSingleton<haScreenManager> {
public:
    enum class Scenes : int {
        MainMenuScene = 0,
        GameSettingsScene = 1,
        HumansScene = 2,
        AfoulScene = 3,
        MapScene = 4,
        RankingScene = 5,
        GameScene = 6,
        PauseScene = 7,
        RulesScene = 8,
        SettingsScene = 9,
        CampaignScene = 10,
        ResultsScene = 11,
        AuthorsScene = 12,
        MissionScene = 13,
        EndScene = 14,
        OnlineScene = 15,
        OnlineJoinScene = 16,
        OnlineWaitScene = 17,
    };
    static constexpr int kSceneCount = 18;
    // A scene is filled when it holds a child with this tag: its screen's layer.
    static constexpr int kLayerTag = 7;

    // Sets the quick-game defaults and starts the menu music.
    haScreenManager();
    // Ends the audio engine and destroys the profile, which saves it.
    ~haScreenManager() override;
    haScreenManager(const haScreenManager&) = delete;
    haScreenManager& operator=(const haScreenManager&) = delete;

    // Builds the screen of the id into its scene (nothing, with a log line, for an id whose
    // screen does not exist).
    void CreateScene(Scenes id);
    // Switches at once; or, while the browser still fetches the pictures of the screens past
    // the first ones, posts kWaitingForPictures and switches when they are in.
    void SetScene(Scenes id);
    // The pack the browser build fetches after the first frame with the pictures and sounds
    // of every screen but the main menu, the settings and the credits (platform/web/pack-assets).
    static constexpr const char* kScreensPack = "screens";
    static constexpr const char* kWaitingForPictures = "screens_waiting_for_pictures";
    // The screen asked for while its pictures were on their way, if any.
    std::optional<Scenes> waitingFor;
    // Empties the scene so the next SetScene builds it anew from the current settings.
    void RenewScene(Scenes id);
    // Empties every scene and rebuilds the current one at once (the language changed).
    void RenewScenes();
    // The screen's shape changed (a window resized, a phone turned): outside a battle the
    // metrics follow it and every screen is rebuilt; a battle keeps its layout until it ends.
    void FitToFrame();
    // The current scene, filled first if it is empty.
    eng::Scene* GetCurrentScene();

    // Where the rules and settings screens go back to: the pause screen during a battle,
    // the main menu otherwise.
    Scenes GetReturnScene() const;

    eng::Scene* GetScene(Scenes id) const;
    // The screen's layer, or null while the scene is empty.
    eng::Layer* GetLayer(Scenes id) const;
    bool IsFilled(Scenes id) const;

    Scenes current = Scenes::MainMenuScene;
    Scenes previous = Scenes::MainMenuScene;
    bool inBattle = false;

private:
    void SwitchMusic();
    void ApplyBannerRule();

    eng::RefPtr<eng::Scene> scenes[kSceneCount];
};
