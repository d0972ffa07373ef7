/*
 * Runs a battle from its set-up to its winner. Each frame, update hands the turn to the being at
 * the head of the queue and then waits for a person's touches, the computer's search or an action
 * sent by another device. Touches move a small state machine between nothing selected, a being
 * selected and an ability armed; its transitions play walks and strikes and end in SwitchMove,
 * which advances the queue and blocks input until the effects have played. The searches at the end
 * mark the reach and the targets on the map, and the touches are tested against those marks.
 */
#include "haGameController.h"

#include <cstdlib>

#include "core/Log.h"
#include "haAIController.h"
#include "haAbilityController.h"
#include "haGameListener.h"
#include "haGameModel.h"
#include "haHistoryManager.h"
#include "haPathManager.h"
#include "haRandom.h"
#include "haSettingsManager.h"

namespace {

using Type = haAbility::Type;

// Queued marks of the reach search, with a frame of cells around the board that count as
// queued, so that a neighbour needs no bounds check.
struct QueuedMarks {
    // Indices are shifted by one against the board: cell (0, 0) is kept at [1][1], and row or
    // column 0 stands for coordinate -1.
    bool cell[haMap::kColumns + 2][haMap::kRows + 2];
};

constexpr QueuedMarks MakeEmptyMarks() {
    QueuedMarks marks{};
    for (int x = 0; x < haMap::kColumns + 2; ++x)
        for (int y = 0; y < haMap::kRows + 2; ++y)
            marks.cell[x][y] = x == 0 || y == 0 || x == haMap::kColumns + 1 || y == haMap::kRows + 1;
    return marks;
}

// Built at compile time; each search starts from a copy instead of setting up the frame again.
constexpr QueuedMarks kEmptyMarks = MakeEmptyMarks();

// The breadth-first queue of one reach or free-place search. A local of each search, so the
// computer's search on its own thread shares none with the game.
struct SearchQueue {
    // A full queue drops further cells without a word. Both searches mark a cell before pushing
    // it, so no cell takes up two places.
    haPosition* cells[haGameController::SearchCapacity];
    int count = 0;
    void Push(haPosition* position) {
        if (count < haGameController::SearchCapacity) cells[count++] = position;
    }
};

// These abilities are aimed at a place, not at a being, so UpdateBeingTargets offers them cells
// directly and skips its scan of the armies.
bool IsCellAimed(Type type) {
    return type == Type::Teleport || type == Type::Call || type == Type::Trap || type == Type::Fade ||
           type == Type::BadCell || type == Type::Explosion;
}

// Hands `wire` each listener slot of a battle manager that exists, with the entry meant for it.
template <typename Manager, typename Listener, typename Wire>
void WireManager(Listener* entry, Listener* (Manager::*get)() const, void (Manager::*set)(Listener*), Wire wire) {
    // Asked before Instance(), so that wiring passes over a manager that does not exist.
    if (!Manager::Exists()) return;
    Manager& manager = *Manager::Instance();
    // The slot can be reached only through its getter and setter, so `wire` changes a local copy,
    // which is then written back.
    Listener* slot = (manager.*get)();
    wire(slot, entry);
    (manager.*set)(slot);
}

// Hands `wire` every listener slot of the battle (the live model's positions, beings and
// abilities, then the managers that exist) with the entry of `listeners` meant for it.
template <typename Wire>
void WireBattle(const haGameController::Listeners& listeners, Wire wire) {
    if (haGameModel::Exists()) {
        haGameModel& model = *haGameModel::Instance();
        for (int cell = 0; cell < haMap::kCells; ++cell) {
            wire(model.map.listeners[cell], listeners.position);
            wire(model.map.historyListeners[cell], listeners.positionHistory);
        }
        // Slots without a being are wired too, unlike in ForEachPlacedBeing, which skips those
        // that have no info.
        for (haPlayer* army : {&model.humans, &model.afoul, &model.summoned})
            for (haBeing& being : army->beings) {
                wire(being.listener, listeners.being);
                wire(being.historyListener, listeners.beingHistory);
                for (haAbility& ability : being.abilities) wire(ability.listener, listeners.ability);
            }
    }
    WireManager(listeners.abilityController, &haAbilityController::GetListener, &haAbilityController::SetListener,
                wire);
    WireManager(listeners.abilityHistory, &haAbilityController::GetHistoryListener,
                &haAbilityController::SetHistoryListener, wire);
    WireManager(listeners.game, &haGameController::GetListener, &haGameController::SetListener, wire);
    WireManager(listeners.computer, &haAIController::GetListener, &haAIController::SetListener, wire);
    WireManager(listeners.history, &haHistoryManager::GetListener, &haHistoryManager::SetListener, wire);
}

// Visits dead beings as well, as long as their slot has info; a visitor that cares about life must
// test it itself.
template <typename Visit>
void ForEachPlacedBeing(haGameModel& model, Visit visit) {
    for (haPlayer* army : {&model.humans, &model.afoul, &model.summoned})
        for (haBeing& being : army->beings)
            if (being.info) visit(being);
}

}  // namespace

