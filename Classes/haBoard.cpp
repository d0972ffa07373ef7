/*
 * Draws a battle, passes the player's touches to the game controller and plays back what the
 * controller reports. Some reports change the picture at once; walks, hits, removals and other
 * effects are stored as records, per being and per layer. On each frame update lets the controller
 * run, then PlaybackStep plays the closed layers in order, and FinishPlayback tells the controller
 * that the effects are done. The lists beingSprites and records run in parallel, so an entry must
 * be added to or erased from both. StartBattle has to fill the model before the sprites are built
 * from it.
 */
#include "haBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/Log.h"
#include "haAbilityController.h"
#include "haAligmentManager.h"
#include "haBattleSave.h"
#include "haButtons.h"
#include "haCard.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haHistoryManager.h"
#include "haInfoMenu.h"
#include "haLocalizationManager.h"
#include "haMapMenu.h"
#include "haOnlineSession.h"
#include "haQueue.h"
#include "haPlayerProfile.h"
#include "haRefusalNotice.h"
#include "haResourceManager.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "haSoundManager.h"
#include "haTerrainCard.h"
#include "scene/Actions.h"
#include "scene/Animation.h"
#include "scene/AudioEngine.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Touch.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kProjectileFadeSeconds = 1.0f;
// Flight time grows with distance: 400 units take 0.2 s at normal speed, before Paced shortens it.
constexpr float kProjectileSecondsPerUnit = 0.0005f;
// A being taken back over 300 units slides for 0.3 s. This time does not go through Paced, so the
// animation speed setting leaves it alone.
constexpr float kRollBackSecondsPerUnit = 0.001f;
constexpr float kFaeryFrameSeconds = 0.06f;
// The left edge of the battle's title, from the board's centre.
constexpr float kTitleLeftFraction = -0.39f;
// The sheet is cut into square frames of this side, four to a row; PlayFaery reads two rows of
// them.
constexpr int kFaeryFrameSize = 64;
constexpr int kFaeryFramesPerRow = 4;
// Previews and rising numbers, in cells and in fractions of the base text size.
constexpr float kPreviewSizeFactor = 0.9f;
constexpr float kPreviewRowCells = 0.17f;
// Numbers landing on one being in one layer start this many cells apart.
constexpr float kStaggerCells = 0.3f;
constexpr float kTurnSignSizeFactor = 0.8f;
// The turn sign keeps left of this point, leaving the strip's right end to the coming turns
// with a gap a long sign (Russian, Belarusian) does not close.
constexpr float kTurnSignRightFraction = 0.12f;
constexpr float kTurnSignGapFraction = 0.03f;
// The turn-order faces: their size against a cell, their spacing, the right end of the row
// (clear of the frame's corner ornament, as the mode caption keeps clear of the other one).
constexpr float kFaceScale = 0.34f;
constexpr float kFaceSpacingFraction = 0.05f;
constexpr float kFacesRightFraction = 0.39f;
// The acting being's face stays fully opaque, so the ones that wait look fainter beside it.
constexpr std::uint8_t kLaterFaceOpacity = 190;

const haAligmentManager& Metrics() { return *haAligmentManager::Instance(); }
float W() { return Metrics().size.width; }
float H() { return Metrics().size.height; }
float S() { return Metrics().scale; }
// The base text size of the board's numbers and title.
float F() { return Metrics().textFontSize; }

// Heights given as fractions of the 2:3 screen, from the board's centre, in the three bands of
// the battle screen. On a taller screen the strip above the board keeps to the top edge and the
// strip below to the bottom edge, each grown by its share of the extra height; the board keeps
// its size between them.
constexpr float kShortestHeight = haAligmentManager::kShortestHeight;
float Extra() { return Metrics().ExtraHeight(); }
// The strip above the board takes a share of the extra height, but no more than the cap;
// BottomStripExtra gets whatever is left, so the two always add up to Extra.
float TopStripExtra() { return std::min(haBoard::kTopStripShare * Extra(), haBoard::kTopStripMost); }
float BottomStripExtra() { return Extra() - TopStripExtra(); }
// With 200 units of extra height, 60 of them in the top strip, TopY moves a point up by 100,
// BoardY by 100 - 60 = 40, and BottomY moves it down by 100. The strip below thus gains 40 + 100 =
// 140, the rest of the 200. With no extra height the three functions agree.
float TopY(float fraction) { return fraction * kShortestHeight + 0.5f * Extra(); }
float BoardY(float fraction) { return fraction * kShortestHeight + 0.5f * Extra() - TopStripExtra(); }
float BottomY(float fraction) { return fraction * kShortestHeight - 0.5f * Extra(); }
// In the tall layout the turn order has a row of its own between the title's and the board.
constexpr float kTallFacesTop = 0.455f;
constexpr float kTallFaceGap = 8;
constexpr float kTallFaceLargest = 0.8f;
// The ability cards' frame, and the room kept about them in the strip below the board.
constexpr float kCardFrameSize = 104;
// Kept free twice, above and below the cards, wherever the room for them is reckoned.
constexpr float kCardMargin = 16;
constexpr float kLargestCardScale = 2.4f;
// Between the board and the grown cards, the acting being's line, where the screen can spare it.
constexpr float kActingLineRoom = 48;
float ActingLineRoom() {
    // The line gets its room only from 16 + 16 + 104 + 48 = 184 units of extra strip on. At
    // exactly 184 the cards are left 104 units, their frame at scale 1, so the line never pushes
    // them below their normal size.
    return BottomStripExtra() - 2 * kCardMargin - kCardFrameSize >= kActingLineRoom ? kActingLineRoom : 0.0f;
}

// The pattern must hold exactly one %d. A text longer than 63 characters is cut off by snprintf,
// which here would give a wrong picture path.
std::string Format(const char* pattern, int number) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

// A point of a being sprite given in cells, in the sprite's own unscaled space.
eng::Vec2 InSprite(float cellsX, float cellsY) {
    // Children of a being sprite are scaled along with it by S, so the offset is divided by S
    // first. With a cell of 90 and S of 1.5, half a cell is 30 here and is drawn as 45.
    return {cellsX * haBoard::Cell() / S(), cellsY * haBoard::Cell() / S()};
}

// Returns the new sprite already added to its parent, unscaled, so callers chain setScale where
// they need it. Anchoring at the corner lets an overlay at {0, 0} cover its parent from the same
// corner. Many callers pass one constant as both z and tag, which makes such a tag the drawing
// order too.
eng::Sprite* AddPicture(eng::Node* parent, const std::string& picture, const eng::Vec2& at, int z, int tag,
                        bool anchoredAtCorner) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (anchoredAtCorner) sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    parent->addChild(sprite, z, tag);
    return sprite;
}

// A bar or a radial sweep of a picture, anchored at its corner in a frame of the same size.
eng::ProgressTimer* AddProgress(eng::Node* frame, const std::string& picture, eng::ProgressTimer::Type type, int z,
                                int tag, float percentage) {
    // The bar hangs in a frame that is itself a child of the being sprite, so code that updates it
    // must look up the frame's tag first and the bar's tag inside it.
    eng::ProgressTimer* progress = eng::ProgressTimer::create(eng::Sprite::create(picture));
    progress->setType(type);
    progress->setAnchorPoint({0, 0});
    progress->setPosition({0, 0});
    progress->setPercentage(percentage);
    frame->addChild(progress, z, tag);
    return progress;
}

// The cast is unchecked. AddBeing puts the being into its sprite's user data and OnSelected puts
// the owner into an ability icon's; pass only those two kinds of node here.
haBeing* BeingOf(const eng::Node* sprite) { return static_cast<haBeing*>(sprite->getUserData()); }

int AbilityIdOf(const haBeing& being, int slot) {
    // An empty slot has no info and gives -1. The slot must be 0 or 1, as nothing here checks it.
    const haAbility::Info* info = being.abilities[slot].info;
    return info ? info->id : -1;
}

float HealthPercent(const haBeing* being) {
    // A being with no record, or with a record whose full health is zero or less, shows an empty
    // bar instead of being divided by zero.
    if (!being->info || being->info->health <= 0) return 0.0f;
    return being->health / being->info->health * 100.0f;
}

// Null means the type has no stat picture of its own. PlayRecord then shows the ability's icon
// alone, without a number.
const char* StatPicture(haAbility::Type type) {
    switch (type) {
        case haAbility::Type::Attack: return "interface/attack.png";
        case haAbility::Type::Defense: return "interface/defense.png";
        case haAbility::Type::Luck: return "interface/luck.png";
        case haAbility::Type::Speed: return "interface/speed.png";
        case haAbility::Type::Morale: return "interface/morale.png";
        default: return nullptr;
    }
}

// Types that act on health share the health picture and the rest fall back to StatPicture. A null
// from there means that ShowPreviewNumber draws nothing.
const char* PreviewPicture(haAbility::Type type) {
    switch (type) {
        case haAbility::Type::Health:
        case haAbility::Type::Perforator:
        case haAbility::Type::Resurrection:
        case haAbility::Type::TwoStage:
        case haAbility::Type::Explosion: return "interface/health.png";
        default: return StatPicture(type);
    }
}

const char* PurposePicture(haAbility::Purpose purpose) {
    switch (purpose) {
        case haAbility::Purpose::Neighbor: return "interface/neighbor.png";
        case haAbility::Purpose::Massive: return "interface/massive.png";
        // An ability on the actor itself gets the plain frame, not a crosshair: it is no attack.
        case haAbility::Purpose::Own:
        case haAbility::Purpose::Position: return "interface/position.png";
        case haAbility::Purpose::Dotted: return "interface/dotted.png";
    }
    // Reached only by a value outside the enumeration. With no default label in the switch, a
    // compiler can still warn when a purpose is added and not handled.
    return "interface/dotted.png";
}

eng::Color3B NumberColour(float value) {
    // Zero counts as a gain and is shown green.
    return value < 0 ? eng::Color3B{255, 0, 0} : eng::Color3B{0, 255, 0};
}

eng::Color3B SideColour(haBeing::Side side) {
    return side == haBeing::Side::Afoul ? eng::Color3B{255, 160, 150} : eng::Color3B{170, 210, 255};
}

// The board's top and bottom edges, in board coordinates.
float BoardTop() { return haBoard::CellCentre(0, haMap::kRows - 1).y + 0.5f * haBoard::Cell(); }
float BoardBottom() { return haBoard::CellCentre(0, 0).y - 0.5f * haBoard::Cell(); }

void SetChildVisible(eng::Node* parent, int tag, bool visible) {
    // A missing child is passed over, since not every being carries every bar: the capture frame,
    // for one, hangs on the flag's holder alone.
    if (eng::Node* child = parent->getChildByTag(tag)) child->setVisible(visible);
}

// getChildByTag gives one child at a time, so the loop runs until none with the tag is left. This
// also clears pictures that were added twice.
void RemoveChildrenByTag(eng::Node* parent, int tag) {
    while (eng::Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}

}  // namespace

haBoard* haBoard::create() { return eng::create<haBoard>(); }

float haBoard::Cell() { return Metrics().Cell(); }

eng::Vec2 haBoard::CellCentre(int column, int row) {
    // The board's origin is the screen's centre. Column 0 starts at -0.482 of the width and the
    // added 0.5 moves from the cell's corner to its middle; rows count upwards from the bottom.
    return {-0.482f * W() + (static_cast<float>(column) + 0.5f) * Cell(),
            BoardY(-0.36f) + (static_cast<float>(row) + 0.5f) * Cell()};
}

eng::Vec2 haBoard::HomePoint(int column, int row) {
    // Where a being's sprite stands at rest at the start and whenever the scene is entered. It is
    // reckoned apart from CellCentre and may differ from it slightly, so code that turns a
    // sprite's position back into a cell has to round, as OnSwitchMove does.
    return {-0.412f * W() + static_cast<float>(column) * Cell(), BoardY(-0.405f) + static_cast<float>(row + 1) * Cell()};
}

bool haBoard::CellAt(const eng::Vec2& screenPoint, int& column, int& row) {
    // Takes screen coordinates with the origin at the lower left corner, unlike CellCentre: 0.018
    // of the width here is -0.482 from the centre, the same left edge. Outside the board it
    // returns false and leaves column and row as they were.
    const float left = 0.018f * W();
    const float bottom = BoardY(0.141f - 0.5f) + 0.5f * H();
    const float top = BoardY(0.967f - 0.5f) + 0.5f * H();
    if (!(screenPoint.x > left && screenPoint.x < 0.979f * W() && screenPoint.y > bottom && screenPoint.y < top))
        return false;
    // The touch area is given in fractions of the screen and need not be a whole number of cells,
    // so a touch at its far edge could yield an index one too high. The clamp keeps it in the last
    // column, and the next line does the same for rows.
    column = std::clamp(static_cast<int>(std::floor((screenPoint.x - left) / Cell())), 0, haMap::kColumns - 1);
    row = std::clamp(static_cast<int>(std::floor((screenPoint.y - bottom) / Cell())), 0, haMap::kRows - 1);
    return true;
}

