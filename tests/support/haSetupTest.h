#pragma once
// The quick game setup screens under test: a started game entered straight onto one of the
// setup screens, where a node stands on the screen, and how many clicks were heard.
#include <string>

#include "haScreenTest.h"
#include "scene/Node.h"

class haSetupTest : public haScreenTest {
protected:
    using Scenes = haScreenManager::Scenes;

    // Starts the game and shows the screen built afresh from the current settings.
    void Enter(Scenes scene) {
        if (!haScreenManager::Exists() || !application) Launch();
        haScreenManager::Instance()->RenewScene(scene);
        haScreenManager::Instance()->SetScene(scene);
        Settle();
    }

    static Scenes Current() { return haScreenManager::Instance()->current; }

    // Back as a player does it, by the back key or a tap on the back button, with the click
    // record emptied first so a test can count the one click.
    static void GoBack(bool byKey) {
        eng::AudioEngine::shared().clearRecord();
        if (byKey)
            Back();
        else
            TapButton(haButtons::kBackCaption);
    }

    // The centre of a node (its position) in design coordinates of the screen.
    static eng::Vec2 OnScreen(const eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    static int Clicks() { return TimesPlayed(haSoundManager::SoundPath(haSoundManager::kClickSound)); }

    static void Press(const eng::Vec2& point, int touchId = 0) {
        eng::Director::shared().sendTouch(eng::TouchPhase::Began, touchId, point);
        Step();
    }
    static void MoveTouch(const eng::Vec2& point, int touchId = 0) {
        eng::Director::shared().sendTouch(eng::TouchPhase::Moved, touchId, point);
        Step();
    }
    static void Release(const eng::Vec2& point, int touchId = 0) {
        eng::Director::shared().sendTouch(eng::TouchPhase::Ended, touchId, point);
        Step();
    }
    // Lets the 0.2 s moves and the 0.1 s scalings finish.
    static void Rest() { StepSeconds(0.5f); }
};
