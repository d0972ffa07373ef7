#include "DesktopApplication.h"

#include "haBattleSave.h"
#include "haMainMenuScreen.h"
#include "haRandom.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Director.h"
#include "scene/MenuItem.h"

bool DesktopApplication::applicationDidFinishLaunching() {
    if (!haAppDelegate::applicationDidFinishLaunching()) return false;
    haScreenManager* screens = haScreenManager::Instance();
    bool resumed = false;
    if (options.resume) {
        auto* menu = dynamic_cast<haMainMenuScreen*>(screens->GetLayer(haScreenManager::Scenes::MainMenuScene));
        if (menu && menu->continueButton->isVisible()) {
            menu->continueCallback();
            resumed = true;
        }
    }
    if (!options.autoplay) return true;
    haBattleSave::Instance()->SetFinishedHook([] { eng::Director::shared().end(); });
    if (resumed) return true;
    // The quick game and the battle's seed come from --seed; the battle then draws from its own
    // turns' streams, so one seed gives one battle, resumed or not.
    haRandom::SetSource(haRandom::Seeded(static_cast<uint64_t>(options.seed)));
    StartAutoplay();
    haRandom::Reset();
    return true;
}

void DesktopApplication::StartAutoplay() {
    haSettingsManager& settings = *haSettingsManager::Instance();
    settings.SetMission(-1);
    const haSettingsManager::Mode modes[] = {haSettingsManager::Mode::KillAll, haSettingsManager::Mode::KillKing,
                                             haSettingsManager::Mode::CaptureFlag};
    settings.SetGameMode(modes[GetRandom() % 3]);
    using Level = DesktopOptions::Level;
    using Player = haSettingsManager::Player;
    const Player level = options.level == Level::Easy   ? Player::Easy
                         : options.level == Level::Hard ? Player::Hard
                                                        : Player::Medium;
    settings.SetHumans(level);
    settings.SetAfoul(level);
    settings.GenerateFastGame();
    // Settled now, while --seed draws: the page builds the battle only once its pictures are in.
    settings.nextBattleSeed = haRandom::NewBattleSeed();
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(haScreenManager::Scenes::GameScene);
    screens->SetScene(haScreenManager::Scenes::GameScene);
}