bool haBoard::IsTall() { return Metrics().IsTall(); }

float haBoard::CardScale() {
    if (!IsTall()) return S();
    // With 200 units of extra strip the cards have 200 - 32 - 48 = 120 units, so they grow to 120
    // / 104, about 1.15 times. The result includes S and can be given to setScale directly.
    return std::clamp((BottomStripExtra() - 2 * kCardMargin - ActingLineRoom()) / kCardFrameSize, 1.0f,
                      kLargestCardScale) *
           S();
}

eng::Vec2 haBoard::CardCentre(int slot) {
    const float side = static_cast<float>(slot);
    // Beside the buttons at the bottom edge; on a tall screen, grown, in a row of their own
    // above them, in the height the screen adds.
    if (!IsTall()) return {-0.392f * W() + 0.19f * W() * side, BottomY(-0.43f)};
    // The two cards stand at -0.23 and +0.23 of the width. Half of the strip's extra height, less
    // the acting line's room, centres them between the bottom row and that line.
    return {(-0.23f + 0.46f * side) * W(), BottomY(0.14f - 0.5f) + 0.5f * (BottomStripExtra() - ActingLineRoom())};
}

eng::Vec2 haBoard::MenuButtonPoint() { return {(IsTall() ? 0.22f : 0.39f) * W(), BottomY(-0.43f)}; }

// With the cards in a row of their own above, the buttons spread over the bottom row, the
// menu's clear of the corner ornament.
eng::Vec2 haBoard::NextButtonPoint() { return {(IsTall() ? -0.22f : 0.0f) * W(), BottomY(0.07f - 0.5f)}; }

eng::Vec2 haBoard::PanelCentre() { return {0, BoardY(0.04f)}; }

int haBoard::AbilitySlotAt(const eng::Vec2& screenPoint) {
    // Half the side of the square that takes the touch, growing with the card. On a short screen
    // it is 0.075 of the width while the cards stand 0.19 apart; at the largest scale, 2.4, it is
    // 0.18 against 0.46. The squares do not overlap, and at most one slot can match.
    const float half = 0.075f * W() * CardScale() / S();
    const eng::Vec2 point = screenPoint - Metrics().At(0.5f, 0.5f);
    for (int slot = 0; slot < 2; ++slot) {
        const eng::Vec2 centre = CardCentre(slot);
        if (std::fabs(point.x - centre.x) < half && std::fabs(point.y - centre.y) < half) return slot;
    }
    // No card was touched; callers compare the slot with zero.
    return -1;
}

float haBoard::PointerAngle(float dx, float dy) {
    // Gives degrees from 0 to 360 for a direction. Straight up (0, 1) gives 180, right (1, 0)
    // gives 90 + 180 = 270, left (-1, 0) gives -90 + 180 = 90, and straight down gives 360. A zero
    // vector has no direction and gives 0 before the division is reached.
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return a NaN, hence the clamp.
    const float degrees = std::acos(std::clamp(dy / length, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    return degrees * (dx < 0 ? -1.0f : 1.0f) + 180.0f;
}

float haBoard::Paced(float seconds) {
    // For lengths of animations: one second becomes 0.5 at Fast and 0 at Instant. Anything that
    // must stay visible at Instant needs a time of its own, as kInstantHoldSeconds is for the
    // numbers.
    switch (haPlayerProfile::Instance()->animationSpeed) {
        case haPlayerProfile::AnimationSpeed::Normal: return seconds;
        case haPlayerProfile::AnimationSpeed::Fast: return seconds / 2;
        case haPlayerProfile::AnimationSpeed::Instant: return 0;
    }
    return seconds;
}

bool haBoard::IsInstant() {
    return haPlayerProfile::Instance()->animationSpeed == haPlayerProfile::AnimationSpeed::Instant;
}

float haBoard::PauseRate() {
    // A factor on the time given to the controller, the inverse of how Paced treats a length: a
    // pause of one second takes half a second at Fast and a quarter at Instant.
    switch (haPlayerProfile::Instance()->animationSpeed) {
        case haPlayerProfile::AnimationSpeed::Normal: return 1;
        case haPlayerProfile::AnimationSpeed::Fast: return 2;
        // Still a beat between turns, so the player sees whose turn it is.
        case haPlayerProfile::AnimationSpeed::Instant: return 4;
    }
    return 1;
}

// ---- building ----

eng::ComposedNode* haBoard::CreateBackdrop(const eng::Vec2& boardCentre) {
    eng::ComposedNode* backdrop = eng::ComposedNode::create(Metrics().size);
    haButtons::AddBackground(backdrop);
    // Map and grid share one centre and one scale, so the grid's lines stay on the map's cells.
    const eng::Vec2 mapCentre = boardCentre + eng::Vec2(0, BoardY(0.054f));
    const std::string mapPicture = haMapMenu::MapPicturePath(haSettingsManager::Instance()->map);
    AddPicture(backdrop, mapPicture, mapCentre, 0, eng::kInvalidTag, false)->setScale(S());
    AddPicture(backdrop, "interface/grid.png", mapCentre, 0, eng::kInvalidTag, false)->setScale(S());
    return backdrop;
}

bool haBoard::init() {
    if (!eng::Layer::init()) return false;
    // Read before StartBattle and kept, because BuildButtons and OnGameEnd choose by it later.
    online = haOnlineSession::Instance()->IsInBattle();
    // The order of these steps matters. The cells and beings are read from the model that
    // StartBattle fills, the capture bar that OnSwitchMove rebuilds hangs on a being's sprite, and
    // BuildTurnSigns places its labels at the turnSignLeft that BuildTitle works out.
    const bool resumed = StartBattle();
    BuildCells();
    BuildBeings(resumed);
    BuildButtons();
    // Starts a playback before the first turn. With no layer open it ends at the next
    // PlaybackStep, which tells the controller that the effects are done.
    OnSwitchMove();
    moveActions.reserve(20);
    BuildTitle();
    BuildTurnSigns();
    BuildPanelBacking();
    return true;
}

bool haBoard::StartBattle() {
    auto listeners = haGameController::Listeners::AllPresentation(this);
    // An ability reports to the board only while its being's buttons are shown.
    listeners.ability = nullptr;
    // The seed is taken from the settings along with the start, so whoever sets up a repeatable
    // battle must put it there before the board is created.
    haGameController& controller = haGameController::StartBattle(listeners, haSettingsManager::Instance()->TakeBattleSeed());
    if (haOnlineMatch* match = haOnlineSession::Instance()->Match(); match && haOnlineSession::Instance()->IsInBattle()) {
        // Online, a battle is come back to through its room, and the save keeps the battle on
        // this device that an online one must not replace.
        match->BeginBattle(controller);
        return false;
    }
    controller.SetTurnStartHook([] { haBattleSave::Instance()->SaveTurnStart(); });
    // Continue lays the saved battle over the fresh one; any other battle replaces the save.
    haBattleSave* save = haBattleSave::Instance();
    // The hook holds this board, so the destructor has to clear it. It is set before the save is
    // applied or begun, so that a failure reported from there on finds it.
    save->SetWriteFailureHook([this](haBattleSave::WriteFailure why) { ShowUnsaved(why); });
    // True means the model now holds the saved battle, and BuildBeings must correct the starting
    // line-up by it.
    const bool resumed = save->ApplyToNewBattle(*haGameModel::Instance());
    if (!resumed) save->BeginBattle();
    return resumed;
}

void haBoard::BuildCells() {
    haMap& map = haGameModel::Instance()->map;
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            const eng::Vec2 centre = CellCentre(x, y);
            // Each cell gets a marker for either side, both hidden; ShowCellMarkers later shows
            // the one of the side to move. They have no callback, as CellAt and the controller
            // decide what a touch on a cell does.
            for (auto* markers : {&humansMarkers, &afoulMarkers}) {
                const char* picture =
                    markers == &humansMarkers ? "interface/humansMoveable.png" : "interface/afoulMoveable.png";
                eng::MenuItem* marker = eng::MenuItem::create(picture, "interface/position.png", nullptr);
                marker->setPosition(centre);
                marker->setScale(S());
                marker->setVisible(false);
                addChild(marker, kMarkerZ, kMarkerTag);
                (*markers)[CellIndex(x, y)] = marker;
            }
            const haPosition* position = map.GetPosition(x, y);
            // Plain ground gets no picture; other kinds of cell are drawn once here, under their
            // own z.
            if (position->info && position->info->type != haPosition::Type::Nothing)
                AddPicture(this, Format("position/position_%d.png", position->info->id), centre, kPositionKindZ,
                           kPositionKindTag, false)
                    ->setScale(S());
        }
    }
}

void haBoard::BuildBeings(bool resumed) {
    haGameModel& model = *haGameModel::Instance();
    // The order in the army is the column: one side fills the top row, the other row 0. An empty
    // slot leaves its column free. Passing the current size as the index makes AddBeing append.
    for (int order = 0; order < haPlayer::kSlots; ++order)
        if (haBeing* being = model.afoul.GetBeingByOrder(order)) {
            const eng::Vec2 at = HomePoint(order, haMap::kRows - 1);
            AddBeing(being->runtimeId, static_cast<int>(beingSprites.size()), at.x, at.y);
        }
    for (int order = 0; order < haPlayer::kSlots; ++order)
        if (haBeing* being = model.humans.GetBeingByOrder(order)) {
            const eng::Vec2 at = HomePoint(order, 0);
            AddBeing(being->runtimeId, static_cast<int>(beingSprites.size()), at.x, at.y);
        }
    // Comes last, since it removes and adds sprites by comparing those already made with the
    // resumed model.
    if (resumed) ShowResumedBattle();
}

void haBoard::BuildButtons() {
    nextButton = eng::MenuItem::create("interface/next.png", "interface/nextOver.png", "interface/nextDisabled.png",
                                       [this](eng::MenuItem*) { nextCallback(); });
    backButton = eng::MenuItem::create("interface/back.png", "interface/backOver.png", "interface/backDisabled.png",
                                       [this](eng::MenuItem*) { backCallback(); });
    nextButton->setPosition(NextButtonPoint());
    backButton->setPosition(NextButtonPoint() + eng::Vec2((IsTall() ? 0.22f : 0.195f) * W(), 0));
    nextButton->setScale(S());
    backButton->setScale(S());
    // Nobody takes back a turn the other device has seen.
    backButton->setVisible(!online);
    eng::Menu* menu = eng::Menu::createWithItems({nextButton, backButton});
    // The board's origin is the screen centre already.
    menu->setPosition(0, 0);
    addChild(menu, kControlsZ, kControlsTag);
    // Nobody may pass a turn before the first one has begun.
    RefreshButtons(haGameController::Instance()->IsInputBlocked());
}

void haBoard::BuildTitle() {
    // The mode's name sits in the thin strip of frame above the board: at this size its
    // descenders just meet the board's edge and its capitals the screen's top. It starts right
    // of the frame's corner ornament and stands on a plate, as the frame's lines run behind it.
    eng::Label* title = eng::Label::create(
        haLocalizationManager::Instance()->GetString(static_cast<int>(haSettingsManager::Instance()->gameMode)),
        haButtons::kTextFont, F() * S());
    // Anchored at its lower left corner, so the position is the title's left edge and the sign can
    // start at that plus the title's width.
    title->setAnchorPoint({0, 0});
    const float titleHeight = title->getContentSize().height;
    // Where the strip is thin its capitals meet the screen's top; a tall screen has room for its whole line.
    const float titleY = IsTall() ? std::min(TopY(0.46f), 0.5f * H() - titleHeight) : TopY(0.46f);
    title->setPosition(kTitleLeftFraction * W(), titleY);
    // AddBacking takes its lower and upper edge as fractions of the title's height, measured from
    // the title's own bottom. The plate reaches up to the screen's top; on a short screen it
    // reaches down to the board, on a tall one just 5 percent below the text.
    const float backingBottom = IsTall() ? title->getPositionY() - 0.05f * titleHeight : BoardTop();
    if (titleHeight > 0)
        haButtons::AddBacking(title, (backingBottom - title->getPositionY()) / titleHeight,
                              (0.5f * H() - title->getPositionY()) / titleHeight);
    addChild(title, kControlsZ, kControlsTag);
    // Depends on the length of the title in the current language, so it must be set before any
    // turn sign is made.
    turnSignLeft = title->getPositionX() + title->getContentSize().width + kTurnSignGapFraction * W();
}

