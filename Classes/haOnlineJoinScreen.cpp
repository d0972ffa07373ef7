/*
 * Lays out a keypad for a room code and gathers the code symbol by symbol. Keypad keys and
 * keyboard text both end in Type, which filters and appends, while Delete takes the last symbol
 * off. Either change is followed by ShowCode, which redraws the code and decides whether the join
 * button works. A whole code goes to haOnlineSession, which starts the match and changes the
 * screen.
 */
#include "haOnlineJoinScreen.h"

#include <cstring>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haOnlineSession.h"
#include "haScreenManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kTitle = 2008;
constexpr int kDeleteCaption = 2009;
constexpr int kJoinCaption = 2003;
constexpr int kColumns = 8;
constexpr float kKeyScale = 0.55f;
constexpr float kKeyWidthFraction = 0.118f;
constexpr float kKeyHeightFraction = 0.07f;
constexpr float kFirstKeyRow = 0.6f;
constexpr float kCodeHeight = 0.75f;
constexpr float kCodeFontSize = 110;

}  // namespace

haOnlineJoinScreen* haOnlineJoinScreen::create() { return eng::create<haOnlineJoinScreen>(); }

bool haOnlineJoinScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle);
    const haAligmentManager* metrics = haAligmentManager::Instance();
    codeLabel = eng::Label::create("", haButtons::kLabelFont, kCodeFontSize * metrics->scale);
    codeLabel->setPosition(metrics->At(0.5f, kCodeHeight));
    addChild(codeLabel, 2);

    eng::Menu* menu = haButtons::AddMenu(this);
    const size_t symbols = std::strlen(kSymbols);
    for (size_t i = 0; i < symbols; ++i) {
        const char symbol = kSymbols[i];
        // The symbol is captured by value, since the callback runs after this pass of the loop is
        // over.
        eng::MenuItem* key = eng::MenuItem::create("interface/middleButton.png", "interface/middleButtonOver.png",
                                                   [this, symbol](eng::MenuItem*) {
                                                       haButtons::Click();
                                                       Type(symbol);
                                                   });
        key->setScale(kKeyScale * metrics->scale);
        key->setCaption(eng::Label::create(std::string(1, symbol), haButtons::kLabelFont, metrics->labelFontSize));
        // Rows of eight, centred: column 0 lands at 0.5 - 3.5 * 0.118 = 0.087 and column 7 at
        // 0.913. The 32 symbols fill four rows, the last at 0.6 - 3 * 0.07 = 0.39, clear of the
        // buttons at 0.2.
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        key->setPosition(haButtons::MenuPoint(0.5f + (column - (kColumns - 1) / 2.0f) * kKeyWidthFraction,
                                              kFirstKeyRow - row * kKeyHeightFraction));
        menu->addChild(key);
    }
    eng::MenuItem* erase = haButtons::MakeSmallButton(kDeleteCaption, [this] { Delete(); });
    erase->setPosition(haButtons::MenuPoint(0.3f, 0.2f));
    menu->addChild(erase);
    joinButton = haButtons::MakeSmallButton(kJoinCaption, [this] { joinCallback(); });
    joinButton->setPosition(haButtons::MenuPoint(0.7f, 0.2f));
    menu->addChild(joinButton);
    haButtons::AddBackButton(menu, [this] { backCallback(); });
    // Uses both codeLabel and joinButton, so it has to come after they are made.
    ShowCode();
    setBackKeyEnabled(true);
    setTextInputEnabled(true);
    return true;
}

void haOnlineJoinScreen::keyBackClicked() {
    haButtons::Click();
    // On a keyboard the back key is also the one that rubs out.
    if (!code.empty()) return Delete();
    backCallback();
}

void haOnlineJoinScreen::keyTyped(const std::string& text) {
    for (char c : text) {
        // A line break joins at once and drops the rest of the text; with an unfinished code
        // joinCallback does nothing.
        if (c == '\n' || c == '\r') return joinCallback();
        Type(c);
    }
}

void haOnlineJoinScreen::Type(char symbol) {
    if (symbol >= 'a' && symbol <= 'z') symbol = static_cast<char>(symbol - 'a' + 'A');
    // strchr also finds the closing zero of kSymbols, hence the separate test for '\0'. The length
    // limit keeps the subtraction in ShowCode from wrapping around.
    if (symbol == '\0' || !std::strchr(kSymbols, symbol) || code.size() >= kCodeLength) return;
    code += symbol;
    ShowCode();
}

void haOnlineJoinScreen::Delete() {
    if (code.empty()) return;
    code.pop_back();
    ShowCode();
}

void haOnlineJoinScreen::ShowCode() {
    // The places still to fill show, so the player sees how long a code is.
    std::string shown = code + std::string(kCodeLength - code.size(), '_');
    // "AB" is drawn as "A B _ _ _ _".
    std::string spaced;
    for (char c : shown) spaced += std::string(spaced.empty() ? "" : " ") + c;
    codeLabel->setString(spaced);
    joinButton->setEnabled(code.size() == kCodeLength);
}

void haOnlineJoinScreen::joinCallback() {
    // Return on a keyboard gets here without the button, so the length is tested again.
    if (code.size() != kCodeLength) return;
    haOnlineSession::Instance()->Join(code);
}

void haOnlineJoinScreen::backCallback() { haScreenManager::Instance()->SetScene(Scenes::OnlineScene); }