// ---- the battle's life ----

haGameController& haGameController::StartBattle(const Listeners& listeners, uint64_t seed) {
    // The order is fixed: BeginBattle works on the model that BuildBattle leaves, and building
    // again would throw a begun battle away.
    BuildBattle();
    return BeginBattle(listeners, seed);
}

haGameModel& haGameController::BuildBattle() {
    DiscardBattle();
    return *haGameModel::Instance();
}

haGameController& haGameController::BeginBattle(const Listeners& listeners, uint64_t seed) {
    haGameModel& model = *haGameModel::Instance();
    // Seed and turn are set before the queue is started, because the draws of the first turn start
    // depend on the seed.
    model.seed = seed;
    model.turn = 1;
    // The first turn start, before its being is handed the turn, draws as the set-up of turn 0.
    haRandom::StartTurn(model.seed, 0);
    // The first turn start creates the controller, the history and ability resolution.
    model.queue.InitQueue();
    // Called only so that the computer's controller exists when Attach runs; otherwise its
    // listener slot would be passed over.
    haAIController::Instance();
    haHistoryManager* history = haHistoryManager::Instance();
    Listeners wired = listeners;
    // The history manager fills the three history entries the caller left null; an entry that was
    // given takes its place.
    if (!wired.positionHistory) wired.positionHistory = history;
    if (!wired.beingHistory) wired.beingHistory = history;
    if (!wired.abilityHistory) wired.abilityHistory = history;
    // Wired after InitQueue, so these listeners hear nothing of the first turn start.
    Attach(wired);
    return *Instance();
}

// Overwrites each slot it reaches, also with null: an entry left out of `listeners` clears whoever
// was listening there.
void haGameController::Attach(const Listeners& listeners) {
    WireBattle(listeners, [](auto*& slot, auto* entry) { slot = entry; });
}

// Clears a slot only while it still holds the given listener. If another one has been attached
// there since, it stays, and null entries touch nothing.
void haGameController::Detach(const Listeners& listeners) {
    WireBattle(listeners, [](auto*& slot, auto* entry) {
        if (entry && slot == entry) slot = nullptr;
    });
}

// The model goes last, because the controllers dropped before it work on it; this one holds
// pointers to its beings, abilities and positions.
void haGameController::DiscardBattle() {
    haRandom::EndBattle();
    haAIController::Discard();
    Discard();
    haHistoryManager::Discard();
    haAbilityController::Discard();
    haPathManager::Discard();
    haGameModel::Discard();
}

// Effects count as done from the start: the first turn has no switch before it whose effects could
// play, so update waits only for TurnPause.
haGameController::haGameController()
    : state(NoSelection), touchBegin(nullptr), touchEnd(nullptr), selectedBeing(nullptr),
      touchedAbility(nullptr), selectedAbility(nullptr), side(0), turnTime(0.0f), aiTime(0.0f),
      inputBlocked(true), infoShown(false), listener(nullptr), sideAttack(false), effectsDone(true), aiMoveFound(false) {
    // SwitchMove opens a history layer for later turns of a person; the first turn is not reached
    // through it and gets its layer here.
    haHistoryManager::Instance()->NewLayer();
}

// Restarting the clock makes TurnPause run from the end of the effects and not from the turn
// switch.
void haGameController::SetEffectsDone() {
    effectsDone = true;
    turnTime = 0.0f;
}

// ---- frame driver ----

