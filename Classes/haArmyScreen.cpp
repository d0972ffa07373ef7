/*
 * Builds the army choice for one side and keeps three rows in step with that side's half of the
 * match settings. InitForSide sorts the side's beings between picker and strip by what the
 * settings already hold. From then on update looks once a frame at the being each row last let go,
 * and either moves it to the other row, refuses it or leaves it. A move changes both rows, the
 * crowns, the stored army and, where needed, the king in one go. Touches reach UpdateInfo through
 * the two listener methods, and it alone opens and closes the panel.
 */
#include "haArmyScreen.h"

#include <cmath>

#include "haAligmentManager.h"
#include "haBeingMenu.h"
#include "haBeingSelectedMenu.h"
#include "haButtons.h"
#include "haCrownMenu.h"
#include "haInfoMenu.h"
#include "haLocalizationManager.h"
#include "haPlayerProfile.h"
#include "haRefusalNotice.h"
#include "haResourceManager.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Scenes = haScreenManager::Scenes;

// Everything the two army screens do differently.
struct SideScreen {
    // The fields are filled by position in the two tables below, so their order must match.
    const char* background;
    int title;
    // The first of kBeingsPerSide consecutive ids: 100 to 127 for the humans, 128 to 155 for the
    // afoul.
    int firstBeing;
    // Laid over the being whose panel is open.
    const char* highlight;
    Scenes next;
    Scenes back;
    // The humans screen is left as it stands; the afoul screen's back rebuilds it.
    bool renewBack;
};

const SideScreen kHumansScreen = {"interface/humansBackground.png", 25, 100, "interface/humansOver.png",
                                  Scenes::AfoulScene, Scenes::GameSettingsScene, false};
const SideScreen kAfoulScreen = {"interface/afoulBackground.png", 26, 128, "interface/afoulOver.png",
                                 Scenes::MapScene, Scenes::HumansScene, true};
constexpr int kBeingsPerSide = 28;

// Whatever is not Humans gets the afoul table, as in the settings helpers at the end.
const SideScreen& ScreenOf(haBeing::Side side) { return side == haBeing::Side::Humans ? kHumansScreen : kAfoulScreen; }

// Positions are fractions of the frame, turned into points by the alignment manager's At.
constexpr float kPickerX = 0.1f;
constexpr float kPickerY = 0.82f;
constexpr float kStripY = 0.19f;
// The crowns' targets, a finger high, end above the strip's beings.
constexpr float kCrownY = 0.282f;
// Also the share of a taller screen's extra height by which the panel is raised: 100 extra units
// lift it by 54.
constexpr float kBackdropY = 0.54f;
constexpr float kNoticeY = 0.35f;
constexpr int kNoticeZ = 6;
constexpr float kMoveSeconds = 0.2f;
constexpr int kPickerZ = 1;
constexpr int kStripZ = 2;
// Above the picker's 1, so this second backdrop covers the picker row while the plain one stays
// behind it.
constexpr int kHighlightedBackdropZ = 2;
// The being that shows its panel stands in front of its row.
constexpr int kInfoBeingZ = 5;

// Read afresh on every call, since the frame can be resized while the screen is open.
float Height() { return haAligmentManager::Instance()->size.height; }

}  // namespace

