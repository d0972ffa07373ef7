#pragma once
#include <cstdint>
#include <functional>

#include "haOnlineAction.h"
#include "haRandom.h"
#include "haSingleton.h"

class haGameModel;
class haBeing;
class haAbility;
class haPosition;
class haGameListener;
class haPositionlListener;
class haBeingListener;
class haAbilityListener;
class haAbilityControllerListener;
class haAIControllerListener;
class haHistoryListener;
class haPositionHistoryListener;
class haBeingHistoryListener;
class haAbilityControllerHistoryListener;

// Drives a battle turn by turn on the live model: the frame rhythm, the victory rules, the
// selection state of the acting side, touches turned into moves and actions, and the hand-over
// to the computer opponent. The reach and target computations take the model they work on,
// so the computer opponent uses them on its copies as well.
class haGameController : public haSingleton<haGameController> {
public:
    enum State { NoSelection = 0, BeingSelected = 1, AbilitySelected = 2 };
    static constexpr int SearchCapacity = 504;
    // A person may act only this long after the last effects finished.
    static constexpr float TurnPause = 0.5f;
    // The computer's move is played this long after its search.
    static constexpr float ComputerPause = 0.5f;
    // The end of a battle is announced this long after the last effects finished.
    static constexpr float GameEndPause = 3.0f;

    // Who hears a battle: the board, a headless driver or a test's recorder. A null entry
    // leaves that part unheard. In a battle begun here the history entries left null go to the
    // history manager, which must hear every change for a turn to be taken back.
    struct Listeners {
        haPositionlListener* position = nullptr;
        haBeingListener* being = nullptr;
        haAbilityListener* ability = nullptr;
        haGameListener* game = nullptr;
        haAbilityControllerListener* abilityController = nullptr;
        haAIControllerListener* computer = nullptr;
        haHistoryListener* history = nullptr;
        haPositionHistoryListener* positionHistory = nullptr;
        haBeingHistoryListener* beingHistory = nullptr;
        haAbilityControllerHistoryListener* abilityHistory = nullptr;

        // Every presentation entry to one object that hears them all (the board, a recorder).
        template <typename Hearer>
        static Listeners AllPresentation(Hearer* hearer) {
            Listeners listeners;
            listeners.position = hearer;
            listeners.being = hearer;
            listeners.ability = hearer;
            listeners.game = hearer;
            listeners.abilityController = hearer;
            listeners.computer = hearer;
            listeners.history = hearer;
            return listeners;
        }
    };

    // Every battle starts here: the previous one is discarded, the live model is built from the
    // match settings, its queue started and the listeners wired. Its seed is drawn unless given:
    // a second device playing the same battle is given the first one's.
    static haGameController& StartBattle(const Listeners& listeners, uint64_t seed = haRandom::NewBattleSeed());
    // The two halves of StartBattle, for a caller that lays the new battle out before its queue
    // starts (the turn order and the first reach depend on where the beings stand).
    static haGameModel& BuildBattle();
    static haGameController& BeginBattle(const Listeners& listeners, uint64_t seed = haRandom::NewBattleSeed());
    // Sets every entry, null ones too, on the live model's positions, beings and abilities and
    // on the battle managers that exist; none is created here.
    static void Attach(const Listeners& listeners);
    // Each listener given (not null) is unhooked wherever it is still set, so nothing keeps
    // calling one that is gone; the battle may outlive its listeners.
    static void Detach(const Listeners& listeners);
    // Throws away the six battle singletons (the computer opponent, the turn controller, the
    // history, ability resolution, the path finder and the live model, in that order, so no
    // destructor meets a half-gone battle).
    static void DiscardBattle();

    haGameController();

    // Frame driver; the board calls it every frame unless the information panel is open.
    void update(float dt);

    void PositionTouchBegin(int x, int y);
    void PositionTouchEnd(int x, int y);
    void AbilityTouch(int slot);
    // Ends the acting being's turn.
    void SwitchMove();
    // The person passes the turn (the board's next button): the same as SwitchMove, told to
    // the action hook as a pass.
    void Pass();
    void SetSelectedBeing(haBeing* being);
    // The battle pauses or ends: a search under way is dropped unplayed, and the computer
    // searches again when its turn goes on.
    void CancelComputerMove();
    void ResetState();
    void ShowMoveable(bool show);
    void ShowTarget(bool show);
    void ShowReady(bool show);
    void UpdateSide();