void haGameController::update(float dt) {
    turnTime += dt;
    aiTime += dt;
    if (!effectsDone || turnTime <= TurnPause) return;

    haGameModel& model = *haGameModel::Instance();
    int winner = 0;
    // Tested before a being gets the turn, so a finished battle hands out no further one. The
    // clock keeps running from the end of the last effects until GameEndPause is over; from then
    // on the listener is told on each update.
    if (FindWinner(model, winner)) {
        CancelComputerMove();
        haRandom::EndBattle();
        haSettingsManager::Instance()->winner = static_cast<haBeing::Side>(winner);
        if (turnTime > GameEndPause && listener) listener->OnGameEnd();
        return;
    }

    // No selection means that the turn has not been handed over yet. This frame only does that;
    // the next one looks at who plays the side.
    if (!selectedBeing) {
        haBeing* head = model.queue.GetBeingFromQueue();
        // A round in which nobody could act leaves a head that cannot be commanded: pass the
        // turn on so effects keep counting down instead of handing over a being that may not act.
        if (!haQueue::CanAct(head)) {
            SwitchMove();
            return;
        }
        // Selected before the turn is handed over, so the turn start hook already finds the acting
        // being in place.
        SetSelectedBeing(head);
        HandOverTurn(model);
        return;
    }

    if (IsRemote(side)) {
        // PlayAction refuses everything until this is set, so a sent action that comes early
        // cannot cut into the effects of the turn before.
        awaitingRemote = true;
        return;
    }

    if (IsPersonSide(side)) {
        // Input is blocked by every turn switch, so this opens the turn once; later frames find it
        // open and simply wait for touches.
        if (inputBlocked) {
            ShowMoveable(true);
            ShowReady(true);
            inputBlocked = false;
            if (listener) listener->OnBlockInput(false);
        }
        return;
    }

    haAIController* opponent = haAIController::Instance();
    // The flag means that a search has been started, not that it is over. The first frame starts
    // it and resets the pause clock, and later frames ask whether both are done.
    if (!aiMoveFound) {
        aiMoveFound = true;
        aiTime = 0.0f;
        opponent->FindMove(ControllerOf(side), static_cast<haBeing::Side>(side));
    } else if (aiTime > ComputerPause && opponent->IsSearchDone()) {
        // The pause ran while the computer thought; its move plays once both are over.
        opponent->Move();
        // Lowered before SwitchMove, whose ResetState would otherwise cancel a search that has
        // already been played.
        aiMoveFound = false;
        SwitchMove();
    }
}

// `winner` is written only when the result is true.
bool haGameController::FindWinner(haGameModel& model, int& winner) {
    constexpr int humans = static_cast<int>(haBeing::Side::Humans);
    constexpr int afoul = static_cast<int>(haBeing::Side::Afoul);
    switch (haSettingsManager::Instance()->gameMode) {
        case haSettingsManager::Mode::KillAll:
            // The humans are tested first, so if both armies are dead the win goes to the afoul.
            if (model.humans.IsDead()) {
                winner = afoul;
                return true;
            }
            if (model.afoul.IsDead()) {
                winner = humans;
                return true;
            }
            return false;
        case haSettingsManager::Mode::KillKing: {
            const haBeing* humansKing = model.humans.GetKing();
            const haBeing* afoulKing = model.afoul.GetKing();
            // An army without a king cannot lose this way: a null king decides nothing. If both
            // kings are dead, the afoul win.
            if (humansKing && !IsAlive(humansKing)) {
                winner = afoul;
                return true;
            }
            if (afoulKing && !IsAlive(afoulKing)) {
                winner = humans;
                return true;
            }
            return false;
        }
        case haSettingsManager::Mode::CaptureFlag: {
            const bool humansDead = model.humans.IsDead();
            const bool afoulDead = model.afoul.IsDead();
            // While both armies live, only the capture counter can end the battle, once it reaches
            // 15.
            if (!humansDead && !afoulDead && model.map.captureCounter < 15) return false;
            // An army that is wiped out never wins, whoever stands on the flag.
            if (humansDead != afoulDead) {
                winner = humansDead ? afoul : humans;
                return true;
            }
            // Reached when both armies live and the counter is full, or when both are dead. A
            // living holder wins for the side it fights on now. Without one, two living armies
            // give the win to the humans and two dead ones to the afoul.
            const haPosition* flag = model.map.GetFlagPosition();
            const haBeing* holder = flag ? flag->GetBeing() : nullptr;
            if (IsAlive(holder))
                winner = static_cast<int>(holder->GetSide());
            else
                winner = humansDead ? afoul : humans;
            return true;
        }
    }
    return false;
}

// Being remote outweighs the settings: a side set to Person but played on another device never
// opens input here.
bool haGameController::IsPersonSide(int playingSide) const {
    return !IsRemote(playingSide) && ControllerOf(playingSide) == static_cast<int>(haSettingsManager::Player::Person);
}

void haGameController::SetRemote(int playingSide, bool remote) {
    // Any other number is ignored, since it would set a bit that belongs to no side.
    if (playingSide != 0 && playingSide != 1) return;
    // One bit for each side: side 0 is worth 1 and side 1 is worth 2. With side 0 already remote,
    // adding side 1 turns 1 into 3, and taking side 0 back leaves 2.
    remoteSides = remote ? remoteSides | (1 << playingSide) : remoteSides & ~(1 << playingSide);
    // A turn that waited for the other device and is now this one's goes to its person.
    if (!remote && playingSide == side) awaitingRemote = false;
}

