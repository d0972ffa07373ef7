/*
 * Builds the settings screen's rows of toggles for sound, music, language and animation speed, and
 * keeps the active choice of each row marked. A tap on a sound or music toggle goes to the
 * settings manager, which calls this menu back as its listener, and the callback updates the
 * marks. The speed is stored in the profile and marked directly. The menu registers itself as
 * listener only after its items exist, because the callbacks use them without a null check.
 */
#include "haSettingsMenu.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haPlayerProfile.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "haSoundManager.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"

namespace {

using Language = haLocalizationManager::Language;

constexpr const char* kToggle = "interface/miliButton.png";
constexpr const char* kToggleSelected = "interface/miliButtonOver.png";
constexpr float kCaptionColumn = 0.2f;
// Space kept free between a row's caption and its first toggle.
constexpr float kCaptionMargin = 10;
constexpr float kFirstColumn = 0.44f;
constexpr float kSecondColumn = 0.6f;
constexpr float kThirdColumn = 0.76f;
constexpr float kSoundRow = 0.75f;
constexpr float kMusicRow = 0.6f;
constexpr float kLanguageRow = 0.45f;
constexpr float kSpeedCaptionRow = 0.35f;
constexpr float kSpeedRow = 0.252f;
// Evenly spaced, 0.23 of the width apart, around the middle of the screen.
constexpr float kSpeedColumns[] = {0.27f, 0.5f, 0.73f};
// The speeds' names are longer than the other choices'.
constexpr const char* kWideToggle = "interface/middleButton.png";
constexpr const char* kWideToggleSelected = "interface/middleButtonOver.png";
// A string id, like the speed names below it.
constexpr int kSpeedCaption = 1534;
// Normal, fast, instant.
constexpr int kSpeedNames[] = {1535, 1536, 1537};

}  // namespace

haSettingsMenu* haSettingsMenu::create() { return eng::create<haSettingsMenu>(); }

// The order matters: captions are shrunk once the first language toggle gives their right limit,
// and listeners are registered once every item is there.
bool haSettingsMenu::init() {
    if (!eng::Menu::init()) return false;
    // The items are placed by fractions of the screen, so the menu itself has to sit at the
    // origin.
    setPosition(0, 0);

    eng::Label* soundCaption = AddRowCaption(8, kSoundRow);
    soundOnItem = AddToggle(11, kFirstColumn, kSoundRow, &haSettingsMenu::soundOnCallback);
    soundOffItem = AddToggle(12, kSecondColumn, kSoundRow, &haSettingsMenu::soundOffCallback);
    eng::Label* musicCaption = AddRowCaption(9, kMusicRow);
    musicOnItem = AddToggle(11, kFirstColumn, kMusicRow, &haSettingsMenu::musicOnCallback);
    musicOffItem = AddToggle(12, kSecondColumn, kMusicRow, &haSettingsMenu::musicOffCallback);
    languageCaption = AddRowCaption(10, kLanguageRow);
    ruItem = AddToggle(13, kFirstColumn, kLanguageRow, &haSettingsMenu::ruLanguageCallback);
    // A long word ("Language") at the label size would reach over the first toggle.
    const float captionsLeft = haButtons::kFrameMarginFraction * haAligmentManager::Instance()->size.width;
    // The three rows start their toggles in the same column with the same picture, so the left
    // edge of this one serves as the limit for all three captions. The box is right only after
    // AddToggle has set the scale and position.
    const float captionsRight = ruItem->getBoundingBox().origin.x - kCaptionMargin;
    for (eng::Label* caption : {soundCaption, musicCaption, languageCaption})
        haButtons::ShrinkToFitBetween(caption, captionsLeft, captionsRight);
    enItem = AddToggle(14, kSecondColumn, kLanguageRow, &haSettingsMenu::enLanguageCallback);
    byItem = AddToggle(15, kThirdColumn, kLanguageRow, &haSettingsMenu::byLanguageCallback);
    // Each row is fitted as a group of its own, so a long word in one row does not affect the
    // others.
    haButtons::FitCaptionsAlike({soundOnItem, soundOffItem}, kToggleCaptionFraction);
    haButtons::FitCaptionsAlike({musicOnItem, musicOffItem}, kToggleCaptionFraction);
    haButtons::FitCaptionsAlike({ruItem, enItem, byItem}, kToggleCaptionFraction);

    speedCaption = AddRowCaption(kSpeedCaption, kSpeedCaptionRow);
    // AddRowCaption puts a caption in the left column; this one stands above its toggles, so it is
    // moved to the middle and may use the width between both frame margins.
    speedCaption->setPositionX(0.5f * haAligmentManager::Instance()->size.width);
    haButtons::ShrinkToFit(speedCaption, (1 - 2 * haButtons::kFrameMarginFraction) * haAligmentManager::Instance()->size.width);
    // The index is at once the enum value, the position in the name and column tables and the slot
    // in speedItems, so all of them must keep the same order. The lambda copies it, since the loop
    // variable is gone by the time of a tap.
    for (int speed = 0; speed < 3; ++speed)
        speedItems[speed] = AddToggle(
            kSpeedNames[speed], kSpeedColumns[speed], kSpeedRow,
            [this, speed] { SetAnimationSpeed(static_cast<haPlayerProfile::AnimationSpeed>(speed)); }, kWideToggle,
            kWideToggleSelected, haButtons::kLabelFont, haButtons::kChoiceFontSize);
    haButtons::FitCaptionsAlike({speedItems[0], speedItems[1], speedItems[2]}, kWideToggleCaptionFraction);

    // Each manager has room for one listener, so registering replaces the menu that was there
    // before.
    haSettingsManager::Instance()->settingsListener = this;
    haLocalizationManager::Instance()->listener = this;
    ShowActiveChoices();
    return true;
}

