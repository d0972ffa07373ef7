/*
 * Shows a panel about one kind of being as pages side by side on a strip that the finger drags.
 * The first page and the page dots are built at once, the other pages on the first touch inside
 * the panel's band. Touches move the strip and measure its speed; on release Settle picks the page
 * to rest on, and update glides the strip there frame by frame. The panel keeps a being's runtime
 * id, not a pointer, and looks the being up again whenever it needs live values.
 */
#include "haInfoMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/Log.h"
#include "haAligmentManager.h"
#include "haButtons.h"
#include "haGameModel.h"
#include "haLocalizationManager.h"
#include "haResourceManager.h"
#include "haScreenManager.h"
#include "scene/Label.h"
#include "scene/RenderBackend.h"
#include "scene/Sprite.h"
#include "scene/Touch.h"

namespace {

// The common page's rows, top to bottom: caption string id and its offset from the page centre.
struct StatRow {
    int captionId;
    float heightFraction;
};
// The order is shared with the two value arrays in BuildBeingCommon: health, attack, defense,
// luck, morale, speed. Health must stay first, since row 0 is the one that gets its maximum added.
constexpr StatRow kStatRows[] = {
    {47, 0.06f}, {45, 0.02f}, {46, -0.02f}, {48, -0.06f}, {51, -0.10f}, {49, -0.14f},
};
constexpr int kStatCount = sizeof kStatRows / sizeof kStatRows[0];
constexpr int kEffectsTitleId = 54;
// "Element: Faith": the caption, then the name of element e at kElementNames + e.
constexpr int kElementCaptionId = 1941;
constexpr int kElementNames = 1950;
// The name keeps left of the numbers' column, where the element stands on the name's row.
constexpr float kNameEndFraction = 0.05f;
constexpr float kElementStartFraction = 0.06f;
// Values end on this column (a fraction of the width from the page centre), right-aligned,
// and keep clear of the captions' column.
constexpr float kValueRoomFraction = 0.25f;
// The least space between a stat's caption and its value.
constexpr float kCaptionGapFraction = 0.02f;

// The format must hold exactly one integer conversion: "ability/ability_%d.png" with 12 gives
// "ability/ability_12.png". A path longer than 63 characters would be cut short.
std::string PicturePath(const char* format, int id) {
    char path[64];
    std::snprintf(path, sizeof path, format, id);
    return path;
}

// Rounds to a whole number for display only: 12.7 is shown as "13".
std::string FormatValue(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

const char* StringOf(int id) { return haLocalizationManager::Instance()->GetString(id); }

// The layout scale is applied to the font here, so callers pass the unscaled size. The position is
// relative to the page's centre.
eng::Label* AddText(eng::Node* page, const std::string& text, const char* font, float fontSize, const eng::Vec2& at) {
    eng::Label* label = eng::Label::create(text, font, fontSize * haAligmentManager::Instance()->scale);
    label->setPosition(at);
    page->addChild(label);
    return label;
}

// Left-aligned text in a box of the given size in design units before the layout scale.
eng::Label* AddBoxedText(eng::Node* page, int stringId, float width, float height, const eng::Vec2& at,
                         eng::VerticalTextAlignment vertical = eng::VerticalTextAlignment::Top) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Label* label = eng::Label::create(StringOf(stringId), haButtons::kTextFont,
                                           metrics->textFontSize * metrics->scale,
                                           eng::Size(width * metrics->scale, height * metrics->scale),
                                           eng::TextAlignment::Left, vertical);
    label->setPosition(at);
    page->addChild(label);
    return label;
}

// The given scale is multiplied by the layout scale, so 1 means the picture's design size.
eng::Sprite* AddPicture(eng::Node* page, const std::string& path, float scale, const eng::Vec2& at) {
    eng::Sprite* picture = eng::Sprite::create(path);
    picture->setScale(scale * haAligmentManager::Instance()->scale);
    picture->setPosition(at);
    page->addChild(picture);
    return picture;
}

}  // namespace

haInfoMenu* haInfoMenu::create(int kindId, int runtimeId) { return eng::create<haInfoMenu>(kindId, runtimeId); }

bool haInfoMenu::init(int kind, int runtime) {
    if (!eng::Layer::init()) return false;
    // The page builders read this record without checking it again, so an unknown kind has to stop
    // here, before Build.
    if (!haResourceManager::Instance()->GetBeingInfo(kind)) {
        eng::Log::error("info panel: the content has no being kind %d, nothing to show", kind);
        return false;
    }
    // A being that cannot be found is no failure: the panel falls back to the values of its kind.
    if (runtime != kNoBeing && !LiveBeing(runtime)) {
        eng::Log::error("info panel: no being %d in a running battle; showing the record of kind %d", runtime,
                        kind);
        runtime = kNoBeing;
    }
    kindId = kind;
    runtimeId = runtime;
    Build();
    return true;
}

