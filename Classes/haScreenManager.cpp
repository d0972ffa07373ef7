/*
 * Keeps one scene per id for its whole life and fills it with a screen's layer when that scene is
 * needed. SetScene carries out a switch: it may put the request off until the pictures pack
 * arrives, otherwise it records current and previous, builds a missing layer, hands the scene to
 * the director and then settles music, banner and battle flag. A filled scene is reused as it is,
 * so a screen keeps its state between visits until RenewScene or RenewScenes empties it.
 */
#include "haScreenManager.h"

#include <iterator>

#include "core/Assets.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "haAfoulScreen.h"
#include "haAligmentManager.h"
#include "haAuthorsScreen.h"
#include "haCampaignScreen.h"
#include "haEndScreen.h"
#include "haGameScreen.h"
#include "haGameSettingsScreen.h"
#include "haHumansScreen.h"
#include "haLocalizationManager.h"
#include "haMainMenuScreen.h"
#include "haMissionScreen.h"
#include "haMapScreen.h"
#include "haOnlineJoinScreen.h"
#include "haOnlineScreen.h"
#include "haOnlineWaitScreen.h"
#include "haPauseScreen.h"
#include "haPlayerProfile.h"
#include "haRankingScreen.h"
#include "haResultsScreen.h"
#include "haRulesScreen.h"
#include "haSettingsManager.h"
#include "haSettingsScreen.h"
#include "haSoundManager.h"
#include "scene/AudioEngine.h"
#include "scene/Director.h"
#include "scene/Layer.h"

namespace {

using Scenes = haScreenManager::Scenes;
using LayerFactory = eng::Layer* (*)();

// Each screen's create returns its own type, and such function pointers do not convert to
// LayerFactory; this wrapper gives them one common signature.
template <typename Screen>
eng::Layer* Make() {
    return Screen::create();
}

// Lookup goes by position in the table, so the id serves only the compile-time check of the order.
struct Screen {
    Scenes id;
    LayerFactory create;
};

// The screens of the game, one line each, in the order of the scene ids.
constexpr Screen kScreens[] = {
    {Scenes::MainMenuScene, &Make<haMainMenuScreen>},
    {Scenes::GameSettingsScene, &Make<haGameSettingsScreen>},
    {Scenes::HumansScene, &Make<haHumansScreen>},
    {Scenes::AfoulScene, &Make<haAfoulScreen>},
    {Scenes::MapScene, &Make<haMapScreen>},
    {Scenes::RankingScene, &Make<haRankingScreen>},
    {Scenes::GameScene, &Make<haGameScreen>},
    {Scenes::PauseScene, &Make<haPauseScreen>},
    {Scenes::RulesScene, &Make<haRulesScreen>},
    {Scenes::SettingsScene, &Make<haSettingsScreen>},
    {Scenes::CampaignScene, &Make<haCampaignScreen>},
    {Scenes::ResultsScene, &Make<haResultsScreen>},
    {Scenes::AuthorsScene, &Make<haAuthorsScreen>},
    {Scenes::MissionScene, &Make<haMissionScreen>},
    {Scenes::EndScene, &Make<haEndScreen>},
    {Scenes::OnlineScene, &Make<haOnlineScreen>},
    {Scenes::OnlineJoinScene, &Make<haOnlineJoinScreen>},
    {Scenes::OnlineWaitScene, &Make<haOnlineWaitScreen>},
};

constexpr bool EveryIdHasItsScreen() {
    // Compared first, so that the loop below cannot run past the end of a table that is too short.
    if (std::size(kScreens) != haScreenManager::kSceneCount) return false;
    for (int i = 0; i < haScreenManager::kSceneCount; ++i)
        if (static_cast<int>(kScreens[i].id) != i) return false;
    return true;
}
static_assert(EveryIdHasItsScreen(), "kScreens needs one line per scene id, in the order of the ids");

bool IsSceneId(Scenes id) {
    int index = static_cast<int>(id);
    return index >= 0 && index < haScreenManager::kSceneCount;
}

// The screens whose pictures come with the game itself; every other waits for the pictures pack.
bool ShownBeforePicturesArrive(Scenes id) {
    return id == Scenes::MainMenuScene || id == Scenes::SettingsScene || id == Scenes::AuthorsScene;
}

// A screen may renew itself or all screens from inside one of its own callbacks: keep what is
// removed alive until the frame ends, so the callback returns into objects that still exist.
void EmptyScene(eng::Scene* scene) {
    for (eng::Node* child : scene->getChildren()) {
        // The extra reference must be taken before the removal, and autorelease gives it back
        // later, so nothing leaks.
        child->retain();
        child->autorelease();
    }
    scene->removeAllChildrenWithCleanup(true);
}

}  // namespace

haScreenManager::haScreenManager() {
    // All scenes exist from here on, still empty, so GetScene returns null only for an id out of
    // range.
    for (eng::RefPtr<eng::Scene>& scene : scenes) scene = eng::Scene::create();

    haSettingsManager* settings = haSettingsManager::Instance();
    // Default setup for a battle: three beings a side, the first of each as king, on the first
    // map. Clearing beforehand keeps earlier choices from mixing in.
    settings->ClearBeings();
    for (int being : {128, 129, 130}) settings->AddAfoulBeing(being);
    for (int being : {100, 101, 102}) settings->AddHumansBeing(being);
    settings->SetAfoulKing(128);
    settings->SetHumansKing(100);
    settings->SetGameMode(haSettingsManager::Mode::KillAll);
    settings->map = 500;

    haSoundManager::Instance()->StartMusic(haSoundManager::kMenuMusic);
    haLocalizationManager::SetRenewScenesHook([] {
        if (haScreenManager::Exists()) haScreenManager::Instance()->RenewScenes();
    });
    eng::NotificationCenter::shared().addObserver(this, eng::Assets::kPackArrived, [this] {
        // Arrivals are ignored when no switch is waiting or when the screens' own pack is still
        // pending.
        if (!waitingFor || eng::Assets::packPending(kScreensPack)) return;
        const Scenes id = *waitingFor;
        SetScene(id);
    });
}