void haBoard::BuildPanelBacking() {
    const eng::Vec2 panelCentre = PanelCentre();
    // Both pictures stay on the board hidden and are shown and hidden together with the
    // information panel. The second one's box is also what the panel is clipped to.
    substrate = AddPicture(this, "interface/substrate.png", panelCentre, kBackdropZ, kBackdropTag, false);
    substrateOver = AddPicture(this, "interface/substrateOver.png", panelCentre, kPanelFrameZ, kPanelFrameTag, false);
    for (eng::Sprite* panelPart : {substrate, substrateOver}) {
        panelPart->setScale(S());
        panelPart->setVisible(false);
    }
}

haBoard::~haBoard() {
    // The battle may outlive the board (the battle's screen renewed while its model is kept):
    // nothing in it may keep calling a board that is gone.
    haGameController::Detach(haGameController::Listeners::AllPresentation(this));
    // The hook set in StartBattle captured this board and must not be called after it.
    haBattleSave::Instance()->SetWriteFailureHook(nullptr);
    moveActions.clear();
    removeAllChildrenWithCleanup(true);
}

void haBoard::AddBeing(int runtimeId, int index, float x, float y) {
    // Makes the sprite with its crown, timer and health bar. An index equal to the count appends;
    // a smaller one puts the new sprite in place of an entry whose old sprite the caller has
    // already dropped. On failure only the log is written and both lists stay as they were.
    haBeing* being = haGameModel::Instance()->GetBeing(runtimeId);
    if (!being || !being->info) {
        eng::Log::error("board: no being with run-time id %d to show", runtimeId);
        return;
    }
    const int count = static_cast<int>(beingSprites.size());
    // The limit stops only an append. Replacing an entry does not lengthen the list, so it still
    // works when the list is full.
    if (index < 0 || index > count || (index == count && count >= kMaxBeingSprites)) {
        eng::Log::error("board: no room for the sprite of being %d at entry %d of %d", runtimeId, index, count);
        return;
    }
    eng::Sprite* sprite = eng::Sprite::create(Format("being/being_%d.png", being->info->id));
    sprite->setPosition(x, y);
    sprite->setScale(S());
    sprite->setUserData(being);
    addChild(sprite, kLivingZ, kBeingTag);
    if (being->king) AddPicture(sprite, "interface/crown.png", {0, 0}, kCrownTag, kCrownTag, true)->setScale(0.75f);
    eng::Sprite* timerFrame =
        AddPicture(sprite, "interface/timerOver.png", InSprite(0.85f, 0.16f), kTimerFrameTag, kTimerFrameTag, false);
    timerFrame->setScale(0.5f);
    // The sweep starts at the value the queue holds now; later changes come through
    // RefreshTurnIndicators.
    AddProgress(timerFrame, "interface/timer.png", eng::ProgressTimer::Type::Radial, kTimerTag, kTimerTag,
                haGameModel::Instance()->queue.GetTimer(runtimeId));
    eng::Sprite* healthFrame = AddPicture(sprite, "interface/healthBarOver.png", InSprite(0.4f, 0.08f),
                                          kHealthFrameTag, kHealthFrameTag, false);
    AddProgress(healthFrame, "interface/healthBar.png", eng::ProgressTimer::Type::HorizontalBar, kHealthBarTag,
                kHealthBarTag, HealthPercent(being));
    // A being rebuilt while dead (a transformation taken back, say) keeps its bones.
    if (!IsAlive(being)) ShowDeadLook(sprite);

    if (index == count) {
        // Both lists grow together, so the new being has an empty list of records at its own
        // index.
        beingSprites.push_back(sprite);
        records.emplace_back();
    } else {
        // The entry's records are left alone: a transformation is played from that very list, and
        // the being's later records must still follow.
        beingSprites[index] = sprite;
    }
}

int haBoard::IndexOf(int runtimeId) const {
    // Searches by run-time id, as several beings may be of one kind. Indices shift when a being is
    // removed, so a result must not be kept across a removal.
    for (int i = 0; i < static_cast<int>(beingSprites.size()); ++i)
        if (BeingOf(beingSprites[i])->runtimeId == runtimeId) return i;
    return -1;
}

// Returns the being's sprite, not its record; the record is reached through BeingOf. Null means
// that the board does not show the being.
eng::Sprite* haBoard::GetBeing(int runtimeId) const {
    const int index = IndexOf(runtimeId);
    return index < 0 ? nullptr : beingSprites[index];
}

bool haBoard::RemoveBeing(int runtimeId) {
    const int index = IndexOf(runtimeId);
    // A being without a sprite is no error here: the call just returns false.
    if (index < 0) return false;
    RemoveSpriteAt(index);
    return true;
}

void haBoard::RemoveSpriteAt(int index) {
    // Entries after this one move down by one in both lists, so a loop over them must look at the
    // same index again, as UpdateEffects does.
    DropSprite(beingSprites[index]);
    beingSprites.erase(beingSprites.begin() + index);
    records.erase(records.begin() + index);
}

void haBoard::RebuildSpriteAt(int index) {
    // Replaces the sprite but keeps its index, place and waiting records. What hung on the old
    // sprite, such as the ring or the capture bar, and the actions running on it are gone
    // afterwards.
    eng::Sprite* old = beingSprites[index];
    const haBeing* being = BeingOf(old);
    // Without a record there is no picture to change to: the old one stays.
    if (!being->info) {
        eng::Log::error("board: being %d has no record to be redrawn with", being->runtimeId);
        return;
    }
    // Position and id are copied before DropSprite, after which the old sprite must not be
    // touched.
    const eng::Vec2 at = old->getPosition();
    const int runtimeId = being->runtimeId;
    DropSprite(old);
    AddBeing(runtimeId, index, at.x, at.y);
}

void haBoard::DropSprite(eng::Sprite* sprite) {
    // Pointers kept to children of the sprite go with it.
    if (selectionRing && selectionRing->getParent() == sprite) {
        selectionRing = nullptr;
        actingHalo = nullptr;
    }
    if (flagBar && flagBar->getParent() == sprite) flagBar = nullptr;
    // The sprite's entry in beingSprites still points to it after this. The caller has to erase or
    // overwrite that entry at once.
    removeChild(sprite, true);
}

void haBoard::AppendBeing(int runtimeId, int column, int row) {
    const eng::Vec2 at = CellCentre(column, row);
    AddBeing(runtimeId, static_cast<int>(beingSprites.size()), at.x, at.y);
}

void haBoard::ClearEffects() { RemoveChildrenByTag(this, kEffectTag); }

// ---- life in the scene ----

void haBoard::onEnter() {
    // A sprite may have been left mid-walk or placed by AppendBeing, so each one is set to its
    // being's cell according to the model. Beings without a cell stay where they are.
    eng::Layer::onEnter();
    ClearEffects();
    for (eng::Sprite* sprite : beingSprites) {
        const haBeing* being = BeingOf(sprite);
        if (!being->position) continue;
        sprite->setPosition(HomePoint(being->position->x, being->position->y));
    }
    // Paired with onExit, which takes the touch handler away again.
    registerTouchHandler(haButtons::kDragTouchPriority, false);
    scheduleUpdate(haButtons::kFrameInterval);
}

void haBoard::onExit() {
    unregisterTouchHandler();
    // Paused or left: no search thinks on for a battle nobody watches.
    if (haGameController::Exists()) haGameController::Instance()->CancelComputerMove();
    eng::Layer::onExit();
}

void haBoard::update(float dt) {
    // Runs at the real rate, because the lengths measured against it have already been shortened
    // by Paced. Only the controller gets its time multiplied. It also goes on under an open
    // information panel, so a playback that has begun runs to its end there.
    boardTime += dt;
    // The battle stands still while the player reads about a being.
    if (!infoPanel) haGameController::Instance()->update(dt * PauseRate());
    // Fires while the finger is still down. OpenHeldCell clears holdPending first, so one touch
    // opens at most one panel or card.
    if (holdPending && boardTime - touchTime > kLongPressSeconds) OpenHeldCell();
    PlaybackStep();
    BreatheHalo();
}

void haBoard::nextCallback() {
    haButtons::Click();
    haGameController::Instance()->Pass();
}

void haBoard::backCallback() {
    haButtons::Click();
    haHistoryManager::Instance()->RollBack();
}

// ---- touches ----

bool haBoard::ccTouchBegan(eng::Touch* touch) {
    // The touch is claimed in every case, so that its end is reported here too. With the panel
    // open nothing else happens until FinishTouch asks the panel whether it wants to close.
    if (infoPanel) return true;
    // A card is read by then; the next touch puts it away and goes on to do what it does.
    const bool cardWasShown = card != nullptr;
    CloseCard();
    // A tap while the computer's turn plays out hurries it on, a layer at a time.
    if (playing && haGameController::Instance()->IsInputBlocked()) FinishLayerNow();
    const eng::Vec2 point = touch->getLocation();
    int column = 0;
    int row = 0;
    if (CellAt(point, column, row)) {
        // Remembered for the rest of the touch: the long press, the sword and the refusals are all
        // judged against the cell where the finger came down.
        touchColumn = column;
        touchRow = row;
        // Must come before IsAreaArmed is asked, so that the answer reflects what the controller
        // made of this touch.
        haGameController::Instance()->PositionTouchBegin(column, row);
        touchTime = boardTime;
        // A finger held to read an area's numbers must not open a panel.
        holdPending = !IsAreaArmed();
        if (IsAreaArmed()) ShowAreaAt(column, row);
        return true;
    }
    // The cell of an earlier touch must not make a release there look like a long press.
    touchColumn = -1;
    touchRow = -1;
    // BoardTop is in board coordinates, with the origin at the screen's centre, so the screen
    // point has to be converted first.
    if (convertToNodeSpace(point).y > BoardTop()) {
        // Without this check a touch meant to put the card away would open it again at once.
        if (!cardWasShown) ShowLastTurn();
        return true;
    }
    if (int slot = AbilitySlotAt(point); slot >= 0) haGameController::Instance()->AbilityTouch(slot);
    return true;
}

void haBoard::ccTouchMoved(eng::Touch* touch) {
    if (infoPanel) return;
    int column = 0;
    int row = 0;
    // Off the board there is no cell to aim at: the long press is given up and the sword and the
    // area's numbers go.
    if (!CellAt(touch->getLocation(), column, row)) {
        holdPending = false;
        RemoveSword();
        ClearArea();
        return;
    }
    if (IsAreaArmed()) ShowAreaAt(column, row);
    // Only one cell at a time is highlighted, so the previous one is cleared as soon as the finger
    // is over another.
    if (hoverColumn >= 0 && (hoverColumn != column || hoverRow != row)) ForgetHover();
    // Once the finger has left its first cell, coming back to it does not start the wait again,
    // and neither panel nor card opens.
    if (column != touchColumn || row != touchRow) holdPending = false;
    const int cell = CellIndex(column, row);
    // Cells without a visible marker cannot be walked to and get neither highlight nor sword.
    if (!humansMarkers[cell]->isVisible() && !afoulMarkers[cell]->isVisible()) {
        RemoveSword();
        return;
    }
    SetCellHighlighted(column, row, true);
    hoverColumn = column;
    hoverRow = row;
    UpdateSword(column, row);
}

void haBoard::ccTouchEnded(eng::Touch* touch) { FinishTouch(touch); }

void haBoard::ccTouchCancelled(eng::Touch* touch) { FinishTouch(touch); }

void haBoard::FinishTouch(eng::Touch* touch) {
    // A cancelled touch ends the same way as a lifted finger. Hold and area are cleared before the
    // panel is looked at, so nothing of them remains under it.
    holdPending = false;
    ClearArea();
    if (infoPanel) {
        if (InfoPanelAsksToClose()) CloseInfoPanel();
        return;
    }
    // Stay at 0 when CellAt returns false, so onBoard has to be checked before they are used.
    int column = 0;
    int row = 0;
    const bool onBoard = CellAt(touch->getLocation(), column, row);
    // A highlight under a lifted finger would linger until the markers change.
    ForgetHover();
    if (!onBoard) return;
    const bool longPress = column == touchColumn && row == touchRow && boardTime - touchTime > kLongPressSeconds;
    // A long press has had its answer while the finger was down.
    if (longPress) return;
    // Worked out before the controller handles the release, because that call may change the
    // selection and the ability by which the reason is judged.
    const haTargetRefusal::Reason refusal = RefusalAt(column, row);
    haGameController::Instance()->PositionTouchEnd(column, row);
    if (refusal != haTargetRefusal::Reason::None) ShowRefusal(refusal, column, row);
}

