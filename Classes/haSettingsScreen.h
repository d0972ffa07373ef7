#pragma once
#include <string>

#include "scene/Layer.h"

class haSettingsMenu;

namespace eng {
class Label;
class MenuItem;
}  // namespace eng

// Sound, music and language, the progress taken to a file and back, and the way to the
// credits. Reached from the main menu and, during a battle, from the pause screen, to which
// back then returns; the battle keeps the language and the progress as they are.
class haSettingsScreen : public eng::Layer {
public:
    static haSettingsScreen* create();
    bool init();
    void onEnter() override;
    void keyBackClicked() override;

    void backCallback();
    void authorsCallback();
    // The desktop writes and reads haProgressFile::DefaultPath(); the browser offers a
    // download and a file picker, which calls ImportFrom with the picked file.
    void exportCallback();
    void importCallback();
    // Takes the progress of the file and tells the player how that went, on the settings
    // screen as it is after the import (a new language builds it anew).
    static void ImportFrom(const std::string& path);

    // A line for the player over the screen, for a few seconds; `detail` goes on a line of its own.
    void ShowNote(int stringId, const std::string& detail = "");

    haSettingsMenu* settingsMenu = nullptr;
    eng::MenuItem* exportItem = nullptr;
    eng::MenuItem* importItem = nullptr;
    eng::Label* note = nullptr;
};