// Fills the rows and settles the king before anything is added to the layer. Returns false, with
// no rows made, when the base layer fails to start.
bool haArmyScreen::InitForSide(haBeing::Side forSide) {
    if (!eng::Layer::init()) return false;
    side = forSide;
    const SideScreen& screen = ScreenOf(side);
    const haAligmentManager* metrics = haAligmentManager::Instance();

    picker = haBeingMenu::create();
    strip = haBeingSelectedMenu::create();
    crowns = haCrownMenu::create(side);
    const haResourceManager* content = haResourceManager::Instance();
    for (int id = screen.firstBeing; id < screen.firstBeing + kBeingsPerSide; ++id) {
        const haBeing::Info* record = content->GetBeingInfo(id);
        // Ids in the range without a record, or with a record of the other side, are skipped, so a
        // row may hold fewer than 28 beings.
        if (!record || record->side != side) continue;
        eng::Sprite* being = haBeingRow::MakeBeingSprite(*record);
        if (ArmyContains(id)) {
            // Strip and crowns are filled together, one crown for each being; the add and remove
            // rules keep that pairing.
            strip->addChild(being);
            crowns->addChild(MakeCrown(*record));
        } else {
            picker->addChild(being);
        }
    }
    // An army kept without a king gets its first being as one. With an empty strip the king stays
    // -1, because FirstStripBeing needs at least one child.
    if (King() != -1)
        SetKing(King());
    else if (strip->getChildrenCount() > 0)
        SetKing(FirstStripBeing());

    picker->setPosition(metrics->At(kPickerX, kPickerY));
    // Zero seconds puts the beings in place at once; later moves pass kMoveSeconds and glide.
    picker->ReorderItems(0);
    picker->listener = this;
    strip->setPosition(metrics->At(0.5f, kStripY));
    strip->ReorderItems(0);
    strip->listener = this;
    crowns->setPosition(metrics->At(0.5f, kCrownY));
    crowns->ReorderItems(0);

    haButtons::AddBackground(this, screen.background, 0);
    // Over the background, under the panel that is added when it opens.
    backdrop = haButtons::AddBackground(this, "interface/substrate.png", 0);
    backdrop->setPosition(metrics->At(0.5f, kBackdropY));
    highlightedBackdrop = haButtons::AddBackground(this, "interface/substrateOver.png", kHighlightedBackdropZ);
    highlightedBackdrop->setPosition(metrics->At(0.5f, kBackdropY));
    ShowBackdrops(false);
    haButtons::AddTitle(this, screen.title, 0.92f, 0);
    eng::Menu* buttons = haButtons::AddMenu(this, 0);
    haButtons::AddBackButton(buttons, [this] { backCallback(); });
    haButtons::AddNextButton(buttons, [this] { nextCallback(); });
    addChild(picker, kPickerZ);
    addChild(strip, kStripZ);
    addChild(crowns, 0);
    hint = eng::Label::create(haLocalizationManager::Instance()->GetString(kHintString), haButtons::kTextFont,
                              metrics->textFontSize * metrics->scale);
    hint->setPosition(metrics->At(0.5f, kStripY));
    haButtons::ShrinkToFit(hint, (1 - 2 * haButtons::kFrameMarginFraction) * metrics->size.width);
    haButtons::AddBacking(hint, -0.1f, 1.1f);
    addChild(hint, kStripZ);
    // Has to come after the strip is filled, since the hint's visibility depends on the strip
    // being empty.
    RefreshHint();
    setBackKeyEnabled(true);
    return true;
}

// The hint sits where the strip's beings stand, so it never shows over them.
void haArmyScreen::RefreshHint() {
    hint->setVisible(!haPlayerProfile::Instance()->armyHintSeen && strip->getChildrenCount() == 0);
}

// Runs only after TryAddReleasedBeing has declined, and repeats its tests with the army's size
// turned round: 7 beings in the strip lead here, 6 lead there. True tells update that this frame's
// release has been dealt with.
bool haArmyScreen::RefuseReleasedBeing() {
    eng::Sprite* released = picker->releasedItem;
    if (!released || picker->touchedItem || strip->getChildrenCount() < kMaxArmy) return false;
    if (released->getPositionY() >= -kDropFraction * Height()) return false;
    // It is already flying back to its row.
    picker->ResetTouchItem();
    const haAligmentManager* metrics = haAligmentManager::Instance();
    const float margin = haButtons::kFrameMarginFraction * metrics->size.width;
    haRefusalNotice::Show(this, refusalNotice, kArmyFullString, metrics->At(0.5f, kNoticeY), margin,
                          metrics->size.width - margin, kNoticeZ);
    return true;
}

// The callback holds this screen's pointer, so a crown must not outlive the screen; as a child of
// the crown row it goes when the row does.
eng::MenuItem* haArmyScreen::MakeCrown(const haBeing::Info& record) {
    return haCrownMenu::CreateCrown(record, [this](eng::MenuItem* crown) {
        haButtons::Click();
        kingCallback(crown);
    });
}

void haArmyScreen::onEnter() {
    eng::Layer::onEnter();
    scheduleUpdate(haButtons::kFrameInterval);
}

