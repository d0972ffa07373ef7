/*
 * Loads the game's texts from an XML file into a map keyed by number and hands them out in the
 * current language. The constructor settles the language first, then parses with this object as
 * the parser's delegate, so startElement fills the map while Init runs. Both text lookups go
 * through TextOf and so share its handling of ids that were not loaded.
 */
#include "haLocalizationManager.h"

#include <cstdlib>
#include <cstring>

#include "core/Assets.h"
#include "core/Log.h"
#include "haLocalizationListener.h"
#include "haPlayerProfile.h"

haLocalizationManager::haLocalizationManager() {
    int stored = haPlayerProfile::Instance()->language;
    if (stored >= static_cast<int>(Language::Ru) && stored <= static_cast<int>(Language::By)) {
        currentLanguage = static_cast<Language>(stored);
    } else {
        eng::Log::error("stored language %d is none of 0..2; English is used", stored);
    }
    Init();
}

bool haLocalizationManager::Init() {
    eng::SaxParser parser;
    parser.setDelegate(this);
    return parser.parse(eng::Assets::fullPath("settings/strings.xml"));
}

const std::string& haLocalizationManager::TextOf(int id) {
    // Inserting an entry does not move the others in a std::map, so references handed out earlier
    // stay good.
    String& entry = strings[id];
    switch (currentLanguage) {
        case Language::Ru: return entry.ru;
        case Language::By: return entry.by;
        case Language::En: break;
    }
    return entry.en;
}

const char* haLocalizationManager::GetString(int id) { return TextOf(id).c_str(); }

// Twenty bytes of Russian text count as 12; the cast drops a fraction.
int haLocalizationManager::GetStringLenth(int id) {
    const std::string& text = TextOf(id);
    if (currentLanguage == Language::En) return static_cast<int>(text.size());
    // Cyrillic letters take two bytes each; 0.6 of the bytes is close to the letters shown.
    return static_cast<int>(static_cast<float>(text.size()) * 0.6f);
}

void haLocalizationManager::SetCurrentLanguage(Language language) {
    if (language != currentLanguage) {
        currentLanguage = language;
        // Runs after the new language is stored, so the screens it rebuilds read the new texts.
        // Until a hook is installed this step is skipped.
        if (RenewScenesHook()) RenewScenesHook()();
    }
    if (listener) listener->OnLanguageChanged(language);
}

void haLocalizationManager::SetRenewScenesHook(std::function<void()> hook) { RenewScenesHook() = std::move(hook); }

std::function<void()>& haLocalizationManager::RenewScenesHook() {
    // Created on first use, so the hook can be installed before the manager exists.
    static std::function<void()> hook;
    return hook;
}

void haLocalizationManager::startElement(void*, const char* name, const char** attributes) {
    if (std::strcmp(name, "string") != 0 || !attributes) return;
    // Taken by position; a shorter element leaves the missing texts empty.
    const char* values[4] = {};
    // The parser passes names and values in turn and ends them with a null, so value i stands at 2
    // * i + 1. The order expected is id, Russian, English, By.
    for (int i = 0; i < 4 && attributes[2 * i] && attributes[2 * i + 1]; ++i) values[i] = attributes[2 * i + 1];
    if (!values[0]) return;
    // A repeated id replaces the earlier texts, and an id that is no number lands on 0.
    strings[std::atoi(values[0])] = String{values[1] ? values[1] : "", values[2] ? values[2] : "",
                                          values[3] ? values[3] : ""};
}

void haLocalizationManager::endElement(void*, const char*) {}

void haLocalizationManager::textHandler(void*, const char*, int) {}
