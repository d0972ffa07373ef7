/*
 * Lets the player choose who controls each army and which victory mode is played, with the current
 * choice of a row shown as its selected option. A tap runs a small callback that passes a fixed
 * value to a Choose method, which plays the click, changes the settings and saves the profile. The
 * highlights are set apart from that, by the listener methods this menu registers for with the
 * settings manager. The choices are read from the settings whenever the rows are redrawn, so the
 * menu keeps no copy that could disagree.
 */
#include "haGameSettingsMenu.h"

#include <string>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haLocalizationManager.h"
#include "haPlayerProfile.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Player = haSettingsManager::Player;
using Mode = haSettingsManager::Mode;

constexpr const char* kOption = "interface/miliButton.png";
constexpr const char* kOptionChosen = "interface/miliButtonOver.png";
constexpr float kCaptionX = 0.18f;
constexpr float kHumansRowY = 0.75f;
constexpr float kAfoulRowY = 0.60f;
constexpr float kModeRowY = 0.45f;
// The order here, in the text ids and in the callback tables is person, easy, medium, hard. It
// must match the values of Player counted from 0, as a player's value is used directly as the
// index of its option.
constexpr float kPlayerX[haGameSettingsMenu::kPlayers] = {0.42f, 0.58f, 0.74f, 0.90f};
constexpr int kPlayerText[haGameSettingsMenu::kPlayers] = {17, 18, 19, 20};
// These are the first three controller columns, so the modes line up under them.
constexpr float kModeX[haGameSettingsMenu::kModes] = {0.42f, 0.58f, 0.74f};
// On a tall screen each row's caption stands above it, and the options, grown, span the width.
constexpr float kTallPlayerX[haGameSettingsMenu::kPlayers] = {0.2f, 0.4f, 0.6f, 0.8f};
// The step of 0.2 is that of the four controllers, and the three options stay centred on 0.5.
constexpr float kTallModeX[haGameSettingsMenu::kModes] = {0.3f, 0.5f, 0.7f};
constexpr float kTallOptionScale = 1.28f;
// Grown, their rims leave the captions more of them.
constexpr float kTallOptionCaptionFraction = 0.68f;
// From a row's options to its caption above them, in heights of the 2:3 screen.
constexpr float kTallCaptionRise = 0.095f;
// The mode names wrap inside boxes of these widths, centred vertically.
constexpr float kModeBoxWidth[haGameSettingsMenu::kModes] = {70, 80, 80};
constexpr float kModeBoxHeight = 90;
// A row caption keeps this far from the first option.
constexpr float kCaptionMargin = 10;
constexpr int kHumansCaption = 25;
constexpr int kAfoulCaption = 26;
constexpr int kModeCaption = 33;

// The modes' values double as their string ids and so need not start at 0. Subtracting the first
// gives the option's index: a mode two above KillAll becomes 2. This needs the three values to be
// consecutive.
int ModeIndex(Mode mode) { return static_cast<int>(mode) - static_cast<int>(Mode::KillAll); }

// Sets both the chosen and the unchosen state, so the previous choice need not be known. `chosen`
// is only compared, never used to reach into the array, so an index out of range is harmless and
// deselects the whole row.
void SelectOnly(eng::MenuItem* const* items, int count, int chosen) {
    for (int i = 0; i < count; ++i) items[i]->setSelected(i == chosen);
}

}  // namespace

haGameSettingsMenu* haGameSettingsMenu::create() { return eng::create<haGameSettingsMenu>(); }