void haArmyScreen::update(float) {
    // The short circuit lets one rule act per frame: a join or a refusal leaves the strip's
    // release for a later frame.
    if (!TryAddReleasedBeing() && !RefuseReleasedBeing()) TryRemoveReleasedBeing();
}

bool haArmyScreen::TryAddReleasedBeing() {
    eng::Sprite* released = picker->releasedItem;
    // A being still held by the finger is left alone until it is let go.
    if (!released || picker->touchedItem || strip->getChildrenCount() >= kMaxArmy) return false;
    // The position is relative to the picker's row, so down is negative. On a height of 1000 a
    // being let go at -201 joins and one at -200 does not.
    if (released->getPositionY() >= -kDropFraction * Height()) return false;

    // The panel's being may be the one about to be removed. Closing first takes the highlight off
    // while the sprite still exists and leaves no pointer to it behind.
    UpdateInfo(nullptr);
    // Fetched before the sprite is removed, because the sprite is what leads to the record; the id
    // is needed again further down.
    const haBeing::Info& record = *haBeingRow::RecordOf(released);
    // The newcomer starts where it was let go and flies to its place in the strip.
    eng::Vec2 at = picker->getPosition() + released->getPosition() - strip->getPosition();
    eng::Sprite* joined = haBeingRow::MakeBeingSprite(record);
    joined->setPosition(at);
    eng::MenuItem* crown = MakeCrown(record);
    // The same offset in the crown row, which lies higher than the strip, so the crown starts
    // above its being and not on it.
    crown->setPosition(at);

    picker->removeChild(released, true);
    picker->ReorderItems(kMoveSeconds);
    picker->ResetTouchItem();
    crowns->addChild(crown);
    crowns->ReorderItems(kMoveSeconds);
    strip->addChild(joined);
    strip->ReorderItems(kMoveSeconds);
    AddToArmy(record.id);
    // The strip already holds the newcomer here, so there is a first child to crown.
    if (King() == -1) SetKing(FirstStripBeing());
    haPlayerProfile::Instance()->MarkArmyHintSeen();
    RefreshHint();
    return true;
}

// The way back from strip to picker. The distance counts both up and down, unlike in the picker,
// where only a drag downwards counts.
bool haArmyScreen::TryRemoveReleasedBeing() {
    eng::Sprite* released = strip->releasedItem;
    if (!released || strip->touchedItem) return false;
    if (std::fabs(released->getPositionY()) <= kDropFraction * Height()) return false;

    UpdateInfo(nullptr);
    const haBeing::Info& record = *haBeingRow::RecordOf(released);
    // Looked up by kind id; it may be null, and then only the being is moved.
    eng::MenuItem* crown = crowns->GetCrownItem(record.id);
    eng::Sprite* returned = haBeingRow::MakeBeingSprite(record);
    returned->setPosition(strip->getPosition() + released->getPosition() - picker->getPosition());

    strip->removeChild(released, true);
    strip->ReorderItems(kMoveSeconds);
    strip->ResetTouchItem();
    if (crown) crowns->removeChild(crown, true);
    crowns->ReorderItems(kMoveSeconds);
    picker->addChild(returned);
    picker->ReorderItems(kMoveSeconds);
    RemoveFromArmy(record.id);
    // When the king leaves, the first being left in the strip takes over, or -1 is stored if none
    // is left. This must follow the removal, or the being that is leaving could be chosen again.
    if (King() == record.id) SetKing(strip->getChildrenCount() == 0 ? -1 : FirstStripBeing());
    RefreshHint();
    return true;
}

void haArmyScreen::OnBeingChanged(eng::Sprite* being) { UpdateInfo(being); }

void haArmyScreen::OnBeingSelectedChanged(eng::Sprite* being) { UpdateInfo(being); }