void haBoard::OpenHeldCell() {
    holdPending = false;
    // The finger stays down, so the cell's highlight stays with the panel unless it goes now.
    ForgetHover();
    // holdPending is set only by a touch on the board, so the remembered cell is valid here. A
    // being on the cell comes before the terrain under it.
    const haPosition* cell = haGameModel::Instance()->map.GetPosition(touchColumn, touchRow);
    if (const haBeing* being = cell->GetBeing())
        OnInfoScreen(being->info->id, being->runtimeId);
    else if (cell->info)
        ShowCard(haTerrainCard::create(cell->info->id), touchColumn, touchRow);
}

void haBoard::ShowCard(haCard* shown, int column, int row) {
    // One card at most is open. Given null, the function still closes the old card and then stops.
    CloseCard();
    if (!shown) return;
    card = shown;
    const eng::Size& size = card->getContentSize();
    const eng::Vec2 cell = CellCentre(column, row);
    // Above the finger, or under it where the top of the board leaves no room.
    float y = cell.y + 0.6f * Cell() + size.height / 2;
    // With a cell of 90 and a card 200 high the card's centre lies 54 + 100 = 154 above the
    // cell's, which leaves its lower edge 54 above it and so 9 clear of the cell. If its top
    // passed the board's edge, it goes the same distance below.
    if (y + size.height / 2 > BoardTop()) y = cell.y - 0.6f * Cell() - size.height / 2;
    const float half = size.width / 2;
    // Keeps the whole card within 0.48 of the width on either side, however near the edge the cell
    // is.
    const float x = std::clamp(cell.x, -0.48f * W() + half, 0.48f * W() - half);
    card->setPosition(x, y);
    addChild(card, kCardZ, kCardTag);
}

void haBoard::ShowLastTurn() {
    // Given the top row, the card always ends up below it: 0.6 of a cell above that row's centre
    // is already past the board's edge at 0.5.
    ShowCard(haCard::create(haLocalizationManager::Instance()->GetString(haTurnLog::kTitleString), turnLog.LastTurn()),
             haMap::kColumns / 2, haMap::kRows - 1);
}

void haBoard::CloseCard() {
    if (!card) return;
    removeChild(card, true);
    // A null pointer is what ccTouchBegan and CloseTopmost take as no card being open.
    card = nullptr;
}

haTargetRefusal::Reason haBoard::RefusalAt(int column, int row) const {
    const haGameController& controller = *haGameController::Instance();
    // Only a touch the controller will take: its own turn, begun on the board.
    if (touchColumn < 0 || controller.IsInputBlocked() || controller.GetState() == haGameController::NoSelection)
        return haTargetRefusal::Reason::None;
    const haBeing* actor = controller.GetSelectedBeing();
    const haAbility* ability = controller.GetSelectedAbility();
    const haGameModel& model = *haGameModel::Instance();
    const haPosition* cell = model.map.GetPosition(column, row);
    if (!actor || !cell) return haTargetRefusal::Reason::None;
    // With a being selected but no ability armed, the reason concerns walking and unarmed choices;
    // with an ability armed, it is judged for that ability. Whatever cannot be judged gives None,
    // and then no notice appears.
    if (controller.GetState() == haGameController::BeingSelected)
        return haTargetRefusal::ForUnarmed(model, *actor, *cell);
    if (!ability) return haTargetRefusal::Reason::None;
    return haTargetRefusal::For(model, *actor, *ability, *cell);
}

void haBoard::ShowRefusal(haTargetRefusal::Reason reason, int column, int row) {
    eng::Vec2 at = CellCentre(column, row);
    // Above the cell, under it on the top rows, so the finger does not hide it.
    at.y += (row >= haMap::kRows - 2 ? -0.8f : 0.8f) * Cell();
    haRefusalNotice::Show(this, refusalNotice, RefusalString(reason), at, -0.46f * W(), 0.46f * W(), kRefusalZ);
}

void haBoard::ShowUnsaved(haBattleSave::WriteFailure why) {
    // Uses the same notice slot as the refusals, placed over the middle of the board.
    const int text = why == haBattleSave::WriteFailure::DeviceFull ? kUnsavedDeviceFullString : kUnsavedFolderString;
    haRefusalNotice::Show(this, refusalNotice, text, CellCentre(haMap::kColumns / 2, haMap::kRows / 2), -0.46f * W(),
                          0.46f * W(), kRefusalZ);
}

bool haBoard::IsAreaArmed() const {
    const haGameController& controller = *haGameController::Instance();
    const haAbility* ability = controller.GetSelectedAbility();
    // True only while input is open, an ability is selected and that ability is an explosion.
    // ShowAreaAt relies on it for a selected ability that has its info, so ask this first.
    return !controller.IsInputBlocked() && controller.GetState() == haGameController::AbilitySelected && ability &&
           ability->info && ability->info->type == haAbility::Type::Explosion;
}

void haBoard::ShowAreaAt(int column, int row) {
    // Finger movements within one cell change nothing, so the frames and numbers are not rebuilt
    // for them.
    if (column == areaColumn && row == areaRow) return;
    ClearArea();
    // A column of zero or more also tells ClearArea that there is something to remove.
    areaColumn = column;
    areaRow = row;
    const haAbility* ability = haGameController::Instance()->GetSelectedAbility();
    haMap& map = haGameModel::Instance()->map;
    haAbilityController& resolver = *haAbilityController::Instance();
    int mark = 0;
    for (const auto& offset : haAbilityController::kExplosionSquare) {
        haPosition* cell = map.GetPosition(column + offset[0], row + offset[1]);
        // Near the edge part of the square lies off the map and is skipped: the frames fill
        // areaCells from the front without gaps, and the entries left over stay null.
        if (!cell) continue;
        eng::Sprite* frame = AddPicture(this, "interface/position.png", CellCentre(cell->x, cell->y), kAreaZ,
                                        eng::kInvalidTag, false);
        frame->setScale(S());
        frame->setColor(kAreaColour);
        // Over the beings in the square, who must still be told apart.
        frame->setOpacity(kAreaOpacity);
        areaCells[mark++] = frame;
        // The cell is framed in any case, but only a living being on it gets a number.
        if (!cell->TopBeingAlive()) continue;
        haBeing* struck = cell->GetBeing();
        eng::Sprite* sprite = GetBeing(struck->runtimeId);
        if (!sprite) continue;
        // The numbers come from the same resolver for each being struck, since its own traits may
        // change the power. The pure power goes into the second call as its base.
        const float pure = resolver.GetPurePower(ability->owner, *ability->info, struck);
        ShowPreviewNumber(sprite, *ability->info, pure, resolver.GetAddinPower(*ability->info, struck, pure));
    }
}

void haBoard::ClearArea() {
    if (areaColumn < 0) return;
    for (eng::Sprite*& frame : areaCells) {
        if (frame) removeChild(frame, true);
        frame = nullptr;
    }
    // Which beings were given numbers is not recorded, so all are swept. Nothing else is lost by
    // it, as ShowDamage writes no numbers for an explosion.
    for (eng::Sprite* sprite : beingSprites)
        for (int tag : {kPreviewNumberTag, kPreviewPictureTag}) RemoveChildrenByTag(sprite, tag);
    areaColumn = -1;
    areaRow = -1;
}

void haBoard::SetCellHighlighted(int column, int row, bool highlighted) {
    const int cell = CellIndex(column, row);
    // A hidden marker is left alone, so it cannot come back later already highlighted.
    for (eng::MenuItem* marker : {humansMarkers[cell], afoulMarkers[cell]})
        if (marker->isVisible()) marker->setSelected(highlighted);
}

void haBoard::ForgetHover() {
    // A negative column means that no cell is highlighted; calling this again then does nothing.
    if (hoverColumn < 0) return;
    SetCellHighlighted(hoverColumn, hoverRow, false);
    hoverColumn = -1;
    hoverRow = -1;
}

void haBoard::UpdateSword(int column, int row) {
    // The sword points from the touched cell to the one under the finger, which must be one of its
    // eight neighbours. A touch on (3, 2) with the finger on (4, 3) gives (1, 1) and an angle of
    // 45 + 180 = 225 degrees.
    const int dx = column - touchColumn;
    const int dy = row - touchRow;
    if (!sideAttackShown || std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) {
        RemoveSword();
        return;
    }
    // Made once for a touch and afterwards only turned, as it is tied to the cell first touched.
    if (!sword) {
        eng::Vec2 at = CellCentre(touchColumn, touchRow);
        at.y += 0.001f * kShortestHeight;
        sword = AddPicture(this, "interface/sword.png", at, kSwordZ, kSwordTag, false);
        sword->setScale(S());
        // The anchor lies above the picture's top edge, so the sword turns about the touched
        // cell's centre instead of its own. Unturned it hangs below that point, and at 180 degrees
        // it stands above it.
        sword->setAnchorPoint({0.5f, 0.5f + 0.65f});
    }
    sword->setRotation(PointerAngle(static_cast<float>(dx), static_cast<float>(dy)));
}

void haBoard::RemoveSword() {
    if (!sword) return;
    removeChild(sword, true);
    sword = nullptr;
}

// ---- the information panel ----

haInfoMenu* haBoard::CreateInfoPanel(int beingKindId, int id) { return haInfoMenu::create(beingKindId, id); }

// Call this only with a panel open; the pointer is not checked.
bool haBoard::InfoPanelAsksToClose() const { return infoPanel->closeRequested; }

void haBoard::OnInfoScreen(int beingKindId, int id) {
    // A second request while a panel is open is ignored, so neither the panel nor the buttons are
    // set up twice.
    if (infoPanel) return;
    infoPanel = CreateInfoPanel(beingKindId, id);
    if (!infoPanel) {
        eng::Log::error("board: the information panel of being kind %d could not be built", beingKindId);
        return;
    }
    infoPanel->setPosition(-0.33f * kShortestHeight, BoardY(-0.47f));
    infoPanel->ClipTo(substrateOver->getWorldBoundingBox());
    addChild(infoPanel, kInfoPanelZ, kInfoPanelTag);
    // Both buttons are off while the panel is open, and the controller is told so as well.
    // CloseInfoPanel has to undo each of these steps.
    nextButton->setEnabled(false);
    backButton->setEnabled(false);
    substrate->setVisible(true);
    substrateOver->setVisible(true);
    haGameController::Instance()->SetInfoShown(true);
}

void haBoard::CloseInfoPanel() {
    // Only for an open panel. The pointer is cleared before the rest, so update lets the
    // controller's time run again from the next frame.
    removeChild(infoPanel, true);
    infoPanel = nullptr;
    haGameController* controller = haGameController::Instance();
    controller->SetInfoShown(false);
    // A panel opened during the computer's turn must not hand the player its next button.
    RefreshButtons(controller->IsInputBlocked());
    substrate->setVisible(false);
    substrateOver->setVisible(false);
}

bool haBoard::CloseTopmost() {
    // Closes one thing per call, the card before the panel. False tells the caller that nothing
    // was open and that it may act on the request itself.
    if (card) {
        CloseCard();
        return true;
    }
    if (!infoPanel) return false;
    CloseInfoPanel();
    return true;
}

void haBoard::RefreshButtons(bool blocked) {
    nextButton->setEnabled(!blocked);
    // Taking back needs more than one layer of history; with a single one the button stays off
    // even when input is open.
    backButton->setEnabled(!blocked && haHistoryManager::Instance()->GetLayerCount() > 1);
}

// ---- immediate reactions ----

