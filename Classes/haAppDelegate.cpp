#include "haAppDelegate.h"

#include "haAIController.h"
#include "haAligmentManager.h"
#include "haBattleSave.h"
#include "haPlayerProfile.h"
#include "haScreenManager.h"
#include "haSoundManager.h"
#include "scene/Director.h"

haAppDelegate::~haAppDelegate() {
    // A battle's search may still be thinking on its thread; it reads the content, which goes
    // soon after the screens do.
    if (haAIController::Exists()) haAIController::Instance()->CancelSearch();
    haScreenManager::Discard();
}

bool haAppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::shared();
    haAligmentManager::Instance()->FitToFrame();
    director.setFrameResizedHook([] {
        if (haScreenManager::Exists()) haScreenManager::Instance()->FitToFrame();
    });
    director.setContentScaleFactor(1);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    // Before the main menu asks whether there is a battle to continue.
    haBattleSave::Instance()->SetAsideInterruptedResume();
    director.runWithScene(haScreenManager::Instance()->GetCurrentScene());
    return true;
}

void haAppDelegate::applicationDidEnterBackground() {
    eng::Director::shared().stopAnimation();
    haPlayerProfile::Instance()->Save();
    // A phone's system may end the game in the background without a word.
    haBattleSave::Instance()->SaveAgain();
    haSoundManager::Instance()->PauseMusic();
}

void haAppDelegate::applicationWillEnterForeground() {
    eng::Director::shared().startAnimation();
    haSoundManager::Instance()->ResumeMusicIfOn();
}
