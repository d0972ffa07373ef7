#include "haHistoryManager.h"

#include <algorithm>

#include "haAbilityController.h"
#include "haGameController.h"
#include "haHistoryListener.h"
#include "haRandom.h"

haHistoryManager::haHistoryManager()
    : newerSnapshot(*haGameModel::Instance()), olderSnapshot(*haGameModel::Instance()), replaying(false),
      layerCount(0), listener(nullptr) {
    haAbilityController::Instance()->SetHistoryListener(this);
}

haHistoryManager::~haHistoryManager() {
    if (haAbilityController::Exists() && haAbilityController::Instance()->GetHistoryListener() == this)
        haAbilityController::Instance()->SetHistoryListener(nullptr);
}

void haHistoryManager::Record(int type, int a, int b, int c, bool flag) {
    currentEvents.push_back(Event{type, a, b, c, flag});
}

void haHistoryManager::OnPush(int id) {
    if (replaying) return;
    // Only where a being stood when the layer began matters, so one push per being is enough.
    for (const Event& event : currentEvents)
        if (event.type == Event::Push && event.a == id) return;
    Record(Event::Push, id, -1, -1, false);
}

void haHistoryManager::OnTrap(int trapAbility, int x, int y, bool valid) {
    Record(Event::Trap, trapAbility, x, y, valid);
}

void haHistoryManager::OnValid(int id, bool valid) {
    if (!replaying) Record(Event::Valid, id, -1, -1, valid);
}

void haHistoryManager::OnDead(int id, bool) {
    if (!replaying) Record(Event::Dead, id, -1, -1, false);
}

void haHistoryManager::OnTransform(int id) {
    if (!replaying) Record(Event::Transform, id, -1, -1, false);
}

void haHistoryManager::NewLayer() {
    if (layerCount < MaxLayers) ++layerCount;
    olderSnapshot = newerSnapshot;
    newerSnapshot = *haGameModel::Instance();
    previousEvents = currentEvents;
    currentEvents.clear();
}

void haHistoryManager::RefreshLayer() {
    newerSnapshot = *haGameModel::Instance();
    currentEvents.clear();
}

void haHistoryManager::RestoreLayers(const haGameModel& older, const haGameModel& newer, std::vector<Event> previous,
                                     std::vector<Event> current, int layers) {
    olderSnapshot = older;
    newerSnapshot = newer;
    previousEvents = std::move(previous);
    currentEvents = std::move(current);
    layerCount = std::clamp(layers, 0, static_cast<int>(MaxLayers));
}

void haHistoryManager::RollBack() {
    // With one layer there is no earlier person's turn to go back to.
    if (layerCount < MaxLayers) return;
    haGameController* controller = haGameController::Instance();
    controller->ResetState();

    haGameModel& live = *haGameModel::Instance();
    // Set before the restore: putting the beings back on their positions must not be recorded.
    replaying = true;
    live = olderSnapshot;

    std::reverse(previousEvents.begin(), previousEvents.end());
    if (listener)
        for (const Event& event : previousEvents) Replay(event, live);
    previousEvents.clear();
    currentEvents.clear();
    newerSnapshot = live;
    --layerCount;

    RestartTurn(live);
    replaying = false;
    if (listener) listener->OnRollBack();
}

void haHistoryManager::Replay(const Event& event, haGameModel& restored) {
    switch (event.type) {
        case Event::Push: {
            const haBeing* being = restored.GetBeing(event.a);
            if (being && being->position) listener->OnRollBackMove(being->position->x, being->position->y, event.a);
            break;
        }
        case Event::Trap:
            listener->OnRollBackTrap(event.a, event.b, event.c, !event.flag);
            break;
        case Event::Valid: {
            // The picture goes where the being stands in the model in which it is on the board.
            const haBeing* placed = event.flag ? newerSnapshot.GetBeing(event.a) : restored.GetBeing(event.a);
            const haPosition* at = placed ? placed->position.get() : nullptr;
            listener->OnRollBackValid(at ? at->x : -1, at ? at->y : -1, event.a, !event.flag);
            break;
        }
        case Event::Dead:
            listener->OnRollBackDead(event.a);
            break;
        case Event::Transform:
            listener->OnRollBackTransform(event.a);
            break;
    }
}

void haHistoryManager::RestartTurn(haGameModel& restored) {
    haGameController* controller = haGameController::Instance();
    haBeing* head = restored.queue.GetBeingFromQueue();
    // Every snapshot is taken after its turn start has run; running it again would count
    // effects, bad cells and the capture counter twice. Only reach and targets, which a model
    // copy does not carry, are rebuilt.
    if (!haQueue::CanAct(head) && restored.queue.MoveQueue()) head = restored.queue.GetBeingFromQueue();
    if (head) {
        controller->UpdateMovePositions(&restored, head);
        controller->UpdateBeingTargets(&restored, head);
    }
    controller->UpdateSide();
    controller->ShowReady(true);
    controller->ShowMoveable(true);
    controller->SetSelectedBeing(head);
    // The turn draws again what it drew the first time, so taking it back cannot buy a better roll.
    haRandom::StartTurn(restored.seed, restored.turn);
}