// Plays the action through the same touches a person makes, so both follow the same rules. Returns
// whether it was played; a refused action leaves the turn waiting for another one.
bool haGameController::PlayAction(const haOnlineAction& action) {
    if (!awaitingRemote || action.side != side || !selectedBeing) return false;
    using Kind = haOnlineAction::Kind;
    // Kept for the test at the end: a played action clears the selection, so comparing with this
    // being shows whether the turn went on.
    const haBeing* acting = selectedBeing;
    // The touches below pass the checks that keep a person's hands off this side.
    replaying = true;
    // The touches return at once while input is blocked. SwitchMove blocks it again after a played
    // action, and the branch at the end does so after a refused one.
    inputBlocked = false;
    if (action.kind == Kind::Pass) {
        // Noted before the switch, because the note takes the current side and the switch changes
        // it.
        NoteAction(Kind::Pass, -1, nullptr);
        SwitchMove();
    } else {
        if (action.kind == Kind::Ability || action.kind == Kind::WalkAndStrike) {
            // Touching the ability that is already armed would disarm it, so the button is touched
            // only if another one or none is armed.
            if (state != AbilitySelected || selectedAbility->slot != action.slot) AbilityTouch(action.slot);
        } else if (state == AbilitySelected) {
            // A walk is allowed only with no ability armed; a second touch on the same button
            // disarms it.
            AbilityTouch(selectedAbility->slot);
        }
        const bool strike = action.kind == Kind::WalkAndStrike;
        // Checked before the touches: a touch that misses its mark may still do something
        // else (a tap beside the target walks there), which is not the action that was sent.
        if (Allows(action)) {
            // A walk with a strike begins on the target and ends on the cell to walk to; the other
            // actions begin and end on the same cell.
            PositionTouchBegin(action.ax, action.ay);
            PositionTouchEnd(strike ? action.bx : action.ax, strike ? action.by : action.ay);
        }
    }
    // Held up to here so that FinishAction did not report the received action to the hook as one
    // made on this device.
    replaying = false;
    const bool passed = selectedBeing != acting || state == NoSelection;
    ENG_CHECK(!passed || played.kind == action.kind, "a remote action played as another kind");
    if (!passed) {
        // Nothing was played: the turn waits as it was, unarmed.
        if (state == AbilitySelected) AbilityToBeing();
        inputBlocked = true;
    }
    return passed;
}

int haGameController::ControllerOf(int playingSide) const {
    const haSettingsManager* settings = haSettingsManager::Instance();
    return static_cast<int>(playingSide == static_cast<int>(haBeing::Side::Humans) ? settings->humans
                                                                                  : settings->afoul);
}

void haGameController::HandOverTurn(const haGameModel& model) {
    // Whatever came before, the turn draws from here as on every other device and in every
    // replay of it; the game's save of the turn is written at this very point of its stream.
    haRandom::StartTurn(model.seed, model.turn);
    if (turnStartHook) turnStartHook();
}

// Repeats the tests of PositionTouchEnd without playing anything. PlayAction asks after the
// ability has been armed or disarmed, so the state must already fit the action.
bool haGameController::Allows(const haOnlineAction& action) const {
    haGameModel& model = *haGameModel::Instance();
    const haPosition* a = model.map.GetPosition(action.ax, action.ay);
    const auto free = [](const haPosition* p) { return p && !p->AnyBeingAlive() && p->moveable; };
    const auto isTarget = [&](const haPosition* p) { return selectedAbility && model.map.IsTarget(selectedAbility->slot, p); };
    switch (action.kind) {
        case haOnlineAction::Kind::Walk:
            return state == BeingSelected && free(a);
        case haOnlineAction::Kind::Ability:
            return state == AbilitySelected && a && isTarget(a);
        case haOnlineAction::Kind::WalkAndStrike: {
            const haPosition* b = model.map.GetPosition(action.bx, action.by);
            // The walk must end within one cell of the target in both directions: from a target at
            // (4, 3), cell (5, 4) passes and (6, 3) does not. The end cell must not be a target
            // itself, because the touch would then strike it instead of walking there.
            return state == AbilitySelected && selectedAbility->info->tactic == haAbility::Tactic::Near && a &&
                   isTarget(a) && IsAlive(a->GetBeing()) && free(b) && !isTarget(b) && std::abs(b->x - a->x) <= 1 &&
                   std::abs(b->y - a->y) <= 1;
        }
        case haOnlineAction::Kind::Pass:
            return true;
    }
    return false;
}

void haGameController::Pass() {
    // The other device passes its own turns.
    if (IsRemote(side)) return;
    // Read before the switch, which clears the selection and may pass the turn to a side that is
    // no person's.
    const bool person = IsPersonSide(side) && selectedBeing;
    NoteAction(haOnlineAction::Kind::Pass, -1, nullptr);
    SwitchMove();
    if (person && actionHook && !replaying) actionHook(played);
}

// Ends the turn, however it was played. The old selection is dropped first, then the queue moves,
// and only then is the side read from the new head, so the order matters.
void haGameController::SwitchMove() {
    awaitingRemote = false;
    ResetState();
    haGameModel& model = *haGameModel::Instance();
    ++model.turn;
    model.queue.MoveQueue();
    UpdateSide();
    if (IsPersonSide(side)) haHistoryManager::Instance()->NewLayer();
    turnTime = 0.0f;
    inputBlocked = true;
    // From here update does nothing until SetEffectsDone is called; whoever plays the effects has
    // to call it, or the battle stands still.
    effectsDone = false;
    if (listener) {
        listener->OnSwitchMove();
        listener->OnBlockInput(true);
    }
}