void haBoard::OnSelected(int id, bool selected, bool computerSide) {
    // Handles both gaining and losing the selection. A selected being gets its ring, the raised z,
    // the sign and the turn order. The ability icons and their listener are set only for a
    // person's being, and taken away for that case alone.
    eng::Sprite* sprite = GetBeing(id);
    if (selected) {
        if (!sprite) return;
        // The old ring may still sit on another being. Its halo is a child of it and goes along,
        // and both pointers are set anew below.
        if (selectionRing) selectionRing->removeFromParent();
        const haBeing* being = BeingOf(sprite);
        const char* ring =
            being->GetSide() != haBeing::Side::Afoul ? "interface/humansOver.png" : "interface/afoulOver.png";
        selectionRing = AddPicture(sprite, ring, {0, 0}, kRingTag, kRingTag, true);
        // A second, larger ring behind the first breathes, so the acting being is seen at a glance.
        const eng::Size ringSize = selectionRing->getContentSize();
        actingHalo = AddPicture(selectionRing, ring, {ringSize.width / 2, ringSize.height / 2}, kHaloZ,
                                eng::kInvalidTag, false);
        // Gives the halo its size and opacity for this moment, so it is not drawn once at full
        // strength before the next update.
        BreatheHalo();
        reorderChild(sprite, kRaisedZ);
        // Both values stay after the being is deselected, because OnSwitchMove reads them when the
        // turn's playback begins.
        actingId = id;
        actingComputer = computerSide;
        turnLog.BeginTurn(being->info->id, AbilityIdOf(*being, 0), AbilityIdOf(*being, 1));
        ShowTurnSign(*being, computerSide);
        RefreshTurnOrder();
        RefreshActingLine();
        if (computerSide) return;
        RemoveAbilityIcons();
        haBeing* owner = BeingOf(sprite);
        for (int slot = 0; slot < 2; ++slot) {
            haAbility& ability = owner->abilities[slot];
            if (!ability.info) continue;
            eng::Sprite* icon = AddPicture(this, Format("ability/ability_%d.png", ability.info->id),
                                           CardCentre(slot), kAbilityIconZ, eng::kInvalidTag, false);
            icon->setScale(CardScale());
            // OnAbilitySelected finds the ability behind an icon through this owner and the slot.
            icon->setUserData(owner);
            abilityIcons[slot] = icon;
            // From here on the ability reports to this board. The deselecting branch has to take
            // the listener back again.
            ability.listener = this;
        }
        return;
    }
    if (sprite) {
        // The next being may have been selected before this one is let go, and then the ring
        // already sits there and must stay.
        if (selectionRing && selectionRing->getParent() == sprite) {
            sprite->removeChild(selectionRing, true);
            selectionRing = nullptr;
            actingHalo = nullptr;
        }
        reorderChild(sprite, kLivingZ);
    }
    if (computerSide) return;
    RemoveAbilityIcons();
    if (haBeing* being = haGameModel::Instance()->GetBeing(id))
        for (haAbility& ability : being->abilities)
            if (ability.listener == this) ability.listener = nullptr;
}

void haBoard::RemoveAbilityIcons() {
    for (eng::Sprite*& icon : abilityIcons) {
        if (!icon) continue;
        // The highlight is a child of its icon and goes with it, so the pointer to it must not
        // outlive the icon.
        if (abilityHighlight && abilityHighlight->getParent() == icon) abilityHighlight = nullptr;
        removeChild(icon, true);
        icon = nullptr;
    }
    armedSlot = -1;
}

void haBoard::RefreshAbilityLooks() {
    // Called after each change of armedSlot. The armed icon is grown and bright; the other one is
    // darkened, but only while something is armed. With armedSlot at -1 both look normal.
    for (int slot = 0; slot < 2; ++slot) {
        eng::Sprite* icon = abilityIcons[slot];
        if (!icon) continue;
        const bool armed = slot == armedSlot;
        const bool dimmed = armedSlot >= 0 && !armed;
        icon->setScale(armed ? kArmedScale * CardScale() : CardScale());
        icon->setColor(dimmed ? eng::Color3B{120, 120, 120} : eng::Color3B{255, 255, 255});
        icon->setOpacity(dimmed ? kUnarmedOpacity : 255);
        // The lifted button draws over its neighbour.
        reorderChild(icon, armed ? kArmedAbilityIconZ : kAbilityIconZ);
    }
}

void haBoard::BuildTurnSigns() {
    const haSettingsManager& settings = *haSettingsManager::Instance();
    // Fills the cache with the text of either side before the first turn. If the computer plays
    // both, the two texts are the same and the second call just finds the first label.
    TurnSignFor(TurnSignString(haBeing::Side::Humans, settings.humans != haSettingsManager::Player::Person));
    TurnSignFor(TurnSignString(haBeing::Side::Afoul, settings.afoul != haSettingsManager::Player::Person));
}

int haBoard::TurnSignString(haBeing::Side side, bool computerSide) {
    const haSettingsManager& settings = *haSettingsManager::Instance();
    const bool bothPersons = settings.humans == haSettingsManager::Player::Person &&
                             settings.afoul == haSettingsManager::Player::Person;
    // With two persons at the device "your turn" would not say whose, so the sides are named. In
    // any other battle it is the computer's turn or yours.
    if (bothPersons) return side == haBeing::Side::Afoul ? kAfoulTurnString : kHumansTurnString;
    return computerSide ? kComputerTurnString : kYourTurnString;
}

eng::Label* haBoard::TurnSignFor(int text) {
    // One label per text is made and then kept. The map's own pointer holds it while it is off the
    // board, so ShowTurnSign can remove it and add it again.
    if (auto made = turnSigns.find(text); made != turnSigns.end()) return made->second.get();
    // On a tall screen the turn order has a row of its own, and the sign the title's size and
    // the rest of the title's row.
    eng::Label* sign = eng::Label::create(haLocalizationManager::Instance()->GetString(text), haButtons::kTextFont,
                                          (IsTall() ? 1.0f : kTurnSignSizeFactor) * F() * S());
    sign->setAnchorPoint({0, 0});
    sign->setPosition(turnSignLeft, TopY(0.462f) - (IsTall() ? 0.002f * kShortestHeight : 0.0f));
    const float right = IsTall() ? -kTitleLeftFraction : kTurnSignRightFraction;
    // A sign that would run past its right limit is made smaller; the room is whatever the title
    // left over in this language.
    haButtons::ShrinkToFit(sign, right * W() - turnSignLeft);
    haButtons::AddBacking(sign, -0.05f, 1.0f);
    turnSigns.emplace(text, sign);
    return sign;
}

void haBoard::ShowTurnSign(const haBeing& actor, bool computerSide) {
    const haBeing::Side side = actor.GetSide();
    // Taken off and put back even when it stays the same, so it keeps drawing over what was
    // added at its height since, as a sign made anew each turn did.
    if (turnSign) removeChild(turnSign, true);
    turnSign = TurnSignFor(TurnSignString(side, computerSide));
    // Set at each showing and not when the label is made, because one text can serve both sides.
    turnSign->setColor(SideColour(side));
    addChild(turnSign, kControlsZ);
}

void haBoard::RefreshTurnOrder() {
    // The row is rebuilt from scratch each time, so it follows deaths, summonings and changes of
    // order without being told of them.
    for (eng::Sprite* face : turnOrderFaces) removeChild(face, true);
    turnOrderFaces.clear();
    haGameModel& model = *haGameModel::Instance();
    const haQueue& queue = model.queue;
    std::vector<const haBeing*> coming;
    for (int step = 0; step < queue.GetCount() && static_cast<int>(coming.size()) < kTurnOrderFaces; ++step) {
        // Starts at the current being and wraps round: with 8 entries and the current one at 6 it
        // reads 6, 7, 0, 1 and so on. Those that cannot act are passed over without using up a
        // place. An empty queue never enters the loop, so nothing is divided by zero.
        const haBeing* being = model.GetBeing(queue.GetId((queue.GetCurrent() + step) % queue.GetCount()));
        if (being && being->info && haQueue::CanAct(being)) coming.push_back(being);
    }
    // Right to left from the strip's end, so the acting being stands leftmost, next to the sign.
    // On a tall screen, left to right in a row of their own under the title, as large as it lets them.
    const float count = static_cast<float>(coming.size());
    float y = 0.5f * (BoardTop() + 0.5f * H());
    float scale = kFaceScale;
    float spacing = kFaceSpacingFraction * W();
    // The last face stands at 0.39 of the width and the first is set back from it: five faces
    // start at 0.39 - 4 * 0.05 = 0.19.
    float firstX = kFacesRightFraction * W() - spacing * (count - 1);
    if (IsTall()) {
        const float rowTop = TopY(kTallFacesTop);
        // The first face is drawn 1.15 times as large as the others, so the height is divided by
        // that too. With 88 units between board and title and a cell of 90, 72 remain after the
        // gaps, and 72 / 103.5 gives a scale of about 0.7.
        scale = std::clamp((rowTop - BoardTop() - 2 * kTallFaceGap) / (1.15f * Cell()), kFaceScale, kTallFaceLargest);
        spacing = 1.15f * scale * Cell() + kTallFaceGap;
        firstX = kTitleLeftFraction * W() + 0.5f * spacing;
        y = 0.5f * (BoardTop() + rowTop);
    }
    for (int k = 0; k < static_cast<int>(coming.size()); ++k) {
        const float x = firstX + spacing * static_cast<float>(k);
        eng::Sprite* face = AddPicture(this, Format("being/being_%d.png", coming[k]->info->id), {x, y}, 0,
                                       eng::kInvalidTag, false);
        face->setScale((k == 0 ? 1.15f : 1.0f) * scale * S());
        if (k > 0) face->setOpacity(kLaterFaceOpacity);
        turnOrderFaces.push_back(face);
    }
}

void haBoard::LightCell(const eng::Vec2& centre) {
    eng::Sprite* frame = eng::Sprite::create("interface/position.png");
    frame->setPosition(centre);
    frame->setScale(S());
    frame->setColor(SideColour(actedSide));
    // The tag puts the frame among the effects, so ClearEffects removes it when the next playback
    // begins; the fade only makes it invisible.
    addChild(frame, kLitCellZ, kEffectTag);
    // Instant play leaves it until the turn's effects are cleared.
    if (!IsInstant())
        frame->runAction(eng::Sequence::create(
            {eng::DelayTime::create(Paced(kActedCellSeconds)), eng::FadeOut::create(Paced(kFadeSeconds))}));
}

void haBoard::BreatheHalo() {
    if (!actingHalo) return;
    // Swings between 0 and 1 once every kHaloSeconds. At 0 the halo has the ring's size and
    // opacity 210; at 1 it is largest and faintest, at 90.
    const float wave = 0.5f + 0.5f * std::sin(2 * std::numbers::pi_v<float> * boardTime / kHaloSeconds);
    actingHalo->setScale(1.0f + (kHaloScale - 1.0f) * wave);
    actingHalo->setOpacity(static_cast<std::uint8_t>(90 + 120 * (1 - wave)));
}

void haBoard::OnAbilitySelected(int abilityId, bool selected) {
    // Selecting and deselecting may arrive in either order. If slot 1 is armed before slot 0 is
    // released, the release finds the highlight on another icon and armedSlot at 1, and leaves
    // both alone.
    for (int slot = 0; slot < 2; ++slot) {
        eng::Sprite* icon = abilityIcons[slot];
        if (!icon) continue;
        const haAbility::Info* info = BeingOf(icon)->abilities[slot].info;
        if (!info || info->id != abilityId) continue;
        if (selected) {
            // There is one highlight for both slots, so it is taken from the old icon before a new
            // one is made.
            if (abilityHighlight) abilityHighlight->removeFromParent();
            abilityHighlight =
                AddPicture(icon, "interface/abilityOver.png", {0, 0}, kArmedFrameZ, eng::kInvalidTag, true);
            armedSlot = slot;
        } else {
            if (abilityHighlight && abilityHighlight->getParent() == icon) {
                icon->removeChild(abilityHighlight, true);
                abilityHighlight = nullptr;
            }
            if (armedSlot == slot) armedSlot = -1;
        }
    }
    RefreshAbilityLooks();
}

void haBoard::OnShadow(int id, bool shadow) {
    eng::Sprite* sprite = GetBeing(id);
    if (!sprite) return;
    if (!shadow) {
        // Safe to repeat in both directions: a second shadow is never added, and removing a
        // missing one does nothing.
        RemoveChildrenByTag(sprite, kShadowTag);
    } else if (!sprite->getChildByTag(kShadowTag)) {
        AddPicture(sprite, "interface/shadow.png", {0, 0}, kShadowTag, kShadowTag, true);
    }
}

void haBoard::OnMoveable(bool show) {
    for (int x = 0; x < haMap::kColumns; ++x)
        for (int y = 0; y < haMap::kRows; ++y) show ? ShowCellMarkers(x, y) : HideCellMarkers(x, y);
}