bool haGameSettingsMenu::init() {
    if (!eng::Menu::init()) return false;
    const haAligmentManager* metrics = haAligmentManager::Instance();
    haLocalizationManager* strings = haLocalizationManager::Instance();

    const bool tall = metrics->IsTall();
    // Only the columns change on a tall screen; the row heights are shared by both layouts.
    const float* playerX = tall ? kTallPlayerX : kPlayerX;
    const float* modeX = tall ? kTallModeX : kModeX;
    // Returns the item so the rows can keep it for highlighting. The tap handler copies `this` and
    // the method pointer because it outlives init, whereas this helper is used only inside init
    // and may refer to its locals.
    auto addOption = [&](eng::Label* text, float x, float y, void (haGameSettingsMenu::*callback)()) {
        eng::MenuItem* item =
            eng::MenuItem::create(kOption, kOptionChosen, [this, callback](eng::MenuItem*) { (this->*callback)(); });
        item->setScale((tall ? kTallOptionScale : 1.0f) * metrics->scale);
        item->setCaption(text);
        // The caption must be set before this, since it is the item's own caption that is fitted.
        haButtons::FitCaption(item, tall ? kTallOptionCaptionFraction : kOptionCaptionFraction);
        item->setPosition(haButtons::MenuPoint(x, y));
        addChild(item);
        return item;
    };
    // A long caption ("Нечысць") keeps between the frame and the first option. The limits are
    // taken into the caption item's own space, where its label stands at the origin.
    const float optionHalfWidth = 0.5f * eng::Sprite::create(kOption)->getContentSize().width * metrics->scale;
    const float captionsLeft = haButtons::MenuPoint(haButtons::kFrameMarginFraction, 0).x;
    const float captionsRight = haButtons::MenuPoint(kPlayerX[0], 0).x - optionHalfWidth - kCaptionMargin;
    auto addRowCaption = [&](int stringId, float y) {
        // With no images and no callback, this item does nothing but carry its label.
        eng::MenuItem* caption = eng::MenuItem::createWithSprites(nullptr, nullptr, nullptr, nullptr);
        eng::Label* text = haButtons::MakeLabel(stringId, haButtons::kLabelFont, metrics->labelFontSize);
        caption->setCaption(text);
        caption->setScale(metrics->scale);
        if (tall) {
            caption->setPosition(haButtons::MenuPoint(0.5f, y) + metrics->Offset(0, kTallCaptionRise));
            // The caption is centred, so the frame margin is taken off both sides. Dividing by the
            // scale turns the screen width into the label's own units.
            haButtons::ShrinkToFit(text, (1 - 2 * haButtons::kFrameMarginFraction) * metrics->size.width / metrics->scale);
        } else {
            caption->setPosition(haButtons::MenuPoint(kCaptionX, y));
            const float x = caption->getPositionX();
            // The left limit is negative and the right one positive, measured from the caption's
            // centre. For example, with the caption at 180, the right limit at 310 and a scale of
            // 2, the label may reach 65 units to the right.
            haButtons::ShrinkToFitBetween(text, (captionsLeft - x) / metrics->scale, (captionsRight - x) / metrics->scale);
        }
        addChild(caption);
    };

    using Callback = void (haGameSettingsMenu::*)();
    const Callback humansCallbacks[kPlayers] = {&haGameSettingsMenu::playerHumansCallback,
                                                &haGameSettingsMenu::easyHumansCallback,
                                                &haGameSettingsMenu::mediumHumansCallback,
                                                &haGameSettingsMenu::hardHumansCallback};
    const Callback afoulCallbacks[kPlayers] = {&haGameSettingsMenu::playerAfoulCallback,
                                               &haGameSettingsMenu::easyAfoulCallback,
                                               &haGameSettingsMenu::mediumAfoulCallback,
                                               &haGameSettingsMenu::hardAfoulCallback};
    const Callback modeCallbacks[kModes] = {&haGameSettingsMenu::killAllCallback,
                                            &haGameSettingsMenu::killKingCallback,
                                            &haGameSettingsMenu::captureFlagCallback};

    addRowCaption(kHumansCaption, kHumansRowY);
    addRowCaption(kAfoulCaption, kAfoulRowY);
    addRowCaption(kModeCaption, kModeRowY);
    // The option items carry the layout scale, so their texts are made at the plain size.
    auto playerName = [&](int i) {
        return eng::Label::create(strings->GetString(kPlayerText[i]), haButtons::kLabelFont, haButtons::kChoiceFontSize);
    };
    for (int i = 0; i < kPlayers; ++i) humansItems[i] = addOption(playerName(i), playerX[i], kHumansRowY, humansCallbacks[i]);
    for (int i = 0; i < kPlayers; ++i) afoulItems[i] = addOption(playerName(i), playerX[i], kAfoulRowY, afoulCallbacks[i]);
    // Both rows of controllers read alike: one size, the largest at which the longest name fits.
    haButtons::FitCaptionsAlike({humansItems[0], humansItems[1], humansItems[2], humansItems[3], afoulItems[0],
                                 afoulItems[1], afoulItems[2], afoulItems[3]},
                                tall ? kTallOptionCaptionFraction : kOptionCaptionFraction);
    for (int i = 0; i < kModes; ++i) {
        // The name is looked up by the mode's value, the same numbering that ModeIndex undoes.
        const std::string& text = strings->GetString(static_cast<int>(Mode::KillAll) + i);
        // The font is fitted to the width first; the box then wraps and centres the text at that
        // size.
        const float size =
            haButtons::FittingFontSize(text, haButtons::kTextFont, metrics->textFontSize, kModeBoxWidth[i]);
        eng::Label* name = eng::Label::create(text, haButtons::kTextFont, size,
                                              eng::Size(kModeBoxWidth[i], kModeBoxHeight), eng::TextAlignment::Center,
                                              eng::VerticalTextAlignment::Center);
        modeItems[i] = addOption(name, modeX[i], kModeRowY, modeCallbacks[i]);
    }

    // Registered only now that all option items exist, as a change reported earlier would reach
    // pointers not yet set. The slot holds one listener, so a newer menu replaces an older one.
    haSettingsManager::Instance()->gameSettingsListener = this;
    // Shows the stored choices at once, without waiting for a first change.
    ReapplyChoices();
    return true;
}