// Exists is asked before Instance, so the managers are reached only while they are there.
haSettingsMenu::~haSettingsMenu() {
    // A rebuilt menu has registered itself already; only a registration of this one goes.
    if (haSettingsManager::Exists() && haSettingsManager::Instance()->settingsListener == this)
        haSettingsManager::Instance()->settingsListener = nullptr;
    if (haLocalizationManager::Exists() && haLocalizationManager::Instance()->listener == this)
        haLocalizationManager::Instance()->listener = nullptr;
}

// Wraps a member function into the general form below, with the narrow picture and the body font.
// The lambda keeps a plain pointer to the menu, so the item must not be tapped after the menu is
// gone.
eng::MenuItem* haSettingsMenu::AddToggle(int captionId, float widthFraction, float heightFraction,
                                         void (haSettingsMenu::*callback)()) {
    return AddToggle(captionId, widthFraction, heightFraction, [this, callback] { (this->*callback)(); }, kToggle,
                     kToggleSelected, haButtons::kTextFont, haAligmentManager::Instance()->textFontSize);
}

// The action runs before Save, so the change is made by the time the profile is written.
eng::MenuItem* haSettingsMenu::AddToggle(int captionId, float widthFraction, float heightFraction,
                                         std::function<void()> action, const char* picture,
                                         const char* pressedPicture, const char* font, float fontSize) {
    // Toggles play no click.
    eng::MenuItem* item = eng::MenuItem::create(picture, pressedPicture, [action](eng::MenuItem*) {
        action();
        // Kept at once: a game killed right after the change must not forget it.
        haPlayerProfile::Instance()->Save();
    });
    const haAligmentManager* metrics = haAligmentManager::Instance();
    item->setScale(metrics->scale);
    // The item's scale already applies to its caption.
    item->setCaption(eng::Label::create(haLocalizationManager::Instance()->GetString(captionId), font, fontSize));
    item->setPosition(metrics->At(widthFraction, heightFraction));
    addChild(item);
    return item;
}

eng::Label* haSettingsMenu::AddRowCaption(int captionId, float heightFraction) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Label* caption = haButtons::MakeLabel(captionId, haButtons::kLabelFont, metrics->labelFontSize);
    caption->setPosition(metrics->At(kCaptionColumn, heightFraction));
    addChild(caption);
    return caption;
}