void haBoard::ShowCellMarkers(int column, int row) {
    const int cell = CellIndex(column, row);
    haGameModel& model = *haGameModel::Instance();
    const haPosition* position = model.map.GetPosition(column, row);
    const haBeing* head = model.queue.GetBeingFromQueue();
    // The being at the head of the queue decides whose marker is shown; the controller's side
    // stands in when there is none.
    const int side = head ? static_cast<int>(head->GetSide()) : haGameController::Instance()->GetSide();
    // A fallen being does not block a cell; a living one on top does, even if the cell is marked
    // as reachable.
    const bool isFree = position->moveable && !position->TopBeingAlive();
    eng::MenuItem* shown = side == static_cast<int>(haBeing::Side::Afoul) ? afoulMarkers[cell] : humansMarkers[cell];
    for (eng::MenuItem* marker : {humansMarkers[cell], afoulMarkers[cell]}) {
        marker->setVisible(isFree && marker == shown);
        // A marker that is hidden also loses its highlight, or it would still have it when shown
        // next.
        if (!marker->isVisible()) marker->setSelected(false);
    }
}

void haBoard::HideCellMarkers(int column, int row) {
    const int cell = CellIndex(column, row);
    for (eng::MenuItem* marker : {humansMarkers[cell], afoulMarkers[cell]}) {
        marker->setVisible(false);
        marker->setSelected(false);
    }
}

void haBoard::OnTarget(int x, int y, int id, bool target, float purePower, float addinPower, int abilityId) {
    // Reports for cells off the map are dropped, because the index into the marker arrays would be
    // wrong.
    if (x < 0 || x >= haMap::kColumns || y < 0 || y >= haMap::kRows) return;
    const haAbility::Info* ability = haResourceManager::Instance()->GetAbilityInfo(abilityId);
    const int cell = CellIndex(x, y);
    // An id of -1 means that the cell itself is the target; otherwise it is the being, and the
    // marks go onto its sprite.
    if (id == -1) {
        // The old marker goes first in either case, so a repeated report does not leave two on one
        // cell.
        if (targetMarkers[cell]) {
            removeChild(targetMarkers[cell], true);
            targetMarkers[cell] = nullptr;
        }
        if (!target) {
            // The target marker had hidden the move markers of this cell; now they are worked out
            // again from the model.
            ShowCellMarkers(x, y);
            return;
        }
        if (!ability) return;
        targetMarkers[cell] = AddPicture(this, PurposePicture(ability->purpose), CellCentre(x, y),
                                         kTargetMarkerZ, eng::kInvalidTag, false);
        targetMarkers[cell]->setScale(S());
        HideCellMarkers(x, y);
        return;
    }
    eng::Sprite* sprite = GetBeing(id);
    if (!sprite) return;
    if (!target) {
        // Comes before the ability is checked, so marks can be taken off even when the ability has
        // no record. All copies with these tags go, should the being have been marked more than
        // once.
        for (int tag : {kPreviewNumberTag, kPreviewPictureTag, kPurposeTag}) RemoveChildrenByTag(sprite, tag);
        // A dead target (to be raised) goes back to its dead look, without bars.
        SetBarsVisible(sprite, IsAlive(BeingOf(sprite)));
        return;
    }
    if (!ability) return;
    // The preview number takes the place of the bars on the token.
    SetBarsVisible(sprite, false);
    ShowDamage(sprite, *ability, purePower, addinPower);
}

void haBoard::ShowDamage(eng::Sprite* sprite, const haAbility::Info& ability, float purePower, float addinPower) {
    AddPicture(sprite, PurposePicture(ability.purpose), InSprite(0.5f, 0.5f), kPurposeTag, kPurposeTag, false);
    // An area spell lights every cell, but only the beings in the square under the finger
    // would be hit: their numbers come with the square.
    if (ability.type == haAbility::Type::Explosion) return;
    ShowPreviewNumber(sprite, ability, purePower, addinPower);
}

void haBoard::ShowPreviewNumber(eng::Sprite* sprite, const haAbility::Info& ability, float purePower,
                                float addinPower) {
    const char* preview = PreviewPicture(ability.type);
    if (!preview) return;
    const std::string text = PreviewText(ability, *BeingOf(sprite), purePower, addinPower);
    // An empty text means the ability would change nothing worth showing, so neither number nor
    // picture is added.
    if (text.empty()) return;
    // Inside the sprite, whose scale is S already.
    // The label font's lining figures: the text font's old-style 1 and 0 read as "IO" this small.
    eng::Label* number = eng::Label::create(text, haButtons::kLabelFont, kPreviewSizeFactor * F());
    number->setColor(NumberColour(purePower));
    // On the token's lower edge, where its hidden bars were: the purpose marker's ticks stay clear.
    number->setPosition(InSprite(0.42f, kPreviewRowCells));
    // The number is centred at 0.42 and may be 0.68 of a cell wide, so it ends at 0.76 at most and
    // leaves room for the picture centred at 0.86.
    const float room = InSprite(0.68f, 0).x;
    haButtons::ShrinkToFit(number, room);
    haButtons::AddBacking(number, 0.05f, 0.95f);
    haButtons::AddOutline(number);
    sprite->addChild(number, kPreviewZ, kPreviewNumberTag);
    AddPicture(sprite, preview, InSprite(0.86f, kPreviewRowCells), kPreviewZ, kPreviewPictureTag, false)
        ->setScale(0.6f);
}

std::string haBoard::PreviewText(const haAbility::Info& ability, const haBeing& target, float purePower,
                                 float addinPower) {
    const bool range = ability.type == haAbility::Type::Health || ability.type == haAbility::Type::Explosion;
    // Values that round to zero are not shown. For a range both ends must round to zero, so one
    // from 0 to 4 still appears.
    if (std::lround(std::fabs(purePower)) == 0 && (!range || std::lround(std::fabs(addinPower)) == 0)) return "";
    const bool heals = range && purePower > 0;
    // Healing a being at full health would do nothing, so no number promises it. Harm, with a
    // negative power, is always shown.
    if (heals && target.info && target.health >= target.info->health) return "";
    char text[32];
    // A range drops the signs, as the colour tells harm from help: -12 and -18 give 12-18. The
    // other types show one signed value, so 2 gives +2.
    if (range)
        std::snprintf(text, sizeof text, "%2.0f-%2.0f", std::fabs(purePower), std::fabs(addinPower));
    else
        std::snprintf(text, sizeof text, "%+2.0f", purePower);
    return text;
}

int haBoard::RefusalString(haTargetRefusal::Reason reason) {
    using Reason = haTargetRefusal::Reason;
    switch (reason) {
        // Zero means there is no text. FinishTouch shows a notice only for a reason other than
        // None, so it is not used as one.
        case Reason::None: return 0;
        case Reason::OutOfReach: return 1524;
        case Reason::BeyondTheMove: return 1545;
        case Reason::TooCloseForBow: return 1525;
        case Reason::TooCloseToShoot: return 1526;
        case Reason::NotAgainstOwnSide: return 1527;
        case Reason::OnlyForOwnSide: return 1528;
        case Reason::OnlyOnItself: return 1529;
        case Reason::Blocked: return 1530;
        case Reason::NotHere: return 1531;
        case Reason::TooFarToWalk: return 1960;
        case Reason::NotItsTurn: return 1961;
    }
    return 0;
}

void haBoard::OnTrap(int trapAbility, int x, int y, bool valid) {
    if (x < 0 || x >= haMap::kColumns || y < 0 || y >= haMap::kRows) return;
    // A reference to the cell's slot, so that clearing or setting it below changes the array
    // itself. A cell holds one trap picture, and a new report replaces the old.
    eng::Sprite*& trap = trapSprites[CellIndex(x, y)];
    if (trap) {
        removeChild(trap, true);
        trap = nullptr;
    }
    if (!valid) return;
    trap = AddPicture(this, Format("position/trap_%d.png", trapAbility), CellCentre(x, y), kTrapZ,
                      eng::kInvalidTag, false);
    trap->setScale(S());
}

void haBoard::OnValid(int id, int x, int y, bool valid) {
    if (!valid) {
        // A removal waits as a record until its layer is played, so that the being is still there
        // for the effects before it. An arrival is shown at once, and from then on records for it
        // are accepted.
        AddRecord(id, haEffectRecord::MakeRemoval(id));
        return;
    }
    AppendBeing(id, x, y);
}

void haBoard::OnAttackSideMode(bool on) {
    sideAttackShown = on;
    if (!on) RemoveSword();
}

void haBoard::OnBlockInput(bool block) { RefreshButtons(block); }

void haBoard::OnSwitchMove() {
    // Begins the playback of the turn just resolved: leftovers of the previous one are cleared and
    // the layers are counted from 0 again. PlaybackStep does the rest, frame by frame.
    ClearEffects();
    playing = true;
    playedLayer = 0;
    // Only the computer's moves have their cells lit; a person knows what was just done.
    lightActedCells = actingComputer;
    actedFromColumn = -1;
    if (const eng::Sprite* actor = GetBeing(actingId); actor && lightActedCells) {
        actedSide = BeingOf(actor)->GetSide();
        // The walk has not been played yet, so the sprite, unlike the model, still stands where
        // the being started. Dividing by the cell and rounding gives that cell: an offset of 2.1
        // cells is column 2.
        const eng::Vec2 at = actor->getPosition() - CellCentre(0, 0);
        actedFromColumn = static_cast<int>(std::lround(at.x / Cell()));
        actedFromRow = static_cast<int>(std::lround(at.y / Cell()));
    }
    RebuildCaptureBar();
}

void haBoard::ShowResumedBattle() {
    haGameModel& model = *haGameModel::Instance();
    // The resumed battle has removed and summoned beings since its start, and laid traps;
    // entering the scene puts every picture on its being's cell.
    for (int id = 0; id < haGameModel::kBeings; ++id) {
        // Sprites of beings that are gone or stand nowhere are removed, missing ones are added,
        // and the rest are kept for onEnter to place.
        const haBeing* being = model.GetBeing(id);
        if (!being->valid || !being->position)
            RemoveBeing(id);
        else if (!GetBeing(id))
            AppendBeing(id, being->position->x, being->position->y);
    }
    for (int x = 0; x < haMap::kColumns; ++x)
        for (int y = 0; y < haMap::kRows; ++y)
            if (const haPosition* cell = model.map.GetPosition(x, y); cell->trapValid) OnTrap(cell->trapAbility, x, y, true);
}

void haBoard::RebuildCaptureBar() {
    // Removed in any case first, so the bar follows the flag when another being takes it and
    // disappears when no living one holds it.
    if (flagBar) {
        flagBar->removeFromParent();
        flagBar = nullptr;
    }
    if (haSettingsManager::Instance()->gameMode != haSettingsManager::Mode::CaptureFlag) return;
    haMap& map = haGameModel::Instance()->map;
    haPosition* flag = map.GetFlagPosition();
    if (!flag || !flag->TopBeingAlive()) return;
    eng::Sprite* holder = GetBeing(flag->GetBeing()->runtimeId);
    if (!holder) return;
    eng::Sprite* frame = AddPicture(holder, "interface/healthBarOver.png", InSprite(0.4f, 0.16f), kCaptureFrameTag,
                                    kCaptureFrameTag, false);
    // The cast keeps the division from cutting to a whole number. The bar is full when the counter
    // reaches kCaptureTurns.
    AddProgress(frame, "interface/flagBar.png", eng::ProgressTimer::Type::HorizontalBar, kCaptureBarTag,
                kCaptureBarTag, static_cast<float>(map.captureCounter) / kCaptureTurns * 100.0f);
    flagBar = frame;
}

// Closes the layer being filled. Records made so far carry the old number, and PlaybackStep plays
// only layers below openLayer, so without this call they would not be shown.
void haBoard::OnNewEffectsLayer() { ++openLayer; }

void haBoard::OnGameEnd() {
    if (gameEndHandled) return;
    // Set before anything else, so a second report cannot record the result or change the scene
    // again.
    gameEndHandled = true;
    const haSettingsManager& settings = *haSettingsManager::Instance();
    if (online) {
        if (haOnlineMatch* match = haOnlineSession::Instance()->Match()) match->Finish(static_cast<int>(settings.winner));
    } else {
        // An online battle never began a save on this device, so only the other kind finishes one
        // here and records the mission.
        haBattleSave::Instance()->FinishBattle();
        settings.RecordMissionResult();
    }
    const haScreenManager::Scenes next =
        settings.IsChainEnded() ? haScreenManager::Scenes::EndScene : haScreenManager::Scenes::ResultsScene;
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(next);
    screens->SetScene(next);
}

// ---- effect records ----