void haGameController::UpdateSide() {
    // With no being at the head, the side of the last turn stays.
    if (const haBeing* head = haGameModel::Instance()->queue.GetBeingFromQueue())
        side = static_cast<int>(head->GetSide());
}

// ---- touches ----

void haGameController::PositionTouchBegin(int x, int y) {
    // While input is blocked or the info is shown, no touch begins; PositionTouchEnd then finds no
    // beginning and does nothing either.
    if (inputBlocked || infoShown) return;
    haPosition* position = haGameModel::Instance()->map.GetPosition(x, y);
    if (!position) return;
    // A touch that never ended (a long press) must not carry its side attack into this one.
    if (sideAttack) {
        sideAttack = false;
        if (listener) listener->OnAttackSideMode(false);
    }
    touchBegin = position;
    touchEnd = position;
    if (state != AbilitySelected || !selectedAbility || selectedAbility->info->tactic != haAbility::Tactic::Near)
        return;
    // Only a touch that begins on a living target of an armed near ability can become a walk with
    // a strike.
    if (IsAlive(position->GetBeing()) && position->target) {
        sideAttack = true;
        if (listener) listener->OnAttackSideMode(true);
    }
}

void haGameController::PositionTouchEnd(int x, int y) {
    if (inputBlocked || infoShown || !touchBegin) return;
    haGameModel& model = *haGameModel::Instance();
    // A finger lifted off the board plays nothing, but the touch is still closed below.
    if (haPosition* position = model.map.GetPosition(x, y)) {
        touchEnd = position;
        const int dx = touchEnd->x - touchBegin->x;
        const int dy = touchEnd->y - touchBegin->y;
        // Kept only if the finger ends at most one cell away. From a target at (4, 3), ending on
        // (5, 4) still strikes after the walk, while (6, 3) has dx 2 and becomes a plain walk if
        // the cell is free and in reach.
        sideAttack = sideAttack && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
        const bool freeMoveable = !touchEnd->AnyBeingAlive() && touchEnd->moveable;
        if (state == BeingSelected) {
            if (freeMoveable) {
                BeingToMove();
            } else if (haAbility* reaching = AbilityReachingFoe(model, *touchEnd)) {
                // A finger taps the foe first: the ability that reaches it is armed, and the
                // next tap strikes.
                touchedAbility = reaching;
                BeingToAbility();
            }
        } else if (state == AbilitySelected) {
            // The target test comes first, so a plain tap on a foe strikes from where the being
            // stands, even though it also began a side attack.
            if (model.map.IsTarget(selectedAbility->slot, touchEnd))
                AbilityToAction();
            else if (freeMoveable && sideAttack)
                AbilityToMoveAction();
            else if (freeMoveable)
                AbilityToMove();
        }
    }
    // Cleared after the transitions, because AbilityToMoveAction still reads it as the cell to
    // strike.
    touchBegin = nullptr;
    sideAttack = false;
    if (listener) listener->OnAttackSideMode(false);
}

haAbility* haGameController::AbilityReachingFoe(haGameModel& model, const haPosition& cell) {
    const haBeing* standing = cell.GetBeing();
    if (!selectedBeing || !IsAlive(standing) || standing->GetSide() == selectedBeing->GetSide()) return nullptr;
    // The first slot wins if both abilities reach the foe. Sides are compared as they are now, so
    // a being that has been turned counts for the side it fights on.
    for (int slot = 0; slot < 2; ++slot) {
        if (selectedBeing->abilities[slot].info && model.map.IsTarget(slot, &cell)) return &selectedBeing->abilities[slot];
    }
    return nullptr;
}

void haGameController::AbilityTouch(int slot) {
    if (inputBlocked || infoShown || !selectedBeing) return;
    if (slot != 0 && slot != 1) {
        eng::Log::error("ability button %d does not exist: a being has slots 0 and 1", slot);
        return;
    }
    // Stored before the state is looked at, since both arming transitions take their ability from
    // here.
    touchedAbility = &selectedBeing->abilities[slot];
    if (state == BeingSelected)
        BeingToAbility();
    else if (state == AbilitySelected)
        touchedAbility == selectedAbility ? AbilityToBeing() : AbilityToAbility();
}

// ---- showing ----

void haGameController::ShowMoveable(bool show) {
    if (listener) listener->OnMoveable(show);
}

