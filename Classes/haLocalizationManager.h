#pragma once
#include <functional>
#include <map>
#include <string>

#include "core/SaxParser.h"
#include "haSingleton.h"

class haLocalizationListener;

// Every text the game shows, by number, in the current language, read from settings/strings.xml.
class haLocalizationManager : public haSingleton<haLocalizationManager>, public eng::SaxDelegate {
public:
    enum class Language : int { Ru = 0, En = 1, By = 2 };
    // A being's or an ability's name is the string of its content id, its description this much further.
    static constexpr int kDescriptionOffset = 1000;

    struct String {
        std::string ru;
        std::string en;
        std::string by;
    };

    // Takes the language from the player profile and reads the strings.
    haLocalizationManager();

    bool Init();
    // Unknown ids get an empty entry, so the pointer is always valid.
    const char* GetString(int id);
    // A character estimate for sizing text boxes: bytes for English, 0.6 x bytes for Cyrillic.
    int GetStringLenth(int id);
    // Rebuilds every screen when the language differs; the listener hears every call.
    void SetCurrentLanguage(Language language);

    // The screen side installs what rebuilding every screen means; the rules never see a screen.
    static void SetRenewScenesHook(std::function<void()> hook);

    void startElement(void* ctx, const char* name, const char** attributes) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* text, int length) override;

    std::map<int, String> strings;
    Language currentLanguage = Language::En;
    haLocalizationListener* listener = nullptr;

private:
    const std::string& TextOf(int id);
    static std::function<void()>& RenewScenesHook();
};
