#pragma once
#include "haSettingsManager.h"

// Controllers and mode of the match settings.
class haGameSettingsListener {
public:
    virtual void OnHumansChanged(haSettingsManager::Player player) = 0;
    virtual void OnAfoulChanged(haSettingsManager::Player player) = 0;
    virtual void OnGameModeChanged(haSettingsManager::Mode mode) = 0;
};
