#include "haAuthorsScreen.h"

#include <span>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haScreenManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

namespace {

constexpr int kTitle = 55;
constexpr const char* kLogo = "interface/logo.png";

struct Line {
    int stringId;
    float height;
};

// Who did what, in the name font.
constexpr Line kHeadings[] = {{56, 0.79f}, {59, 0.72f}, {57, 0.60f}, {58, 0.53f}};
// Music, fonts and thanks, in the body font: three pairs of lines, each line a little more
// than the font's size below the one before so that descenders clear the next line's capitals,
// each pair set off from the next, all between the headings and the logo.
constexpr Line kDetails[] = {{9, 0.46f}, {21, 0.425f}, {22, 0.38f}, {23, 0.345f}, {24, 0.30f}, {27, 0.265f}};

void AddLines(eng::Node* parent, std::span<const Line> lines, const char* font, float fontSize) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    for (const Line& line : lines) {
        eng::Label* label = haButtons::MakeLabel(line.stringId, font, fontSize);
        label->setPosition(metrics->At(0.5f, line.height));
        parent->addChild(label, 0);
    }
}

}  // namespace

haAuthorsScreen* haAuthorsScreen::create() { return eng::create<haAuthorsScreen>(); }

bool haAuthorsScreen::init() {
    if (!eng::Layer::init()) return false;
    const haAligmentManager* metrics = haAligmentManager::Instance();
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle, 0.91f, 0);
    AddLines(this, kHeadings, haButtons::kLabelFont, metrics->labelFontSize);
    AddLines(this, kDetails, haButtons::kTextFont, metrics->textFontSize);
    eng::Menu* buttons = haButtons::AddMenu(this, 0);
    haButtons::AddBackButton(buttons, [this] { settingsCallback(); });
    eng::Sprite* logo = eng::Sprite::create(kLogo);
    logo->setScale(metrics->scale);
    logo->setPosition(metrics->At(0.5f, 0.18f));
    addChild(logo, 0);
    setBackKeyEnabled(true);
    return true;
}

void haAuthorsScreen::keyBackClicked() {
    haButtons::Click();
    settingsCallback();
}

void haAuthorsScreen::settingsCallback() { haScreenManager::Instance()->SetScene(haScreenManager::Scenes::SettingsScene); }