// Needs the armed ability to find its slot, so callers drop selectedAbility only after hiding the
// targets.
void haGameController::ShowTarget(bool show) {
    if (!selectedAbility) return;
    haGameModel& model = *haGameModel::Instance();
    const int slot = selectedAbility->slot;
    // The marks are changed before the shadows, because the loop below reads them: showing darkens
    // all placed beings except targets and the selected one.
    for (int i = 0; i < model.map.targetCount[slot]; ++i) model.map.targetPositions[slot][i]->SetTarget(show, selectedAbility);
    ForEachPlacedBeing(model, [show](haBeing& being) {
        const bool onTarget = being.position && being.position->target;
        if (!onTarget && !being.selected) being.SetShadow(show);
    });
}

// Darkens those that cannot be commanded this turn: other sides, the dead, the mad and the
// uncontrolled. Called with false, it lifts the shadow from every placed being.
void haGameController::ShowReady(bool show) {
    const int actingSide = side;
    ForEachPlacedBeing(*haGameModel::Instance(), [show, actingSide](haBeing& being) {
        const bool idle = static_cast<int>(being.GetSide()) != actingSide || !IsAlive(&being) ||
                          being.IsPostEff(Type::Madness) || being.IsPostEff(Type::Uncontrolled);
        being.SetShadow(show && idle);
    });
}

// ---- selection transitions ----

void haGameController::SetSelectedBeing(haBeing* being) {
    if (!being) return;
    selectedBeing = being;
    state = BeingSelected;
    being->SetSelected(true);
}

// After an action played by touch the state is already NoSelection and only the search and the
// reach are reset; the two branches serve turns that end otherwise, such as a pass or a computer's
// move.
void haGameController::ResetState() {
    if (state == AbilitySelected)
        AbilityToNext();
    else if (state == BeingSelected)
        BeingToNext();
    // A search made for a turn that is over must never be played in another.
    CancelComputerMove();
    ShowMoveable(false);
}

void haGameController::CancelComputerMove() {
    if (aiMoveFound && haAIController::Exists()) haAIController::Instance()->CancelSearch();
    aiMoveFound = false;
}

void haGameController::BeingToAbility() {
    selectedAbility = touchedAbility;
    selectedAbility->SetSelected(true);
    state = AbilitySelected;
    // Both calls write the same shadows, so those of the ready view are lifted before the targets
    // set theirs.
    ShowReady(false);
    ShowTarget(true);
}

void haGameController::AbilityToBeing() {
    ShowTarget(false);
    ShowReady(true);
    selectedAbility->SetSelected(false);
    selectedAbility = nullptr;
    state = BeingSelected;
}

// The old targets are hidden while selectedAbility still names the old ability, and the new ones
// shown once it names the new one. The state stays AbilitySelected throughout.
void haGameController::AbilityToAbility() {
    ShowTarget(false);
    selectedAbility->SetSelected(false);
    touchedAbility->SetSelected(true);
    selectedAbility = touchedAbility;
    ShowTarget(true);
}

// Leaves the state and the selected being alone; each caller still has to finish with both.
void haGameController::DisarmAbility() {
    ShowTarget(false);
    ShowReady(false);
    selectedAbility->SetSelected(false);
    selectedAbility = nullptr;
}

void haGameController::AbilityToNext() {
    DisarmAbility();
    selectedBeing->SetSelected(false);
    selectedBeing = nullptr;
    state = NoSelection;
}

void haGameController::BeingToNext() {
    ShowReady(false);
    selectedBeing->SetSelected(false);
    selectedBeing = nullptr;
    state = NoSelection;
}

void haGameController::WalkSelectedToTouchEnd() {
    selectedBeing->SetSelected(false);
    selectedBeing->Move(touchEnd, false);
    // A new effects layer after the walk keeps its steps apart from whatever follows, such as the
    // strike in AbilityToMoveAction.
    if (listener) listener->OnNewEffectsLayer();
}

// The selection is cleared first, so the ResetState inside SwitchMove does not try to drop it a
// second time. The hook is called last, when the next turn is already set up; `played` still holds
// the action.
void haGameController::FinishAction() {
    selectedBeing = nullptr;
    state = NoSelection;
    SwitchMove();
    if (actionHook && !replaying) actionHook(played);
}

void haGameController::NoteAction(haOnlineAction::Kind kind, int slot, const haPosition* a, const haPosition* b) {
    // Starts from an empty record, so no slot or cell of the action before is left in it.
    played = haOnlineAction{};
    played.side = side;
    played.kind = kind;
    played.slot = slot;
    if (a) played.ax = a->x, played.ay = a->y;
    if (b) played.bx = b->x, played.by = b->y;
}

void haGameController::BeingToMove() {
    NoteAction(haOnlineAction::Kind::Walk, -1, touchEnd);
    ShowReady(false);
    WalkSelectedToTouchEnd();
    FinishAction();
}

// The armed ability is not used, so the action is noted as a plain walk, just as without one.
void haGameController::AbilityToMove() {
    NoteAction(haOnlineAction::Kind::Walk, -1, touchEnd);
    DisarmAbility();
    WalkSelectedToTouchEnd();
    FinishAction();
}