void haBoard::AddRecord(int runtimeId, haEffectRecord record) {
    const int index = IndexOf(runtimeId);
    // A being without a sprite has nothing to play an effect on, so its record is dropped without
    // a message.
    if (index < 0) return;
    // The layer fixes when the record is played. Within a layer one being's records run in the
    // order they were added, while different beings play side by side.
    record.layer = openLayer;
    records[index].push_back(record);
}

void haBoard::OnMove(int x, int y, int id, float duration) {
    // The log follows only the acting being's walk, although each being's step is recorded for
    // playback.
    if (id == actingId) turnLog.Walked();
    AddRecord(id, haEffectRecord::MakeMoveStep(id, x, y, duration));
}

void haBoard::OnHealthChanged(int id, float delta, bool dead, int sourceAbilityId) {
    // The log takes the change now, while the number on the board waits for its layer.
    if (const haBeing* being = haGameModel::Instance()->GetBeing(id); being && being->info)
        turnLog.Changed(being->info->id, delta, dead, sourceAbilityId);
    AddRecord(id, haEffectRecord::MakeHealthChange(id, delta, dead, sourceAbilityId));
}

void haBoard::OnPostEffect(int id, float power, int abilityId) {
    const haAbility::Info* ability = haResourceManager::Instance()->GetAbilityInfo(abilityId);
    // A heal shows as its health change.
    if (ability && ability->type == haAbility::Type::Health) return;
    if (const haBeing* being = haGameModel::Instance()->GetBeing(id); being && being->info)
        turnLog.Changed(being->info->id, 0, false, abilityId);
    AddRecord(id, haEffectRecord::MakePostEffect(id, power, abilityId));
}

void haBoard::OnAbilityEffect(int fromId, int toId, haAbility::Effect effect) {
    switch (effect) {
        case haAbility::Effect::Arrow:
            // A projectile is filed under its caster and carries the target's id. A faery is also
            // filed under the caster but names only the being it appears on.
            AddRecord(fromId, haEffectRecord::MakeProjectile(haEffectRecord::Arrow, fromId, toId));
            break;
        case haAbility::Effect::Bullet:
            AddRecord(fromId, haEffectRecord::MakeProjectile(haEffectRecord::Bullet, fromId, toId));
            break;
        case haAbility::Effect::Faery: AddRecord(fromId, haEffectRecord::MakeFaery(toId)); break;
        case haAbility::Effect::Nothing: break;
    }
}

void haBoard::OnTransform(int id) { AddRecord(id, haEffectRecord::MakeTransform(id)); }

// ---- rollback ----

void haBoard::OnRollBackMove(int x, int y, int id) {
    eng::Sprite* sprite = GetBeing(id);
    if (!sprite) return;
    const eng::Vec2 to = CellCentre(x, y);
    // An earlier walk still running would fight this one for the sprite's position.
    sprite->stopAllActions();
    sprite->runAction(eng::MoveTo::create(kRollBackSecondsPerUnit * sprite->getPosition().distance(to), to));
}

void haBoard::OnRollBackValid(int x, int y, int id, bool valid) {
    if (!valid) {
        RemoveBeing(id);
        return;
    }
    AppendBeing(id, x, y);
}

void haBoard::OnRollBackTrap(int trapAbility, int x, int y, bool valid) { OnTrap(trapAbility, x, y, valid); }

void haBoard::OnRollBackTransform(int id) {
    const int index = IndexOf(id);
    // Rebuilt at once and not through a record: taking back changes the picture directly, without
    // layers.
    if (index >= 0) RebuildSpriteAt(index);
}

void haBoard::OnRollBackDead(int id) {
    eng::Sprite* sprite = GetBeing(id);
    if (!sprite) return;
    // Follows the state the model has already been put back to, so the same call raises a fallen
    // being or lays down a raised one.
    IsAlive(BeingOf(sprite)) ? ShowLivingLook(sprite) : ShowDeadLook(sprite);
}

void haBoard::OnRollBack() {
    turnLog.Clear();
    // The save is written again with the restored state, so continuing later resumes from here and
    // not from the turn taken back.
    haBattleSave::Instance()->SaveTurnStart();
    backButton->setEnabled(haHistoryManager::Instance()->GetLayerCount() > 1);
    // Starts a playback with no layers, which ends at the next step and reports to the controller
    // that the effects are done.
    OnSwitchMove();
    for (eng::Sprite* sprite : beingSprites)
        if (BeingOf(sprite)->valid) RefreshHealthBar(sprite);
}

// ---- looks ----

void haBoard::ShowDeadLook(eng::Sprite* sprite) {
    // The check keeps a second call from adding the bones twice. The z puts the fallen under the
    // living on the same cell.
    if (!sprite->getChildByTag(kBonesTag))
        AddPicture(sprite, "interface/kosti.png", {0, 0}, kBonesTag, kBonesTag, true);
    reorderChild(sprite, kDeadZ);
    SetBarsVisible(sprite, false);
}

void haBoard::ShowLivingLook(eng::Sprite* sprite) {
    RemoveChildrenByTag(sprite, kBonesTag);
    reorderChild(sprite, kLivingZ);
    SetBarsVisible(sprite, true);
}

void haBoard::SetBarsVisible(eng::Sprite* sprite, bool visible) {
    // Each bar is a child of its frame, so hiding the frame hides both. A being without a capture
    // frame is passed over.
    for (int tag : {kHealthFrameTag, kTimerFrameTag, kCaptureFrameTag}) SetChildVisible(sprite, tag, visible);
}

void haBoard::RefreshActingLine() {
    // On a short screen there is no room between board and cards, so the line exists only in the
    // tall layout.
    if (!IsTall()) return;
    const haBeing* being = actingId >= 0 ? haGameModel::Instance()->GetBeing(actingId) : nullptr;
    if (!being || !being->info) return;
    char health[48];
    // Rounded up, so that a being with 0.4 health left reads 1 and not 0.
    std::snprintf(health, sizeof health, "   %d / %d", static_cast<int>(std::ceil(being->health)),
                  static_cast<int>(std::ceil(being->info->health)));
    const std::string text = std::string(haLocalizationManager::Instance()->GetString(being->info->id)) + health;
    if (actingLine && actingLine->getString() == text) return;
    // Midway between the board's bottom and the cards' frames, where a screen tall enough
    // leaves a line's room.
    const float cardsTop = CardCentre(0).y + 0.5f * kCardFrameSize * CardScale();
    eng::Label* line = eng::Label::create(text, haButtons::kTextFont, F() * S());
    // The height can only be known once the label is made; a gap lower than the text gets no line.
    if (BoardBottom() - cardsTop < line->getContentSize().height) return;
    if (actingLine) removeChild(actingLine, true);
    actingLine = line;
    actingLine->setColor(SideColour(being->GetSide()));
    actingLine->setPosition(0, 0.5f * (BoardBottom() + cardsTop));
    haButtons::ShrinkToFit(actingLine, (1 - 2 * haButtons::kFrameMarginFraction) * W());
    haButtons::AddBacking(actingLine);
    addChild(actingLine, kControlsZ);
}

void haBoard::RefreshHealthBar(eng::Sprite* sprite) {
    // The line under the board shows the same health for the acting being and has to change along
    // with its bar.
    if (BeingOf(sprite) && BeingOf(sprite)->runtimeId == actingId) RefreshActingLine();
    eng::Node* frame = sprite->getChildByTag(kHealthFrameTag);
    if (!frame) return;
    // Takes the health the model holds now, not the value of the record being played.
    if (auto* bar = dynamic_cast<eng::ProgressTimer*>(frame->getChildByTag(kHealthBarTag)))
        bar->setPercentage(HealthPercent(BeingOf(sprite)));
}

void haBoard::RefreshTurnIndicators() {
    // Done once at the end of a playback, so the timers change after the effects and not while
    // they run.
    const haQueue& queue = haGameModel::Instance()->queue;
    for (eng::Sprite* sprite : beingSprites) {
        eng::Node* frame = sprite->getChildByTag(kTimerFrameTag);
        if (!frame) continue;
        if (auto* timer = dynamic_cast<eng::ProgressTimer*>(frame->getChildByTag(kTimerTag)))
            timer->setPercentage(queue.GetTimer(BeingOf(sprite)->runtimeId));
    }
}

// ---- playback ----

void haBoard::RiseAndFade(eng::Node* node, float duration) {
    addChild(node, kEffectZ, kEffectTag);
    // The node stays on the board after its fade, invisible, until ClearEffects finds it by its
    // tag. At Instant the rise takes no time and the node jumps to its end.
    eng::Action* rise = eng::MoveBy::create(Paced(duration), {0, Cell()});
    // At instant speed the numbers stand at their end a moment, to be read.
    eng::Action* fade = IsInstant() ? static_cast<eng::Action*>(eng::Sequence::create(
                                          {eng::DelayTime::create(kInstantHoldSeconds), eng::FadeOut::create(kFadeSeconds)}))
                                    : eng::FadeOut::create(Paced(kFadeSeconds));
    node->runAction(eng::Sequence::create({rise, fade}))->setTag(kPlaybackActionTag);
}

void haBoard::FinishLayerNow() {
    // If the layer ends at 12.0 and it is now 11.4, each playback action is stepped by 0.6. Walks
    // and rises reach their end, while fades that outlast the layer go on by themselves.
    const float remaining = nextLayerTime - boardTime;
    if (remaining <= 0) return;
    // A copy: finishing a walk reorders the board's children.
    const std::vector<eng::Node*> nodes(getChildren().begin(), getChildren().end());
    for (eng::Node* node : nodes)
        for (int tag : {kPlaybackActionTag, kFlashActionTag, kShakeActionTag})
            if (eng::Action* action = node->getActionByTag(tag)) action->step(remaining);
    // Lets PlaybackStep begin the next layer at its next call.
    nextLayerTime = boardTime;
}

void haBoard::ShowHit(eng::Sprite* sprite, float& length) {
    if (IsInstant()) return;
    const float flash = Paced(kFlashSeconds);
    // An earlier flash still running would turn the sprite white again in the middle of the new
    // one.
    sprite->stopActionByTag(kFlashActionTag);
    sprite->runAction(eng::Sequence::create({eng::CallFunc::create([sprite] { sprite->setColor({255, 120, 110}); }),
                                             eng::DelayTime::create(flash),
                                             eng::CallFunc::create([sprite] { sprite->setColor({255, 255, 255}); })}))
        ->setTag(kFlashActionTag);
    // A walker still on its way is not shaken off its path.
    if (sprite->getNumberOfRunningActions() == 1) {
        // The one action counted is the flash just started. The shake moves right by the
        // amplitude, left by two and right by one, which adds up to zero, so the being ends where
        // it stood; the times add up to four quarters.
        const float quarter = Paced(kShakeSeconds) / 4;
        const float amplitude = 0.04f * Cell();
        sprite->runAction(eng::Sequence::create({eng::MoveBy::create(quarter, {amplitude, 0}),
                                                 eng::MoveBy::create(2 * quarter, {-2 * amplitude, 0}),
                                                 eng::MoveBy::create(quarter, {amplitude, 0})}))
            ->setTag(kShakeActionTag);
    }
    // The caller's layer length only ever grows here, so the longest effect in the layer decides
    // when the next may begin.
    length = std::max(length, Paced(kShakeSeconds));
}

void haBoard::ShowDeath(eng::Sprite* sprite, float& length) {
    if (IsInstant()) {
        ShowDeadLook(sprite);
        return;
    }
    // The bars go at once; the being fades and comes back as bones.
    SetBarsVisible(sprite, false);
    // The sprite is faded out as a whole and only then given its bones, in the callback that ends
    // the sequence.
    sprite->runAction(eng::Sequence::create({eng::FadeOut::create(Paced(kDeathFadeSeconds)),
                                             eng::CallFunc::create([this, sprite] {
                                                 // The fade has left the sprite at zero, and without
                                                 // this the bones would stay invisible too.
                                                 sprite->setOpacity(255);
                                                 ShowDeadLook(sprite);
                                             })}))
        ->setTag(kPlaybackActionTag);
    length = std::max(length, Paced(kDeathFadeSeconds));
}

eng::Vec2 haBoard::EffectPoint(const eng::Sprite* sprite) {
    // Counts a number for the being each time it is called, so call it once per effect and share
    // the point among the effect's pictures.
    eng::Vec2 at = sprite->getPosition();
    const haBeing* being = BeingOf(sprite);
    // The id is used as an index into numbersInLayer. One outside the array gets no staggering but
    // still a valid point.
    if (being->runtimeId >= 0 && being->runtimeId < kMaxBeingSprites) {
        // Later numbers on the same being start lower, so that none covers another.
        at.y -= kStaggerCells * Cell() * static_cast<float>(numbersInLayer[being->runtimeId]++);
    }
    // Everything rises a cell: on the top rows it starts low enough to end inside the board.
    return {at.x, std::clamp(at.y, BoardBottom() + 0.2f * Cell(), BoardTop() - 1.3f * Cell())};
}