// Gives null for a negative id, outside a battle, or when there is no model, so callers need just
// one check. Exists is asked before each Instance.
const haBeing* haInfoMenu::LiveBeing(int runtime) {
    if (runtime < 0 || !haScreenManager::Exists() || !haScreenManager::Instance()->inBattle || !haGameModel::Exists())
        return nullptr;
    return haGameModel::Instance()->GetBeing(runtime);
}

// Needs kindId and runtimeId already set. The dots are children of the panel and not of the strip,
// so they stay in place while the pages slide.
void haInfoMenu::Build() {
    strip = eng::Node::create();
    addChild(strip, kStripDepth, kStripTag);
    BuildBeingCommon(kindId, runtimeId);
    BuildDots();
}

void haInfoMenu::BuildDots() {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    // The effects page exists only in a battle; the dots tell the count before it is built.
    const int pages = InBattle() ? 4 : 3;
    for (int page = 0; page < pages; ++page) {
        // Centres the row of dots: four pages give -1.5, -0.5, 0.5 and 1.5 spacings, three give
        // -1, 0 and 1.
        const float offset = (static_cast<float>(page) - static_cast<float>(pages - 1) / 2) * kDotSpacingFraction;
        eng::Sprite* dot = AddPicture(this, "interface/pageDot.png", kDotScale, metrics->Offset(0.5f + kDotsRight + offset, 0.5f + kDotsHeight));
        dots.push_back(dot);
    }
    RefreshDots();
}

// Follows the page chosen on release, not the strip's position, so the bright dot changes as the
// glide starts and not during the drag.
void haInfoMenu::RefreshDots() {
    for (int page = 0; page < static_cast<int>(dots.size()); ++page)
        dots[page]->setOpacity(page == restingPage ? 255 : kDimDotOpacity);
}

void haInfoMenu::ClipTo(const eng::Rect& area) {
    clipped = true;
    clipArea = area;
}

void haInfoMenu::drawWithChildren(eng::RenderBackend& renderer, const eng::AffineTransform& nodeToWorld,
                                  float opacity) {
    // The push and the pop depend on the same flag and must stay paired around the drawing, or the
    // clip would spill over to whatever is drawn next.
    if (clipped) renderer.pushClip(clipArea);
    eng::Layer::drawWithChildren(renderer, nodeToWorld, opacity);
    if (clipped) renderer.popClip();
}

// A page's origin is the middle of its screen, so the builders give offsets from the centre.
// Neighbouring pages must stand as far apart as PageX moves the strip for one page.
eng::Node* haInfoMenu::AddPage(int index) {
    eng::Node* page = eng::Node::create();
    page->setPosition(haAligmentManager::Instance()->Offset(static_cast<float>(index) + 0.5f, 0.5f));
    strip->addChild(page);
    return page;
}

void haInfoMenu::BuildBeingCommon(int kind, int runtime) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    const haBeing::Info* record = haResourceManager::Instance()->GetBeingInfo(kind);
    commonPage = AddPage(0);

    eng::Sprite* portrait = AddPicture(commonPage, PicturePath("being_great/being_great_%d.jpg", kind), 1,
                                       metrics->Offset(-0.4f, -0.13f));
    // Anchored at its corner, the portrait grows up and to the right from this point.
    portrait->setAnchorPoint({0, 0});
    AddPicture(commonPage, "interface/icons.png", 1, metrics->Offset(0.02f, -0.02f));
    eng::Label* name = AddText(commonPage, StringOf(kind), haButtons::kLabelFont, metrics->labelFontSize,
                               metrics->Offset(-0.4f, 0.09f));
    name->setAnchorPoint({0, 0});
    // A being's element is its first ability's, which decides what its blows beat and what beats it.
    if (const haAbility::Info* first = haResourceManager::Instance()->GetAbilityInfo(record->firstAbilityId)) {
        const std::string text = std::string(StringOf(kElementCaptionId)) + ": " +
                                 StringOf(kElementNames + static_cast<int>(first->element));
        eng::Label* element = AddText(commonPage, text, haButtons::kTextFont, metrics->textFontSize,
                                      metrics->At(kValueColumn, 0.1f));
        element->setAnchorPoint({1, 0});
        haButtons::ShrinkToFit(element, metrics->At(kValueColumn - kElementStartFraction, 0).x);
        // The name gives way only when an element label shares its row; its room runs from its own
        // left edge to kNameEndFraction.
        haButtons::ShrinkToFit(name, metrics->At(kNameEndFraction, 0).x - name->getPositionX());
        elementLabel = element;
    }

    float values[kStatCount] = {record->health, record->attack, record->defense,
                                record->luck,   record->morale, record->speed};
    if (const haBeing* being = LiveBeing(runtime)) {
        const float live[kStatCount] = {being->health,    being->GetAttack(), being->GetDefense(),
                                        being->GetLuck(), being->GetMorale(), being->GetSpeed()};
        // All six values are replaced together, so the page shows either the live being or its
        // kind's record, never a mix.
        std::copy(live, live + kStatCount, values);
    }
    for (int row = 0; row < kStatCount; ++row) {
        float height = kStatRows[row].heightFraction;
        eng::Label* caption = AddText(commonPage, StringOf(kStatRows[row].captionId), haButtons::kTextFont,
                                      metrics->textFontSize, metrics->Offset(0.08f, height));
        caption->setAnchorPoint({0, 0});
        std::string shown = FormatValue(values[row]);
        // In a battle the health is read against its most: "148 / 150".
        if (row == 0 && LiveBeing(runtime)) shown += " / " + FormatValue(record->health);
        eng::Label* value = AddText(commonPage, shown, haButtons::kTextFont, metrics->textFontSize,
                                    metrics->Offset(kValueColumn, height));
        // Anchored on its right edge, so that numbers of different lengths end on the same column.
        value->setAnchorPoint({1, 0});
        // A long caption ("Здароўе") leaves the value less room than its column has.
        const float captionEnd = caption->getPositionX() + caption->getContentSize().width * caption->getScaleX();
        // The smaller of two rooms wins: the column's own width, and what the caption leaves after
        // the gap. If the column allows 120, the value ends at 300, the caption ends at 190 and
        // the gap is 10, the value gets 100.
        const float room = std::min(metrics->Offset(kValueColumn - kValueRoomFraction, 0).x,
                                    value->getPositionX() - captionEnd - metrics->Offset(kCaptionGapFraction, 0).x);
        haButtons::ShrinkToFit(value, room);
    }
}