void haGameController::AbilityToAction() {
    NoteAction(haOnlineAction::Kind::Ability, selectedAbility->slot, touchEnd);
    ShowReady(false);
    ShowTarget(false);
    // Kept in a local for Apply and its owner; selectedAbility itself must last until ShowTarget
    // has hidden the marks.
    haAbility* armed = selectedAbility;
    armed->SetSelected(false);
    selectedBeing->SetSelected(false);
    haAbilityController::Instance()->Apply(*haGameModel::Instance(), armed, touchEnd, armed->owner);
    selectedAbility = nullptr;
    FinishAction();
}

void haGameController::AbilityToMoveAction() {
    // The struck cell is noted first and the walked one second, the order in which PlayAction
    // touches them again.
    NoteAction(haOnlineAction::Kind::WalkAndStrike, selectedAbility->slot, touchBegin, touchEnd);
    // Saved because DisarmAbility sets selectedAbility to null before the strike.
    haAbility* armed = selectedAbility;
    DisarmAbility();
    WalkSelectedToTouchEnd();
    haAbilityController::Instance()->Apply(*haGameModel::Instance(), armed, touchBegin, armed->owner);
    FinishAction();
}

// ---- reach and targets ----

void haGameController::UpdateMovePositions(haGameModel* model, haBeing* being) {
    // Cleared even without a being, so no old reach stays behind. BuildMoves needs empty marks,
    // since it skips cells that already carry one.
    model->map.ClearMoveable();
    if (being && being->position) BuildMoves(model, being, being->position->x, being->position->y);
}

void haGameController::BuildMoves(haGameModel* model, haBeing* being, int x, int y) {
    haMap& map = model->map;
    haPosition* start = map.GetPosition(x, y);
    if (!start) return;
    const float speed = being->GetSpeed();
    if (being->IsPostEff(Type::Freezing) || speed < 1.5f) {
        // A being that cannot step may still strike its neighbours.
        start->SetMoveable(true);
        for (const auto& step : haMap::kNeighbourSteps) {
            haPosition* neighbour = map.GetPosition(x + step[0], y + step[1]);
            if (neighbour && neighbour->AnyBeingAlive()) neighbour->SetMoveable(true);
        }
        return;
    }
    // The reach is a squared straight distance and the limit itself lies outside. Speed 2 gives 4:
    // a cell at (1, 1) away has 2 and is reached, one at (2, 0) away has 4 and is not.
    const int limit = RoundHalfAway(speed * speed);
    // A position is marked when it is first taken from the queue, so queueing it again could
    // never change the outcome: each goes in once.
    QueuedMarks queued = kEmptyMarks;
    SearchQueue search;
    search.Push(start);
    queued.cell[x + 1][y + 1] = true;
    for (int next = 0; next < search.count; ++next) {
        haPosition* position = search.cells[next];
        const int dx = position->x - x;
        const int dy = position->y - y;
        // A cell out of range is not expanded either, so a way around an obstacle must stay within
        // the range all along.
        if (position->moveable || dx * dx + dy * dy >= limit) continue;
        position->SetMoveable(true);
        // Living beings can be reached, to be struck, but nobody walks through them.
        if (position->AnyBeingAlive(being)) continue;
        for (const auto& step : haMap::kNeighbourSteps) {
            const int nx = position->x + step[0];
            const int ny = position->y + step[1];
            // The frame makes this lookup valid at the edge: from column 0 a step to -1 reads
            // index 0, which is marked from the start, so the board array is never indexed
            // outside.
            bool& mark = queued.cell[nx + 1][ny + 1];
            if (mark) continue;
            mark = true;
            search.Push(&map.positions[nx][ny]);
        }
    }
}