// A being other than the current one opens the panel or moves it. Null, or a second touch on the
// same being, falls through to the closing part, which does nothing when no panel is open.
void haArmyScreen::UpdateInfo(eng::Sprite* being) {
    if (being && being != infoBeing) {
        if (infoBeing) {
            infoBeing->removeChild(infoHighlight, true);
            infoBeing->setZOrder(0);
            removeChild(infoPanel, true);
        }
        // May give null for a kind; the being is then still highlighted and the backdrops still
        // shown, without a panel.
        infoPanel = haInfoMenu::CreateForKind(haBeingRow::RecordOf(being)->id);
        if (infoPanel) {
            // The panel keeps its 2:3 layout, over the backdrop wherever a taller screen puts it.
            infoPanel->setPosition(0, haInfoMenu::kOriginFraction * haAligmentManager::kShortestHeight +
                                          kBackdropY * haAligmentManager::Instance()->ExtraHeight());
            infoPanel->ClipTo(backdrop->getWorldBoundingBox());
            addChild(infoPanel, 0);
        }
        infoHighlight = eng::Sprite::create(ScreenOf(side).highlight);
        infoHighlight->setAnchorPoint({0, 0});
        infoHighlight->setPosition(0, 0);
        // As a child of the being, the highlight travels with it through a drag.
        being->addChild(infoHighlight);
        being->setZOrder(kInfoBeingZ);
        infoBeing = being;
        ShowBackdrops(true);
        return;
    }
    if (!infoBeing) return;
    infoBeing->removeChild(infoHighlight, true);
    if (infoPanel) removeChild(infoPanel, true);
    infoHighlight = nullptr;
    infoPanel = nullptr;
    infoBeing = nullptr;
    ShowBackdrops(false);
}

void haArmyScreen::ShowBackdrops(bool shown) {
    backdrop->setVisible(shown);
    highlightedBackdrop->setVisible(shown);
}

void haArmyScreen::kingCallback(eng::MenuItem* crown) { SetKing(haBeingRow::RecordOf(crown)->id); }

void haArmyScreen::nextCallback() {
    haSettingsManager* settings = haSettingsManager::Instance();
    // Taken before the army is validated but read only afterwards, when a random king is picked
    // from it.
    int* army = side == haBeing::Side::Humans ? settings->humansBeings : settings->afoulBeings;
    if (side == haBeing::Side::Humans)
        settings->ValidateHumans();
    else
        settings->ValidateAfouls();
    // An army drawn at random needs a king too, or a battle on kings could never end.
    if (King() == -1 || !ArmyContains(King())) SetKing(army[settings->GetRandomKing()]);
    haScreenManager* screens = haScreenManager::Instance();
    // Renewed before it is shown, and only after army and king are settled, so that the next
    // screen is built from the final settings.
    screens->RenewScene(ScreenOf(side).next);
    screens->SetScene(ScreenOf(side).next);
}

void haArmyScreen::backCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    if (ScreenOf(side).renewBack) screens->RenewScene(ScreenOf(side).back);
    screens->SetScene(ScreenOf(side).back);
}

void haArmyScreen::keyBackClicked() {
    haButtons::Click();
    // The panel over the screen closes before the screen is left.
    if (infoBeing) {
        UpdateInfo(nullptr);
        return;
    }
    backCallback();
}

// The helpers from here on are the one place where the side picks between the humans' and the
// afoul fields of the settings; an id of -1 as king means that there is none.
bool haArmyScreen::ArmyContains(int id) const {
    const haSettingsManager* settings = haSettingsManager::Instance();
    return side == haBeing::Side::Humans ? settings->ContainsHumansBeing(id) : settings->ContainsAfoulBeing(id);
}

void haArmyScreen::AddToArmy(int id) {
    haSettingsManager* settings = haSettingsManager::Instance();
    if (side == haBeing::Side::Humans)
        settings->AddHumansBeing(id);
    else
        settings->AddAfoulBeing(id);
}

void haArmyScreen::RemoveFromArmy(int id) {
    haSettingsManager* settings = haSettingsManager::Instance();
    if (side == haBeing::Side::Humans)
        settings->RemoveHumansBeing(id);
    else
        settings->RemoveAfoulBeing(id);
}

int haArmyScreen::King() const {
    const haSettingsManager* settings = haSettingsManager::Instance();
    return side == haBeing::Side::Humans ? settings->humansKing : settings->afoulKing;
}

void haArmyScreen::SetKing(int id) {
    haSettingsManager* settings = haSettingsManager::Instance();
    if (side == haBeing::Side::Humans)
        settings->SetHumansKing(id);
    else
        settings->SetAfoulKing(id);
}

// The first in child order, which need not be the leftmost on the screen.
int haArmyScreen::FirstStripBeing() const { return haBeingRow::RecordOf(strip->getChildren().front())->id; }