void haInfoMenu::BuildBeingAbilities(int kind) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    const haBeing::Info* record = haResourceManager::Instance()->GetBeingInfo(kind);
    abilitiesPage = AddPage(1);
    struct Slot {
        int abilityId;
        float iconHeight, nameHeight, descriptionHeight;
    };
    // The second ability repeats the first one's layout 0.16 lower; a change to one row of heights
    // needs the same change in the other.
    const Slot slots[] = {
        {record->firstAbilityId, 0.08f, 0.12f, 0.06f},
        {record->secondAbilityId, -0.08f, -0.04f, -0.1f},
    };
    for (const Slot& slot : slots) {
        if (!haResourceManager::Instance()->GetAbilityInfo(slot.abilityId)) {
            eng::Log::error("info panel: being kind %d names ability %d, which the content does not have", kind,
                            slot.abilityId);
            // Only this slot stays empty; the other ability is still shown.
            continue;
        }
        AddPicture(abilitiesPage, PicturePath("ability/ability_%d.png", slot.abilityId), 1,
                   metrics->Offset(-0.35f, slot.iconHeight));
        // An ability's id is also the string id of its name, and its description lies
        // kDescriptionOffset further on.
        AddBoxedText(abilitiesPage, slot.abilityId, 440, 40, metrics->Offset(0.1f, slot.nameHeight));
        AddBoxedText(abilitiesPage, slot.abilityId + haLocalizationManager::kDescriptionOffset, 440, 80,
                     metrics->Offset(0.1f, slot.descriptionHeight));
    }
}

void haInfoMenu::BuildBeingDesc(int kind) {
    descriptionPage = AddPage(2);
    AddBoxedText(descriptionPage, kind + haLocalizationManager::kDescriptionOffset, 580, 360, {0, 0}, eng::VerticalTextAlignment::Center);
}

void haInfoMenu::BuildBeingEffects(int runtime) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    // The page is added before the being is looked up, so the fourth dot has a page even if the
    // being has gone since the panel opened.
    effectsPage = AddPage(3);
    AddText(effectsPage, StringOf(kEffectsTitleId), haButtons::kLabelFont, metrics->labelFontSize,
            metrics->Offset(-0.25f, 0.13f));
    const haBeing* being = LiveBeing(runtime);
    if (!being) return;
    for (int slot = 0; slot < being->postEffectCount; ++slot) {
        // An effect carries an ability's id, which gives both its picture and its name.
        int effectId = being->postEffects[slot].id;
        // Each effect stands 0.05 below the one before: slot 2 has its picture at 0.07 - 0.10 =
        // -0.03.
        float offset = 0.05f * static_cast<float>(slot);
        AddPicture(effectsPage, PicturePath("ability/ability_%d.png", effectId), 0.4f,
                   metrics->Offset(-0.35f, 0.07f - offset));
        AddBoxedText(effectsPage, effectId, 440, 40, metrics->Offset(0.05f, 0.065f - offset));
    }
}