// Near abilities read the reach marks, so UpdateMovePositions has to run for the same being first.
void haGameController::UpdateBeingTargets(haGameModel* model, haBeing* being) {
    for (int slot = 0; slot < 2; ++slot) {
        // Cleared before the tests below, so a blocked being or an empty slot ends up with no
        // targets instead of old ones.
        model->map.ClearTargets(slot);
        haAbility* ability = &being->abilities[slot];
        if (being->IsPostEff(Type::Blocking) || !ability->info) continue;
        const Type type = ability->info->type;
        if (IsCellAimed(type)) {
            // Tactic All offers each cell of the board; any other tactic offers only cells without
            // a living being.
            const bool everyCell = ability->info->tactic == haAbility::Tactic::All;
            for (auto& column : model->map.positions)
                for (haPosition& position : column)
                    if (everyCell || !IsAlive(position.GetBeing())) model->map.AddTargetPoint(slot, &position);
            continue;
        }

        const bool positive = ability->info->influence == haAbility::Influence::Positive;
        const haBeing::Side actorSide = being->GetSide();
        const haBeing::Side other = haBeing::Opposite(actorSide);
        const haBeing::Side wanted = positive ? actorSide : other;
        const bool uncontrolled = being->IsPostEff(Type::Uncontrolled);
        bool searching = true;
        for (haPlayer* army : {&model->humans, &model->afoul, &model->summoned}) {
            for (int order = 0; order < haPlayer::kSlots && searching; ++order) {
                haBeing* candidate = army->GetBeingByOrder(order);
                if (!candidate) continue;
                if (candidate == being && uncontrolled) continue;
                // Where the being came from, as opposed to the side it fights on now. The summoned
                // army belongs to no single side, so its beings carry their own.
                haBeing::Side home = army == &model->humans  ? haBeing::Side::Humans
                                     : army == &model->afoul ? haBeing::Side::Afoul
                                                             : candidate->info->side;
                const bool sided = home == haBeing::Side::Humans || home == haBeing::Side::Afoul;
                const haBeing::Side current = candidate->GetSide();
                // Take an actor of the humans whose ability is not positive: it wants the afoul. A
                // being of the human army passes only if it was turned or the actor is
                // uncontrolled; one of the afoul army passes even when turned, unless it is the
                // actor. Beings with neither home skip this filter.
                if (sided) {
                    // A being of the other side counts only once it has been turned, or when the
                    // actor is out of control and strikes anyone.
                    if (home != wanted && current == home && !uncontrolled) continue;
                    // The actor itself, after being turned.
                    if (home == wanted && candidate == being && current != home &&
                        !(home == haBeing::Side::Humans && type == Type::DisenchantNeg))
                        continue;
                }
                // False ends the scan for this slot in the armies still to come as well, because
                // the flag is raised again only for the next slot.
                searching = ParseTactic(model, being, ability, candidate);
            }
        }
    }
}

// Adds the target point this candidate earns under the ability's tactic, if any. Returns whether
// further candidates should be looked at.
bool haGameController::ParseTactic(haGameModel* model, haBeing* actor, haAbility* ability, haBeing* candidate) {
    const Type type = ability->info->type;
    // The dead are passed over, except by the ability that is meant for them.
    if (!IsAlive(candidate) && type != Type::Resurrection) return true;
    haPosition* place = candidate->position;
    ENG_CHECK(place && place->beingCount > 0, "FATAL FACEPALM");
    if (!place) return true;
    const int slot = ability->slot;
    switch (ability->info->tactic) {
        case haAbility::Tactic::Near:
            // The reach marks include cells held by living beings, which is what makes them
            // strikable here. A being already transformed is not offered for another
            // transformation.
            if (place->moveable && !(type == Type::Transform && candidate->IsPostEff(Type::Transform)))
                model->map.AddTargetPoint(slot, place);
            return true;
        case haAbility::Tactic::Far:
            // No ranged use while an eligible being stands next to the actor; the actor itself
            // is no such neighbour.
            if (candidate != actor && actor->IsMoveNeighbor(place)) {
                // Points from candidates seen earlier go too, so a single eligible neighbour
                // leaves the slot with no targets, whatever the order of the scan.
                model->map.ClearTargets(slot);
                return false;
            }
            model->map.AddTargetPoint(slot, place);
            return true;
        case haAbility::Tactic::Magic:
            if (!(type == Type::Recovery && candidate == ability->owner)) model->map.AddTargetPoint(slot, place);
            return true;
        case haAbility::Tactic::Self:
            // The candidate only opens the way here: the point is the owner's own cell, and one is
            // enough, so the scan stops.
            if (ability->owner->position) model->map.AddTargetPoint(slot, ability->owner->position);
            return false;
        case haAbility::Tactic::All:
            return true;
    }
    return true;
}

// Searches outward step by step, so the first free cell met is the fewest steps away; equals are
// settled by the order of the neighbour steps. Null comes back for a null start or when no free
// cell can be reached.
haPosition* haGameController::GetNearestFreePosition(haGameModel* model, haPosition* start) {
    if (!start) return nullptr;
    bool visited[haMap::kColumns][haMap::kRows] = {};
    SearchQueue search;
    search.Push(start);
    visited[start->x][start->y] = true;
    for (int next = 0; next < search.count; ++next) {
        haPosition* position = search.cells[next];
        // Tested on the start as well, which is returned itself if free. Only a living being makes
        // a cell taken.
        if (!IsAlive(position->GetBeing())) return position;
        for (const auto& step : haMap::kNeighbourSteps) {
            haPosition* neighbour = model->map.GetPosition(position->x + step[0], position->y + step[1]);
            if (!neighbour || visited[neighbour->x][neighbour->y]) continue;
            // Marked when queued and not when taken out, so a cell next to several others is not
            // queued twice.
            visited[neighbour->x][neighbour->y] = true;
            search.Push(neighbour);
        }
    }
    return nullptr;
}
