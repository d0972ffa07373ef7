#pragma once
#include "haLocalizationManager.h"

// Told after every language choice, changed or not.
class haLocalizationListener {
public:
    virtual void OnLanguageChanged(haLocalizationManager::Language language) = 0;
};