void haInfoMenu::onEnter() {
    eng::Layer::onEnter();
    scheduleUpdate(haButtons::kFrameInterval);
    registerTouchHandler(haButtons::kDragTouchPriority, false);
}

void haInfoMenu::onExit() {
    unregisterTouchHandler();
    eng::Layer::onExit();
}

// Claims the touch both inside and outside the band. One outside leaves touchId alone, so its
// later moves and release do not drag the strip.
bool haInfoMenu::ccTouchBegan(eng::Touch* touch) {
    // The band is laid out, as the panel is, on the 2:3 screen, whatever the screen's height.
    const float height = haAligmentManager::kShortestHeight;
    // Turns the panel's own coordinates into a fraction of the height counted downwards: a local y
    // of -kOriginFraction * height gives 1, the bottom, and one full height above that gives 0,
    // the top.
    const float fromTop = 1 - (convertToNodeSpace(touch->getLocation()).y + kOriginFraction * height) / height;
    if (fromTop < kBandTop || fromTop > kBandBottom) {
        // The panel does not remove itself here; it only raises the flag.
        if (InBattle()) closeRequested = true;
        return true;
    }
    // The finger catches the strip wherever its glide has brought it.
    settling = false;
    // Without this, a touch that never moves could be settled with the speed of an earlier drag.
    velocity = 0;
    touchId = touch->getId();
    // abilitiesPage stands for all the late pages, so they are built once. They must exist before
    // the strip is dragged, as LastPage looks at effectsPage. The effects listed are those the
    // being has at this moment.
    if (!abilitiesPage) {
        BuildBeingAbilities(kindId);
        BuildBeingDesc(kindId);
        if (InBattle()) BuildBeingEffects(runtimeId);
    }
    return true;
}

void haInfoMenu::ccTouchMoved(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    strip->setPositionX(strip->getPositionX() + dx);
    // Positive when the finger moves left, towards later pages: -10 in a frame of 0.02 s gives 500
    // per second. Each move overwrites the last, so the release sees the speed of the final one.
    velocity = -dx / lastFrameSeconds;
}

void haInfoMenu::ccTouchEnded(eng::Touch* touch) { EndDrag(touch); }

void haInfoMenu::ccTouchCancelled(eng::Touch* touch) { EndDrag(touch); }

// A cancelled touch settles just like a released one, so the strip does not stay between pages.
// Clearing touchId is what lets update start the glide.
void haInfoMenu::EndDrag(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    Settle();
    touchId = -1;
}

// The effects page is the only optional one, so its presence decides the last index.
int haInfoMenu::LastPage() const { return effectsPage ? 3 : 2; }

float haInfoMenu::MinStripX() const { return PageX(LastPage()); }

// Pages lie to the right, so the strip moves left to show them: with a width of 640, page 2 rests
// at -1280.
float haInfoMenu::PageX(int page) { return -static_cast<float>(page) * haAligmentManager::Instance()->size.width; }

// Picks the page to rest on and sets up the glide. A slow release goes to the nearest page, a
// flick to the next one in its direction. With a width of 640 and the strip at -200, shown is
// 0.3125: a slow release gives page 0, a forward flick 0 + 1 = 1, a backward flick 1 - 1 = 0.
void haInfoMenu::Settle() {
    const float width = haAligmentManager::Instance()->size.width;
    // How many pages the strip has moved left of the first, in fractions.
    const float shown = -strip->getPositionX() / width;
    int page = static_cast<int>(std::lround(shown));
    if (velocity > kFlickSpeed) page = static_cast<int>(std::floor(shown)) + 1;
    if (velocity < -kFlickSpeed) page = static_cast<int>(std::ceil(shown)) - 1;
    // A flick beyond either end, such as -1 from the first page, comes back to an existing page.
    restingPage = std::clamp(page, 0, LastPage());
    velocity = 0;
    settleFrom = strip->getPositionX();
    settleTo = PageX(restingPage);
    settleElapsed = 0;
    // A strip already in place needs no glide.
    settling = settleFrom != settleTo;
    RefreshDots();
}

void haInfoMenu::update(float dt) {
    // A frame of zero length is not kept, because ccTouchMoved divides by this value.
    if (dt > 0) lastFrameSeconds = dt;
    // While a finger holds the strip, only its moves may set the position.
    if (!settling || touchId != -1) return;
    settleElapsed += dt;
    const float t = std::min(1.0f, settleElapsed / kSettleSeconds);
    // Starts fast and slows towards the page: at half the time the strip has covered 1 - 0.125 =
    // 0.875 of the way.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    strip->setPositionX(settleFrom + (settleTo - settleFrom) * eased);
    // With t capped at 1 the last step lands on the target, however long the frame was.
    if (t >= 1) settling = false;
}