// Only the setting is changed here; the toggles follow when the manager calls OnSoundChanged. The
// music callbacks work the same way through OnMusicChanged.
void haSettingsMenu::soundOnCallback() { haSettingsManager::Instance()->SetSoundOn(true); }

void haSettingsMenu::soundOffCallback() { haSettingsManager::Instance()->SetSoundOn(false); }

void haSettingsMenu::musicOnCallback() { haSettingsManager::Instance()->SetMusicOn(true); }

void haSettingsMenu::musicOffCallback() { haSettingsManager::Instance()->SetMusicOn(false); }

void haSettingsMenu::ruLanguageCallback() { haLocalizationManager::Instance()->SetCurrentLanguage(Language::Ru); }

void haSettingsMenu::enLanguageCallback() { haLocalizationManager::Instance()->SetCurrentLanguage(Language::En); }

void haSettingsMenu::byLanguageCallback() { haLocalizationManager::Instance()->SetCurrentLanguage(Language::By); }

// The speed has no listener method in this menu, so the mark is moved here, right after the
// profile takes the value.
void haSettingsMenu::SetAnimationSpeed(haPlayerProfile::AnimationSpeed speed) {
    haPlayerProfile::Instance()->SetAnimationSpeed(speed);
    ShowAnimationSpeed(speed);
}

// Marks the item whose index equals the enum value and clears the other two: speed 1 gives off,
// on, off.
void haSettingsMenu::ShowAnimationSpeed(haPlayerProfile::AnimationSpeed speed) {
    for (int item = 0; item < 3; ++item) speedItems[item]->setSelected(item == static_cast<int>(speed));
}

void haSettingsMenu::OnSoundChanged(bool on) {
    soundOnItem->setSelected(on);
    soundOffItem->setSelected(!on);
}

// Besides moving the marks, this resumes or pauses the music itself. ShowActiveChoices calls it
// too, so both requests are repeated while the setting stays the same.
void haSettingsMenu::OnMusicChanged(bool on) {
    musicOnItem->setSelected(on);
    musicOffItem->setSelected(!on);
    if (on)
        haSoundManager::Instance()->ResumeMusicIfOn();
    else
        haSoundManager::Instance()->PauseMusic();
}

void haSettingsMenu::OnLanguageChanged(haLocalizationManager::Language language) {
    ruItem->setSelected(language == Language::Ru);
    enItem->setSelected(language == Language::En);
    byItem->setSelected(language == Language::By);
}

// Decided on each entry and not in init, because the same menu can be shown both outside and
// during a battle. Only the language row is hidden; sound, music and speed stay available.
void haSettingsMenu::onEnter() {
    bool languageShown = !haScreenManager::Instance()->inBattle;
    // The casts give the list one element type, which the loop needs because the caption is a
    // Label and the others are menu items.
    for (eng::Node* node : {static_cast<eng::Node*>(ruItem), static_cast<eng::Node*>(enItem),
                            static_cast<eng::Node*>(byItem), static_cast<eng::Node*>(languageCaption)})
        node->setVisible(languageShown);
    eng::Menu::onEnter();
}

// The marks are set from the stored settings before and after the base class handles the touch.
// The second call picks up a choice the tap has just changed and restores the selected look if the
// base class altered it.
void haSettingsMenu::ccTouchEnded(eng::Touch* touch) {
    ShowActiveChoices();
    eng::Menu::ccTouchEnded(touch);
    ShowActiveChoices();
}

void haSettingsMenu::ccTouchCancelled(eng::Touch* touch) {
    ShowActiveChoices();
    eng::Menu::ccTouchCancelled(touch);
    ShowActiveChoices();
}

// Reads each value where it is kept: sound and music in the settings manager, the language in the
// localization manager, the speed in the profile. It calls the listener methods directly instead
// of the setters, so no setting is written.
void haSettingsMenu::ShowActiveChoices() {
    const haSettingsManager* settings = haSettingsManager::Instance();
    OnSoundChanged(settings->soundOn);
    OnMusicChanged(settings->musicOn);
    OnLanguageChanged(haLocalizationManager::Instance()->currentLanguage);
    ShowAnimationSpeed(haPlayerProfile::Instance()->animationSpeed);
}