haGameSettingsMenu::~haGameSettingsMenu() {
    // A rebuilt screen may already have put its own menu in this slot.
    if (haSettingsManager::Exists() && haSettingsManager::Instance()->gameSettingsListener == this)
        haSettingsManager::Instance()->gameSettingsListener = nullptr;
}

// The tables in init hold pointers to methods without arguments, so each option has a method of
// its own that supplies its value.
void haGameSettingsMenu::playerHumansCallback() { ChooseHumans(Player::Person); }
void haGameSettingsMenu::easyHumansCallback() { ChooseHumans(Player::Easy); }
void haGameSettingsMenu::mediumHumansCallback() { ChooseHumans(Player::Medium); }
void haGameSettingsMenu::hardHumansCallback() { ChooseHumans(Player::Hard); }
void haGameSettingsMenu::playerAfoulCallback() { ChooseAfoul(Player::Person); }
void haGameSettingsMenu::easyAfoulCallback() { ChooseAfoul(Player::Easy); }
void haGameSettingsMenu::mediumAfoulCallback() { ChooseAfoul(Player::Medium); }
void haGameSettingsMenu::hardAfoulCallback() { ChooseAfoul(Player::Hard); }
void haGameSettingsMenu::killAllCallback() { ChooseMode(Mode::KillAll); }
void haGameSettingsMenu::killKingCallback() { ChooseMode(Mode::KillKing); }
void haGameSettingsMenu::captureFlagCallback() { ChooseMode(Mode::CaptureFlag); }

void haGameSettingsMenu::ChooseHumans(Player player) {
    haButtons::Click();
    // The setting is changed before the save, so that the new choice is in place when the profile
    // is written. The other two Choose methods keep the same order.
    haSettingsManager::Instance()->SetHumans(player);
    haPlayerProfile::Instance()->Save();
}

void haGameSettingsMenu::ChooseAfoul(Player player) {
    haButtons::Click();
    haSettingsManager::Instance()->SetAfoul(player);
    haPlayerProfile::Instance()->Save();
}

void haGameSettingsMenu::ChooseMode(Mode mode) {
    haButtons::Click();
    haSettingsManager::Instance()->SetGameMode(mode);
    haPlayerProfile::Instance()->Save();
}

void haGameSettingsMenu::OnHumansChanged(Player player) {
    SelectOnly(humansItems, kPlayers, static_cast<int>(player));
}

void haGameSettingsMenu::OnAfoulChanged(Player player) { SelectOnly(afoulItems, kPlayers, static_cast<int>(player)); }

// A mode outside the three (an old stored profile) selects none of them.
void haGameSettingsMenu::OnGameModeChanged(Mode mode) { SelectOnly(modeItems, kModes, ModeIndex(mode)); }

void haGameSettingsMenu::ccTouchEnded(eng::Touch* touch) {
    // The rows go back to the stored choices before the base class finishes the touch, so a
    // callback it runs starts from highlights that match the settings.
    ReapplyChoices();
    eng::Menu::ccTouchEnded(touch);
}

void haGameSettingsMenu::ccTouchCancelled(eng::Touch* touch) {
    ReapplyChoices();
    eng::Menu::ccTouchCancelled(touch);
}

// May be called at any time once init has filled the rows, and repeating it changes nothing.
void haGameSettingsMenu::ReapplyChoices() {
    const haSettingsManager* settings = haSettingsManager::Instance();
    OnHumansChanged(settings->humans);
    OnAfoulChanged(settings->afoul);
    OnGameModeChanged(settings->gameMode);
}
