#pragma once
#include <string>

#include "scene/Layer.h"

namespace eng {
class Label;
class MenuItem;
}

// Join a friend's room: the code typed on a keypad of the code's symbols (or a keyboard),
// shown as it grows; Join once it is whole.
class haOnlineJoinScreen : public eng::Layer {
public:
    // The symbols of a room code: no letter or digit that reads as another.
    static constexpr const char* kSymbols = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    static constexpr size_t kCodeLength = 6;

    static haOnlineJoinScreen* create();
    bool init();
    void keyBackClicked() override;
    void keyTyped(const std::string& text) override;

    // A symbol of the keypad, or a typed one (lower case as upper; others ignored).
    void Type(char symbol);
    void Delete();
    void joinCallback();
    void backCallback();

    const std::string& Code() const { return code; }

private:
    void ShowCode();

    std::string code;
    eng::Label* codeLabel = nullptr;
    eng::MenuItem* joinButton = nullptr;
};
