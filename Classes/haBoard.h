#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "scene/ComposedNode.h"

#include "haAIControllerListener.h"
#include "haAbilityControllerListener.h"
#include "haAbilityListener.h"
#include "haBattleSave.h"
#include "haBeing.h"
#include "haBeingListener.h"
#include "haEffectRecord.h"
#include "haGameListener.h"
#include "haHistoryListener.h"
#include "haMap.h"
#include "haPositionlListener.h"
#include "haTargetRefusal.h"
#include "haTurnLog.h"
#include "scene/Layer.h"
#include "scene/MenuItem.h"
#include "scene/RefPtr.h"
#include "scene/Sprite.h"

namespace eng {
class Action;
class Label;
class Node;
class Touch;
}  // namespace eng
class haInfoMenu;
class haCard;

// The layer on which a battle is seen and played. Building it starts a new battle. It draws
// the map, the cells and the beings, turns touches into calls of the turn controller, drives
// the controller once per frame, and listens to every battle object: what an action did is
// recorded in numbered effects layers and played layer by layer after the turn switch, while
// the controller waits.
//
// The game screen puts the board at the centre of the screen: every child is placed around
// the board's origin, and the board's menu sits on that origin.
class haBoard : public eng::Layer,
                public haPositionlListener,
                public haAbilityListener,
                public haBeingListener,
                public haGameListener,
                public haHistoryListener,
                public haAbilityControllerListener,
                public haAIControllerListener {
public:
    static constexpr int kMaxBeingSprites = 21;
    static constexpr float kLongPressSeconds = 0.5f;

    // Tags of the board's own children, which tests and the tour find them by. From the
    // effects on, a child draws at the height of its tag.
    enum BoardTag : int {
        kControlsTag = 0,
        kMarkerTag = 1,
        kPositionKindTag = 3,
        kBeingTag = 4,
        kEffectTag = 25,
        kSwordTag = 26,
        kBackdropTag = 27,
        kInfoPanelTag = 28,
        kPanelFrameTag = 29,
        kCardTag = 31,
    };
    // Draw orders of the board's children, back to front.
    enum BoardZ : int {
        kControlsZ = 0,
        kMarkerZ = 1,
        kDeadZ = 2,
        kLitCellZ = 2,
        kPositionKindZ = 3,
        kLivingZ = 4,
        kRaisedZ = 9,
        kTrapZ = 10,
        kAbilityIconZ = 14,
        kArmedAbilityIconZ = 15,
        kTargetMarkerZ = 23,
        // The square an area spell would strike, over the lit cells.
        kAreaZ = 24,
        kEffectZ = kEffectTag,
        kSwordZ = kSwordTag,
        kBackdropZ = kBackdropTag,
        kInfoPanelZ = kInfoPanelTag,
        kPanelFrameZ = kPanelFrameTag,
        kRefusalZ = 30,
        kCardZ = 31,
    };
    // Tags of the children of a being sprite, each drawn at the height of its tag.
    enum SpriteTag : int {
        kCrownTag = 5,
        kShadowTag = 6,
        kRingTag = 9,
        kBonesTag = 12,
        kPreviewPictureTag = 13,
        kTimerFrameTag = 16,
        kTimerTag = 17,
        kHealthFrameTag = 18,
        kHealthBarTag = 19,
        kCaptureFrameTag = 20,
        kCaptureBarTag = 21,
        kPreviewNumberTag = 22,
        kPurposeTag = 23,
    };
    // Draw orders within a being sprite and its children that no tag gives.
    enum SpriteZ : int {
        // The breathing halo behind the selection ring.
        kHaloZ = -1,
        // The frame of the armed ability's button.
        kArmedFrameZ = 1,
        // Previews stand above the purpose marker, which must never hide them.
        kPreviewZ = 24,
    };
    // The flag holder's bar is full at this many counted turns.
    static constexpr float kCaptureTurns = 14.0f;
    static constexpr int kYourTurnString = 1520;
    static constexpr int kComputerTurnString = 1521;
    static constexpr int kHumansTurnString = 1522;
    static constexpr int kAfoulTurnString = 1523;
    // Told once a battle when its turns cannot be written.
    static constexpr int kUnsavedDeviceFullString = 1585;
    static constexpr int kUnsavedFolderString = 1586;
    // Looks of the two ability buttons while one of them is armed.
    static constexpr float kArmedScale = 1.14f;
    static constexpr std::uint8_t kUnarmedOpacity = 150;
    // Tags of the playback's own actions, so that a tap can finish a layer at once.
    static constexpr int kPlaybackActionTag = 90;
    static constexpr int kFlashActionTag = 91;
    static constexpr int kShakeActionTag = 92;
    // At instant speed the last numbers of a turn stay this long before the next turn begins.
    static constexpr float kInstantHoldSeconds = 0.6f;
    // A struck being flashes and shakes; a dying one fades before its bones appear.
    static constexpr float kFlashSeconds = 0.12f;
    static constexpr float kShakeSeconds = 0.16f;
    static constexpr float kDeathFadeSeconds = 0.3f;
    // The cells a computer's being acted from and on stay lit this long (at normal speed).
    static constexpr float kActedCellSeconds = 0.9f;
    // Faces of the acting being and those after it, in the strip above the board.
    static constexpr int kTurnOrderFaces = 5;
    // The acting being's halo breathes with this period.
    static constexpr float kHaloSeconds = 1.2f;
    static constexpr float kHaloScale = 1.22f;
    // The fire of the area spell's square.
    static constexpr eng::Color3B kAreaColour{255, 140, 40};
    static constexpr std::uint8_t kAreaOpacity = 170;

    static haBoard* create();
    // What never changes during a battle — the screen's background, the map picture of the
    // current settings and the grid — as one composed picture of the whole screen, for the
    // screen to put under everything it shows; `boardCentre` is where it puts the board.
    static eng::ComposedNode* CreateBackdrop(const eng::Vec2& boardCentre);
    ~haBoard() override;
    bool init();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The back key's first answer: closes what lies over the battle, topmost first; false when
    // nothing was open, so the key may pause the battle.
    bool CloseTopmost();

    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    // The first sprite showing the being, or null.
    eng::Sprite* GetBeing(int runtimeId) const;
    // --- Geometry, in board coordinates (origin at the screen centre) or screen points
    // (origin at the bottom left, y up).
    // The cell size.
    static float Cell();
    static eng::Vec2 CellCentre(int column, int row);
    // The cell under a screen point; false outside the board area.
    static bool CellAt(const eng::Vec2& screenPoint, int& column, int& row);
    // 0 or 1 for a point on an ability button; -1 elsewhere.
    static int AbilitySlotAt(const eng::Vec2& screenPoint);
    // A tall screen gets the tall layout: the turn order in a row of its own above the board,
    // the ability cards grown in a row above the buttons.
    // Of a taller screen's extra height the strip above the board takes this share, up to the
    // most its row of faces can use; the strip below the board, with the cards, the rest.
    static constexpr float kTopStripShare = 0.4f;
    static constexpr float kTopStripMost = 130;
    static bool IsTall();
    // The ability cards' centres (from the board's centre) and scale.
    static eng::Vec2 CardCentre(int slot);
    static float CardScale();
    // Where the battle screen's menu button, the board's next button and the information panel
    // stand, from the board's centre.
    static eng::Vec2 MenuButtonPoint();
    static eng::Vec2 NextButtonPoint();
    static eng::Vec2 PanelCentre();
    // Degrees clockwise that turn a picture pointing up so that it points along (-dx, -dy):
    // from the finger back to the target, from the caster on to the target.
    static float PointerAngle(float dx, float dy);

    // --- Listener operations.
    void OnSelected(int id, bool selected, bool computerSide) override;
    void OnAbilitySelected(int abilityId, bool selected) override;
    void OnMove(int x, int y, int id, float duration) override;
    void OnMoveable(bool show) override;
    void OnTarget(int x, int y, int id, bool target, float purePower, float addinPower, int abilityId) override;
    void OnShadow(int id, bool shadow) override;
    void OnHealthChanged(int id, float delta, bool dead, int sourceAbilityId) override;
    void OnPostEffect(int id, float power, int abilityId) override;
    void OnValid(int id, int x, int y, bool valid) override;
    void OnTrap(int trapAbility, int x, int y, bool valid) override;
    void OnGameEnd() override;
    void OnInfoScreen(int beingKindId, int id) override;
    void OnSwitchMove() override;
    void OnBlockInput(bool block) override;
    void OnAttackSideMode(bool on) override;
    void OnAbilityEffect(int fromId, int toId, haAbility::Effect effect) override;
    void OnTransform(int id) override;
    void OnNewEffectsLayer() override;
    void OnRollBackMove(int x, int y, int id) override;
    void OnRollBackValid(int x, int y, int id, bool valid) override;
    void OnRollBackTrap(int trapAbility, int x, int y, bool valid) override;
    void OnRollBackTransform(int id) override;
    void OnRollBackDead(int id) override;
    void OnRollBack() override;

    // The expected change as a target preview prints it; empty when there is nothing to expect (a
    // heal of a being that is not hurt, or powers that round to nothing).
    static std::string PreviewText(const haAbility::Info& ability, const haBeing& target, float purePower,
                                   float addinPower);

    // What the board shows and where its playback stands, for tests to read; nothing here
    // changes the board.
    class View {
    public:
        explicit View(const haBoard& board) : board_(board) {}
        // In the order they were added; Records()[i] belongs to BeingSprites()[i].
        const std::vector<eng::Sprite*>& BeingSprites() const { return board_.beingSprites; }
        const std::vector<std::vector<haEffectRecord>>& Records() const { return board_.records; }
        // By cell, column * rows + row.
        const std::array<eng::MenuItem*, haMap::kCells>& HumansMarkers() const { return board_.humansMarkers; }
        const std::array<eng::MenuItem*, haMap::kCells>& AfoulMarkers() const { return board_.afoulMarkers; }
        const std::array<eng::Sprite*, haMap::kCells>& TrapSprites() const { return board_.trapSprites; }
        const std::array<eng::Sprite*, 2>& AbilityIcons() const { return board_.abilityIcons; }
        eng::Sprite* AbilityHighlight() const { return board_.abilityHighlight; }
        int ArmedSlot() const { return board_.armedSlot; }
        eng::MenuItem* NextButton() const { return board_.nextButton; }
        eng::MenuItem* BackButton() const { return board_.backButton; }
        eng::Sprite* SelectionRing() const { return board_.selectionRing; }
        eng::Sprite* Sword() const { return board_.sword; }
        bool IsSideAttackShown() const { return board_.sideAttackShown; }
        int HoverColumn() const { return board_.hoverColumn; }
        haInfoMenu* InfoPanel() const { return board_.infoPanel; }
        eng::Sprite* Substrate() const { return board_.substrate; }
        eng::Node* FlagBar() const { return board_.flagBar; }
        eng::Label* TurnSign() const { return board_.turnSign; }
        eng::Label* ActingLine() const { return board_.actingLine; }
        const std::vector<eng::Sprite*>& TurnOrderFaces() const { return board_.turnOrderFaces; }
        eng::Label* RefusalNotice() const { return board_.refusalNotice; }
        // The card of a held cell or of the last turn, while it is shown.
        haCard* Card() const { return board_.card; }
        // The cells of the area under the finger, null past the board's edge or when none is shown.
        const std::array<eng::Sprite*, 9>& AreaCells() const { return board_.areaCells; }
        float BoardTime() const { return board_.boardTime; }
        bool IsPlaying() const { return board_.playing; }
        int OpenLayer() const { return board_.openLayer; }
        int PlayedLayer() const { return board_.playedLayer; }
        float NextLayerTime() const { return board_.nextLayerTime; }

    private:
        const haBoard& board_;
    };
    View GetView() const { return View(*this); }

private:
    std::array<eng::MenuItem*, haMap::kCells> humansMarkers{};
    std::array<eng::MenuItem*, haMap::kCells> afoulMarkers{};
    std::array<eng::Sprite*, haMap::kCells> targetMarkers{};
    // In the order they were added; records[i] belongs to beingSprites[i].
    std::vector<eng::Sprite*> beingSprites;
    // Every record of the turn, however many an action makes.
    std::vector<std::vector<haEffectRecord>> records;
    std::array<eng::Sprite*, haMap::kCells> trapSprites{};
    std::array<eng::Sprite*, 2> abilityIcons{};
    eng::MenuItem* backButton = nullptr;
    eng::MenuItem* nextButton = nullptr;
    eng::Sprite* selectionRing = nullptr;
    eng::Sprite* abilityHighlight = nullptr;
    float boardTime = 0.0f;
    haInfoMenu* infoPanel = nullptr;
    int touchColumn = -1;
    int touchRow = -1;
    int hoverColumn = -1;
    int hoverRow = -1;
    float touchTime = 0.0f;
    // The finger is still down on the cell it touched; held there kLongPressSeconds, it opens
    // the panel of the being on that cell, or the card of an empty cell, without waiting to be
    // lifted.
    bool holdPending = false;
    // The card of a held cell without a being or of the last turn, until the next touch.
    haCard* card = nullptr;
    // What each turn did, for the last-turn card that a tap on the strip above the board opens.
    haTurnLog turnLog;
    // With an area spell armed, the square under the finger and its centre; -1 when none.
    std::array<eng::Sprite*, 9> areaCells{};
    int areaColumn = -1;
    int areaRow = -1;
    bool sideAttackShown = false;
    eng::Sprite* sword = nullptr;
    int openLayer = 0;
    float nextLayerTime = 0.0f;
    bool playing = false;
    int playedLayer = 0;
    // The steps of one being's walk, gathered while a layer is played.
    std::vector<eng::Action*> moveActions;
    eng::Node* flagBar = nullptr;
    eng::Sprite* substrate = nullptr;
    eng::Sprite* substrateOver = nullptr;
    // The controller repeats the end of the battle every frame; the board leaves only once.
    bool gameEndHandled = false;
    // A battle against a friend's device: no take-back, no save, its end told to the match.
    bool online = false;
    // The slot of the armed ability of the selected being, -1 when none is armed.
    int armedSlot = -1;
    // "Your turn", "Computer's turn" or the acting side's name, in the strip above the board.
    eng::Label* turnSign = nullptr;
    // On a tall screen: the acting being's name and health, between the board and the cards.
    eng::Label* actingLine = nullptr;
    // Every sign shown or to be shown in this battle, by string id: laying a text out takes a
    // few milliseconds, which the board pays while it is built, not in the frame a turn begins.
    std::map<int, eng::RefPtr<eng::Label>> turnSigns;
    // Why the last touch did nothing, while it is shown.
    eng::Label* refusalNotice = nullptr;
    eng::Sprite* actingHalo = nullptr;
    // The acting being and whether the computer plays it, from its selection on; the playback of
    // its turn lights the cells it acted from and on when the computer played it.
    int actingId = -1;
    bool actingComputer = false;
    bool lightActedCells = false;
    // The acting being's cell when its turn's playback began.
    int actedFromColumn = -1;
    int actedFromRow = -1;
    // The side whose turn is being played back (the controller has moved on to the next one).
    haBeing::Side actedSide = haBeing::Side::Humans;
    // The acting being first, then the next ones by the queue.
    std::vector<eng::Sprite*> turnOrderFaces;
    // Where the turn sign starts: right of the battle's title.
    float turnSignLeft = 0;
    // Numbers shown on each being (by runtime id) in the layer being played, to stagger them.
    std::array<int, kMaxBeingSprites> numbersInLayer{};
    // At instant speed: the turn's playback ends no earlier than this.
    float holdUntil = 0;

    // Creates the sprite of the being as entry `index` (the next free one, or one to rebuild).
    void AddBeing(int runtimeId, int index, float x, float y);
    // Removes the being's sprite; the following sprites and their records move one place down.
    bool RemoveBeing(int runtimeId);
    // Removes the rising numbers, pictures and projectiles.
    void ClearEffects();

    void nextCallback();
    void backCallback();

    // Playback time at the profile's animation speed: halved when fast, none when instant.
    static float Paced(float seconds);
    static bool IsInstant();
    // The controller's pauses (before a turn, before the computer's move) pass this much faster.
    static float PauseRate();
    // Every running part of the layer being played jumps to its end; the next layer may start.
    void FinishLayerNow();

    // Drawing used by playback.
    // The number, the picture and the ability's picture rise over the being and fade.
    void ShowEffect(int abilityId, int id, float duration, float value, const std::string& picture);
    // The ability's picture alone rises over the being and fades.
    void ShowEffect(int abilityId, int id, float duration);
    // The target preview on a being's sprite: the purpose marker and the expected change.
    void ShowDamage(eng::Sprite* sprite, const haAbility::Info& ability, float purePower, float addinPower);
    // The expected change alone, on the token's lower edge.
    void ShowPreviewNumber(eng::Sprite* sprite, const haAbility::Info& ability, float purePower, float addinPower);
    // An area spell is armed for the person's turn.
    bool IsAreaArmed() const;
    // The square the spell would strike centred on the cell, with the numbers of the beings in it.
    void ShowAreaAt(int column, int row);
    void ClearArea();
    // The string that explains a refusal; 0 for none.
    static int RefusalString(haTargetRefusal::Reason reason);
    // Plays the records of one effects layer; they all start now.
    void UpdateEffects(int layer);

    // The named steps of building: the battle first, then what shows it.
    // Starts the battle of the match settings, or resumes the saved one (true then).
    bool StartBattle();
    void BuildCells();
    void BuildBeings(bool resumed);
    void BuildButtons();
    // The mode's name above the board; the turn sign starts right of it.
    void BuildTitle();
    // The backing of the being information panel, hidden until it opens.
    void BuildPanelBacking();
    // Where a being's sprite stands on its cell while the board is built or entered.
    static eng::Vec2 HomePoint(int column, int row);
    static int CellIndex(int column, int row) { return column * haMap::kRows + row; }
    int IndexOf(int runtimeId) const;
    // Stores the record with the sprite of `runtimeId` in the open layer; dropped without a sprite.
    void AddRecord(int runtimeId, haEffectRecord record);
    // A new sprite for the being at the cell's centre, after the others.
    void AppendBeing(int runtimeId, int column, int row);
    void RemoveSpriteAt(int index);
    // Takes the sprite off the board, with the pointers kept to its children.
    void DropSprite(eng::Sprite* sprite);
    // A new sprite for the being in place of entry `index`, where the old one stood.
    void RebuildSpriteAt(int index);
    // Where a being's rising number or picture starts in the layer being played.
    eng::Vec2 EffectPoint(const eng::Sprite* sprite);
    // The brief flash and shake of a struck being, the fade of a dying one.
    void ShowHit(eng::Sprite* sprite, float& length);
    void ShowDeath(eng::Sprite* sprite, float& length);
    void PlayRecord(int index, const haEffectRecord& record, float& length, float& moveTime);
    void PlayProjectile(const haEffectRecord& record, float& length);
    void PlayFaery(const haEffectRecord& record, float& length);
    void RunMoves(int index, float moveTime, float& length);
    void FinishPlayback();
    void PlaybackStep();

    void ShowDeadLook(eng::Sprite* sprite);
    void ShowLivingLook(eng::Sprite* sprite);
    void SetBarsVisible(eng::Sprite* sprite, bool visible);
    void RefreshHealthBar(eng::Sprite* sprite);
    void RefreshTurnIndicators();
    // The marker of the acting side on a free moveable cell, the other one hidden.
    void ShowCellMarkers(int column, int row);
    void HideCellMarkers(int column, int row);
    void SetCellHighlighted(int column, int row, bool highlighted);
    void ForgetHover();
    void UpdateSword(int column, int row);
    void RemoveSword();
    void RemoveAbilityIcons();
    // The armed button lifted and framed, the other one dimmed; both plain when none is armed.
    void RefreshAbilityLooks();
    void BuildTurnSigns();
    // The string of the sign for a turn of the side, played by the computer or by a person.
    static int TurnSignString(haBeing::Side side, bool computerSide);
    // The sign with that string, made the first time it is asked for.
    eng::Label* TurnSignFor(int text);
    void ShowTurnSign(const haBeing& actor, bool computerSide);
    void RefreshTurnOrder();
    void RefreshActingLine();
    // A lit frame on the cell for a moment, in the colour of the acting side.
    void LightCell(const eng::Vec2& centre);
    void BreatheHalo();
    // Tells why the touch that ends on the cell will do nothing, before the controller sees it.
    haTargetRefusal::Reason RefusalAt(int column, int row) const;
    void ShowRefusal(haTargetRefusal::Reason reason, int column, int row);
    void ShowUnsaved(haBattleSave::WriteFailure why);
    void RebuildCaptureBar();
    // Puts every being and trap where a resumed battle has them.
    void ShowResumedBattle();
    // Next and back as the controller's input lock and the history allow.
    void RefreshButtons(bool blocked);
    // The rising, fading end of every number and picture of playback.
    void RiseAndFade(eng::Node* node, float duration);
    // The being information panel's own calls, kept in one place.
    haInfoMenu* CreateInfoPanel(int beingKindId, int id);
    bool InfoPanelAsksToClose() const;
    void CloseInfoPanel();
    void FinishTouch(eng::Touch* touch);
    // The panel of the being on the held cell, else the card of the cell's kind.
    void OpenHeldCell();
    // Shows the card above the cell (below it on the top rows), within the board's width.
    void ShowCard(haCard* shown, int column, int row);
    void CloseCard();
    void ShowLastTurn();
};
