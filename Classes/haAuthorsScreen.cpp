#include "haAuthorsScreen.h"

#include <algorithm>
#include <span>
#include <vector>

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

constexpr Line kGameNameLine = {0, 0.80f};
// What went into the game, each a caption in the name font over its detail lines in the body
// font: rules, story and code; pictures, sounds and music; the three fonts and their licences;
// thanks. A line sits a little more than the body font's size below the one before, so that
// descenders clear the next line's capitals; each group is set off from the next, all between
// the game's name and the logo.
constexpr Line kCaptions[] = {{56, 0.735f}, {57, 0.64f}, {22, 0.545f}, {24, 0.375f}};
constexpr Line kDetails[] = {{59, 0.693f}, {58, 0.598f}, {27, 0.333f}};
// The fonts and their licences, read as one list: all at the size at which the longest fits.
constexpr Line kLicences[] = {{21, 0.503f}, {23, 0.468f}, {1584, 0.433f}};
// Captions stand out from the detail lines without the size of the game's name.
constexpr float kCaptionScale = 0.6f;

std::vector<eng::Label*> AddLines(eng::Node* parent, std::span<const Line> lines, const char* font, float fontSize) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    const float room = metrics->size.width * (1 - 2 * haButtons::kFrameMarginFraction);
    std::vector<eng::Label*> labels;
    for (const Line& line : lines) {
        eng::Label* label = haButtons::MakeLabel(line.stringId, font, fontSize);
        label->setPosition(metrics->At(0.5f, line.height));
        // A licence's name is long in every language; it shrinks rather than touch the frame.
        haButtons::ShrinkToFit(label, room);
        parent->addChild(label, 0);
        labels.push_back(label);
    }
    return labels;
}

}  // namespace

haAuthorsScreen* haAuthorsScreen::create() { return eng::create<haAuthorsScreen>(); }

bool haAuthorsScreen::init() {
    if (!eng::Layer::init()) return false;
    const haAligmentManager* metrics = haAligmentManager::Instance();
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle, 0.91f, 0);
    AddLines(this, std::span<const Line>(&kGameNameLine, 1), haButtons::kLabelFont, metrics->labelFontSize);
    AddLines(this, kCaptions, haButtons::kLabelFont, metrics->labelFontSize * kCaptionScale);
    AddLines(this, kDetails, haButtons::kTextFont, metrics->textFontSize);
    const std::vector<eng::Label*> licences = AddLines(this, kLicences, haButtons::kTextFont, metrics->textFontSize);
    float smallest = 1;
    for (const eng::Label* licence : licences) smallest = std::min(smallest, licence->getScaleX());
    for (eng::Label* licence : licences) licence->setScale(smallest);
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