haScreenManager::~haScreenManager() {
    // The observer holds this object's pointer, so it must be gone before the object is.
    eng::NotificationCenter::shared().removeAllObservers(this);
    haLocalizationManager::SetRenewScenesHook(nullptr);
    eng::AudioEngine::shared().end();
    haPlayerProfile::Discard();
}

void haScreenManager::CreateScene(Scenes id) {
    if (!IsSceneId(id)) return;
    eng::Layer* layer = kScreens[static_cast<int>(id)].create();
    // A failed build leaves the scene empty, so IsFilled stays false and the next request tries
    // again.
    if (!layer) {
        eng::Log::error("screens: the screen of scene %d could not be built", static_cast<int>(id));
        return;
    }
    // Nothing here checks for an existing layer: callers make sure the scene is empty. The tag is
    // how GetLayer finds the layer later.
    GetScene(id)->addChild(layer, 0, kLayerTag);
}

void haScreenManager::SetScene(Scenes id) {
    if (!IsSceneId(id)) {
        eng::Log::error("screens: no scene %d to switch to", static_cast<int>(id));
        return;
    }
    if (!ShownBeforePicturesArrive(id) && eng::Assets::packPending(kScreensPack)) {
        // Only the latest request is remembered, and current stays unchanged while it waits.
        waitingFor = id;
        eng::NotificationCenter::shared().post(kWaitingForPictures);
        return;
    }
    // A switch that goes through cancels a waiting one: a player who has moved on to the settings
    // is not pulled away when the pack arrives.
    waitingFor.reset();
    // Switching to the same id makes previous equal to current, which SwitchMusic relies on for a
    // renewed battle.
    previous = current;
    current = id;
    if (!IsFilled(id)) CreateScene(id);

    eng::Director& director = eng::Director::shared();
    if (director.getRunningScene())
        director.replaceScene(GetScene(id));
    else
        director.runWithScene(GetScene(id));

    SwitchMusic();
    ApplyBannerRule();
    // Stays set through pause, rules and other screens until the main menu is shown, which is what
    // GetReturnScene goes by.
    if (id == Scenes::GameScene) inBattle = true;
    if (id == Scenes::MainMenuScene) {
        inBattle = false;
        // Must follow the clearing of inBattle, since FitToFrame does nothing during a battle.
        FitToFrame();
    }
}

void haScreenManager::FitToFrame() {
    // The battle test comes first, so the layout's measures are not even recomputed mid-battle;
    // screens are rebuilt only when the measures report a change.
    if (!inBattle && haAligmentManager::Instance()->FitToFrame()) RenewScenes();
}

void haScreenManager::RenewScene(Scenes id) {
    // Only empties the scene, even the current one; the next SetScene or GetCurrentScene builds it
    // again.
    if (IsSceneId(id)) EmptyScene(GetScene(id));
}

void haScreenManager::RenewScenes() {
    for (const eng::RefPtr<eng::Scene>& scene : scenes) EmptyScene(scene.get());
    // The current screen is on display and is rebuilt at once; the others wait until they are next
    // visited.
    CreateScene(current);
}

eng::Scene* haScreenManager::GetCurrentScene() {
    if (!IsFilled(current)) CreateScene(current);
    return GetScene(current);
}

haScreenManager::Scenes haScreenManager::GetReturnScene() const {
    return inBattle ? Scenes::PauseScene : Scenes::MainMenuScene;
}

eng::Scene* haScreenManager::GetScene(Scenes id) const {
    return IsSceneId(id) ? scenes[static_cast<int>(id)].get() : nullptr;
}

eng::Layer* haScreenManager::GetLayer(Scenes id) const {
    eng::Scene* scene = GetScene(id);
    // Also null when the scene is empty, which is how IsFilled tells that a screen has yet to be
    // built.
    return scene ? dynamic_cast<eng::Layer*>(scene->getChildByTag(kLayerTag)) : nullptr;
}

bool haScreenManager::IsFilled(Scenes id) const { return GetLayer(id) != nullptr; }

// Acts only on entering or leaving the battle scene: battle to pause starts the menu track, while
// menu to rules leaves the music as it is.
void haScreenManager::SwitchMusic() {
    // Battle to battle (a renewed battle) keeps the battle track.
    if (current == Scenes::GameScene)
        haSoundManager::Instance()->StartMusic(haSoundManager::kBattleMusic);
    else if (previous == Scenes::GameScene)
        haSoundManager::Instance()->StartMusic(haSoundManager::kMenuMusic);
}

void haScreenManager::ApplyBannerRule() {
    auto* menu = dynamic_cast<haMainMenuScreen*>(GetLayer(Scenes::MainMenuScene));
    // The banner belongs to the main menu's screen, so until that is built there is nothing to
    // hide or show.
    if (!menu) return;
    if (current == Scenes::RankingScene || current == Scenes::GameScene) {
        menu->HideAdView();
        return;
    }
    menu->UseLocation();
    menu->LoadAd();
    menu->UnhideAdView();
}