    void UpdateMovePositions(haGameModel* model, haBeing* being);
    void BuildMoves(haGameModel* model, haBeing* being, int x, int y);
    void UpdateBeingTargets(haGameModel* model, haBeing* being);
    // Applies the ability's tactic to one candidate; false ends the search of that slot.
    bool ParseTactic(haGameModel* model, haBeing* actor, haAbility* ability, haBeing* candidate);
    haPosition* GetNearestFreePosition(haGameModel* model, haPosition* start);

    State GetState() const { return state; }
    haBeing* GetSelectedBeing() const { return selectedBeing; }
    haAbility* GetSelectedAbility() const { return selectedAbility; }
    // Current side (haBeing::Side) of the being at the head of the queue.
    int GetSide() const { return side; }
    bool IsInputBlocked() const { return inputBlocked; }
    bool IsSideAttack() const { return sideAttack; }
    float GetTurnTime() const { return turnTime; }

    // The board (or a headless driver) has played the last turn's effects: the pauses of the
    // frame driver count from now.
    void SetEffectsDone();
    bool IsEffectsDone() const { return effectsDone; }
    void SetInfoShown(bool shown) { infoShown = shown; }
    bool IsInfoShown() const { return infoShown; }
    void SetListener(haGameListener* gameListener) { listener = gameListener; }
    // Called once a turn has begun: passed on, its turn start done and its being selected.
    // The game keeps the battle then, so it can resume from there; headless drivers leave it unset.
    void SetTurnStartHook(std::function<void()> hook) { turnStartHook = std::move(hook); }
    std::function<void()> GetTurnStartHook() const { return turnStartHook; }

    // An online battle: a side played on another device. No touch here acts for it; its turns
    // wait, once handed over, for PlayAction.
    void SetRemote(int playingSide, bool remote);
    bool IsAwaitingRemote() const { return awaitingRemote; }
    // Plays another device's action for the being whose turn it is, through the same touches
    // a person makes. False, with nothing played and the turn still waiting, when it is not an
    // action that being can make now.
    bool PlayAction(const haOnlineAction& action);
    // Told of every action a person on this device played, once its turn has passed (the
    // model's turn is the next one by then). Side, kind, slot and cells are filled in.
    void SetActionHook(std::function<void(const haOnlineAction&)> hook) { actionHook = std::move(hook); }
    haGameListener* GetListener() const { return listener; }

private:
    // Writes the winner (haBeing::Side) and returns true once the game mode's rule decides the battle.
    bool FindWinner(haGameModel& model, int& winner);
    bool IsPersonSide(int playingSide) const;
    int ControllerOf(int playingSide) const;
    void ClearMoveable(haGameModel& model);
    // The selected being's first ability (slot 0 before 1) whose targets hold the living foe on
    // the cell; null when the cell holds none or nothing reaches it.
    haAbility* AbilityReachingFoe(haGameModel& model, const haPosition& cell);
    // The head of the queue has just been selected: its turn's draws begin and the game keeps the battle.
    void HandOverTurn(const haGameModel& model);

    void BeingToAbility();
    void AbilityToBeing();
    void AbilityToAbility();
    void AbilityToNext();
    void BeingToNext();
    void BeingToMove();
    void AbilityToMove();
    void AbilityToAction();
    void AbilityToMoveAction();
    // The shared first half of the transitions that leave AbilitySelected.
    void DisarmAbility();
    // The selected being walks to the released cell; the walk is its own effects layer.
    void WalkSelectedToTouchEnd();
    // The shared end of every transition that acts: nothing stays selected and the turn passes.
    void FinishAction();
    // What a transition is about to play, for the action hook.
    void NoteAction(haOnlineAction::Kind kind, int slot, const haPosition* a, const haPosition* b = nullptr);
    bool IsRemote(int playingSide) const { return remoteSides & (1 << playingSide); }
    // Whether the touches of `action` would play it as that action, the being and its chosen
    // ability being as they are now.
    bool Allows(const haOnlineAction& action) const;

    State state;
    haPosition* touchBegin;
    haPosition* touchEnd;
    haBeing* selectedBeing;
    haAbility* touchedAbility;
    haAbility* selectedAbility;
    int side;
    float turnTime;
    float aiTime;
    bool inputBlocked;
    bool infoShown;
    haGameListener* listener;
    std::function<void()> turnStartHook;
    std::function<void(const haOnlineAction&)> actionHook;
    // The action the transitions just played, told once the turn has passed.
    haOnlineAction played;
    int remoteSides = 0;  // bit per haBeing::Side
    bool awaitingRemote = false;
    bool replaying = false;
    bool sideAttack;
    bool effectsDone;
    bool aiMoveFound;
};