void haBoard::ShowEffect(int abilityId, int id, float duration, float value, const std::string& picture) {
    eng::Sprite* sprite = GetBeing(id);
    if (!sprite) return;
    // Number, stat picture and ability icon are set around this one point, so they rise together
    // as a row.
    const eng::Vec2 at = EffectPoint(sprite);
    char text[32];
    std::snprintf(text, sizeof text, "%+2.0f", value);
    eng::Label* number = eng::Label::create(text, haButtons::kLabelFont, 0.8f * F() * S());
    number->setColor(NumberColour(value));
    // Left of the being, but never over the board's left edge.
    const float boardLeft = CellCentre(0, 0).x - 0.5f * Cell();
    // The number is centred on its position, so half its width is added to the board's edge for
    // the smallest x.
    number->setPosition(std::max(at.x - 0.05f * W(), boardLeft + 0.5f * number->getContentSize().width),
                        at.y - 0.006f * W());
    // Green on grass and red on a red token both need the rim.
    haButtons::AddOutline(number);
    RiseAndFade(number, duration);
    eng::Sprite* stat = eng::Sprite::create(picture);
    stat->setPosition(at.x - 0.005f * W(), at.y);
    stat->setScale(0.7f * S());
    RiseAndFade(stat, duration);
    // Some changes come from no known ability; then the row is just the number and its stat
    // picture.
    if (haResourceManager::Instance()->GetAbilityInfo(abilityId)) {
        eng::Sprite* ability = eng::Sprite::create(Format("ability/ability_%d.png", abilityId));
        ability->setPosition(at.x + 0.042f * W(), at.y);
        ability->setScale(0.35f * S());
        RiseAndFade(ability, duration);
    }
    RefreshHealthBar(sprite);
}

void haBoard::ShowEffect(int abilityId, int id, float duration) {
    eng::Sprite* sprite = GetBeing(id);
    if (!sprite) return;
    // For effects without a stat: the ability's icon rises alone, and the health bar is left as it
    // is.
    eng::Sprite* ability = eng::Sprite::create(Format("ability/ability_%d.png", abilityId));
    ability->setPosition(EffectPoint(sprite));
    ability->setScale(0.4f * S());
    RiseAndFade(ability, duration);
}

void haBoard::PlaybackStep() {
    // Waits until the running layer is over. A layer that added no length sets nextLayerTime to
    // the present, so the next one follows in the next frame.
    if (!playing || boardTime < nextLayerTime) return;
    // Sounds of the layer before are cut off, so that they do not pile up over the next one's.
    eng::AudioEngine::shared().stopAllEffects();
    // All closed layers have been played. The playback ends only after holdUntil, which at Instant
    // keeps the last numbers readable.
    if (playedLayer >= openLayer) {
        if (boardTime >= holdUntil) FinishPlayback();
        return;
    }
    UpdateEffects(playedLayer);
    ++playedLayer;
}

void haBoard::FinishPlayback() {
    haGameController::Instance()->SetEffectsDone();
    // The next turn's records count their layers from 0 again, so the numbers and the lists have
    // to be reset together.
    openLayer = 0;
    playedLayer = 0;
    playing = false;
    // Records of a layer its producer never closed are dropped here.
    for (std::vector<haEffectRecord>& list : records) list.clear();
    RefreshTurnIndicators();
    RefreshTurnOrder();
}

void haBoard::UpdateEffects(int layer) {
    float length = 0.0f;
    // The staggering starts afresh with each layer, as the numbers of the previous one have risen
    // by then.
    numbersInLayer.fill(0);
    // Done before any record is played: a walk or a removal below would change the sprites whose
    // places are lit here.
    if (lightActedCells) {
        if (actedFromColumn >= 0) LightCell(CellCentre(actedFromColumn, actedFromRow));
        // The starting cell is lit once, with the first layer played.
        actedFromColumn = -1;
        for (size_t index = 0; index < beingSprites.size(); ++index)
            for (const haEffectRecord& record : records[index]) {
                if (record.layer != layer) continue;
                if (record.kind == haEffectRecord::MoveStep)
                    LightCell(CellCentre(record.x, record.y));
                else if (record.kind == haEffectRecord::HealthChange || record.kind == haEffectRecord::PostEffect)
                    LightCell(beingSprites[index]->getPosition());
            }
    }
    // The index advances only at the end of the loop. After a removal the next being has moved
    // into this entry and must not be skipped.
    for (int index = 0; index < static_cast<int>(beingSprites.size());) {
        // Collects one being's steps, so it has to be empty before each being's records are read.
        moveActions.clear();
        float moveTime = 0.0f;
        bool removed = false;
        // By position: playing a record may rebuild the sprite, never this list.
        for (size_t k = 0; k < records[index].size(); ++k) {
            const haEffectRecord record = records[index][k];
            if (record.layer != layer) continue;
            if (record.kind == haEffectRecord::Removal) {
                RemoveSpriteAt(index);
                removed = true;
                // The list of records at this index now belongs to another being, so reading on
                // would play the wrong ones.
                break;
            }
            PlayRecord(index, record, length, moveTime);
        }
        if (removed) {
            moveActions.clear();
            continue;
        }
        // The steps run as one walk after all of the being's records have been seen; run
        // separately they would all start at once.
        if (!moveActions.empty()) RunMoves(index, moveTime, length);
        ++index;
    }
    // The beings of a layer play at the same time, so the longest counts and not the sum: a walk
    // of 0.5 s beside a number of 1 s gives 1 s.
    nextLayerTime = boardTime + length;
    const bool shownNumbers = std::any_of(numbersInLayer.begin(), numbersInLayer.end(), [](int n) { return n > 0; });
    if (IsInstant() && shownNumbers) holdUntil = boardTime + kInstantHoldSeconds;
}

void haBoard::PlayRecord(int index, const haEffectRecord& record, float& length, float& moveTime) {
    // length is the layer's longest effect so far, raised with max; moveTime is the sum of this
    // being's steps, as those follow one another.
    switch (record.kind) {
        case haEffectRecord::PostEffect: {
            const haAbility::Info* ability = haResourceManager::Instance()->GetAbilityInfo(record.abilityId);
            if (!ability) {
                eng::Log::error("board: no ability %d to show the effect of", record.abilityId);
                return;
            }
            // A type with a stat picture shows its value beside it; any other shows only the
            // ability's icon.
            if (const char* picture = StatPicture(ability->type))
                ShowEffect(ability->id, record.beingId, record.duration, record.value, picture);
            else
                ShowEffect(ability->id, record.beingId, record.duration);
            haSoundManager::Instance()->PlayEffect(ability->id);
            length = std::max(length, Paced(record.duration));
            return;
        }
        case haEffectRecord::HealthChange: {
            ShowEffect(record.abilityId, record.beingId, record.duration, record.value, "interface/health.png");
            eng::Sprite* sprite = beingSprites[index];
            // A loss is answered with a cry and then with a flash or a death. Anything else is a
            // gain, which can also bring a fallen being back: if the model has it alive, it loses
            // its bones.
            if (record.value < 0) {
                haSoundManager::Instance()->PlayHurt(record.beingId);
                if (record.died)
                    ShowDeath(sprite, length);
                else
                    ShowHit(sprite, length);
            } else {
                if (IsAlive(BeingOf(sprite))) ShowLivingLook(sprite);
                if (haResourceManager::Instance()->GetAbilityInfo(record.abilityId))
                    haSoundManager::Instance()->PlayEffect(record.abilityId);
            }
            length = std::max(length, Paced(record.duration));
            return;
        }
        case haEffectRecord::Arrow:
        case haEffectRecord::Bullet: PlayProjectile(record, length); return;
        case haEffectRecord::Faery: PlayFaery(record, length); return;
        case haEffectRecord::MoveStep: {
            const eng::Vec2 to = CellCentre(record.x, record.y);
            // Nothing moves yet; RunMoves starts the collected steps when the being's records are
            // through.
            moveActions.push_back(eng::MoveTo::create(Paced(record.duration), to));
            moveTime += Paced(record.duration);
            return;
        }
        // The entry gets a new sprite, so sprite pointers taken before this must not be used.
        // Steps collected earlier still work, as RunMoves looks the sprite up by index.
        case haEffectRecord::Transform: RebuildSpriteAt(index); return;
        default: eng::Log::error("board: effect record of unknown kind %d", record.kind); return;
    }
}

void haBoard::PlayProjectile(const haEffectRecord& record, float& length) {
    eng::Sprite* caster = GetBeing(record.beingId);
    eng::Sprite* target = GetBeing(record.targetId);
    // At instant speed nothing flies: the hit it brings is what counts.
    if (!caster || !target || IsInstant()) return;
    const eng::Vec2 from = caster->getPosition();
    const eng::Vec2 to = target->getPosition();
    eng::Sprite* projectile = eng::Sprite::create(record.kind == haEffectRecord::Arrow ? "interface/arrow.png"
                                                                                      : "interface/bullet.png");
    projectile->setPosition(from);
    projectile->setScale(S());
    // The vector runs from target to caster, so a shot straight up gives (0, -1) and 360 degrees:
    // the picture is then drawn unturned.
    projectile->setRotation(PointerAngle(from.x - to.x, from.y - to.y));
    addChild(projectile, kEffectZ, kEffectTag);
    const float flight = Paced(kProjectileSecondsPerUnit * from.distance(to));
    projectile->runAction(
        eng::Sequence::create({eng::MoveTo::create(flight, to), eng::FadeOut::create(Paced(kProjectileFadeSeconds))}))
        ->setTag(kPlaybackActionTag);
    // Only the flight counts, not the fade, so the next layer can begin as the projectile lands.
    length = std::max(length, flight);
}

void haBoard::PlayFaery(const haEffectRecord& record, float& length) {
    eng::Sprite* target = GetBeing(record.beingId);
    if (!target || IsInstant()) return;
    std::vector<eng::SpriteFrame*> frames;
    // Frames are read row by row: frame 5 lies at 5 % 4 = 1 across and 5 / 4 = 1 down, so its
    // corner is at (64, 64). The eight frames take 0.48 s at normal speed.
    for (int frame = 0; frame < 2 * kFaeryFramesPerRow; ++frame)
        frames.push_back(eng::SpriteFrame::create(
            "interface/faery.png",
            eng::Rect(static_cast<float>((frame % kFaeryFramesPerRow) * kFaeryFrameSize),
                      static_cast<float>((frame / kFaeryFramesPerRow) * kFaeryFrameSize), kFaeryFrameSize,
                      kFaeryFrameSize)));
    eng::Sprite* faery = eng::Sprite::createWithSpriteFrame(frames.front());
    faery->setPosition(target->getPosition());
    addChild(faery, kEffectZ, kEffectTag);
    faery->runAction(
             eng::Sequence::create({eng::Animate::create(eng::Animation::create(frames, Paced(kFaeryFrameSeconds))),
                                    eng::FadeOut::create(Paced(kFadeSeconds))}))
        ->setTag(kPlaybackActionTag);
    // The layer lasts as long as the record says, whatever the length of the animation itself.
    length = std::max(length, Paced(record.duration));
}

void haBoard::RunMoves(int index, float moveTime, float& length) {
    eng::Sprite* sprite = beingSprites[index];
    // A shake would fight the walk for the sprite's position.
    sprite->stopActionByTag(kShakeActionTag);
    // The walker is drawn above the beings it passes.
    reorderChild(sprite, kRaisedZ);
    std::vector<eng::Action*> chain = moveActions;
    // Once it stands, the walker goes back among the others (or under them, if it fell).
    chain.push_back(eng::CallFunc::create([this, sprite] {
        // The bones are looked for when the walk ends, not when it starts, since the being may
        // have fallen in the meantime.
        reorderChild(sprite, sprite->getChildByTag(kBonesTag) ? kDeadZ : kLivingZ);
    }));
    // The tag lets FinishLayerNow bring the whole walk to its end, the callback included.
    sprite->runAction(eng::Sequence::create(chain))->setTag(kPlaybackActionTag);
    moveActions.clear();
    haSoundManager::Instance()->PlayMove(BeingOf(sprite)->runtimeId);
    // moveTime was already shortened by Paced for each step, so it is not shortened again.
    length = std::max(length, moveTime);
}
