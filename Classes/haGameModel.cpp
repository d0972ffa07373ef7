#include "haGameModel.h"

#include "core/Log.h"
#include "haAIController.h"
#include "haAbilityController.h"
#include "haGameController.h"
#include "haHistoryManager.h"
#include "haPathManager.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

namespace {

// No pair of board positions is this far apart (the largest squared distance is 100).
constexpr int kSearchBound = 130;

int SquaredDistance(const haPosition* a, const haPosition* b) {
    int dx = a->x - b->x;
    int dy = a->y - b->y;
    return dx * dx + dy * dy;
}

bool IsAliveOnTop(const haPosition* position) {
    const haBeing* top = position->GetBeing();
    return top && top->health != 0.0f;
}

}  // namespace

void haGameModel::DiscardBattleSingletons() {
    haAIController::Discard();
    haGameController::Discard();
    haHistoryManager::Discard();
    haAbilityController::Discard();
    haPathManager::Discard();
    haGameModel::Discard();
}

haGameModel::haGameModel() : humans(this), afoul(this), summoned(this), queue(this) {
    const haSettingsManager* settings = haSettingsManager::Instance();
    const haResourceManager* content = haResourceManager::Instance();
    const haMap::Info* mapRecord = content->GetMapInfo(settings->map);
    if (!mapRecord) eng::Log::error("map %d of the match settings is not in the content", settings->map);
    map.Init(mapRecord);
    PlaceArmy(humans, settings->humansBeings, settings->humansKing, 0);
    PlaceArmy(afoul, settings->afoulBeings, settings->afoulKing, haMap::kRows - 1);
    AssignRuntimeIds();
}

haGameModel::haGameModel(const haGameModel& source)
    : haSingleton<haGameModel>(),
      map(source.map),
      humans(this, source.humans),
      afoul(this, source.afoul),
      summoned(this, source.summoned),
      queue(this, source.queue) {
    SyncPositions(source);
    haBeing::m_runtimeIdGenerator = 0;
}

haGameModel& haGameModel::operator=(const haGameModel& source) {
    if (this == &source) return *this;
    map = source.map;
    humans = source.humans;
    afoul = source.afoul;
    summoned = source.summoned;
    queue = source.queue;
    SyncPositions(source);
    haBeing::m_runtimeIdGenerator = 0;
    return *this;
}

void haGameModel::PlaceArmy(haPlayer& army, const int* beingIds, int kingId, int homeRow) {
    const haResourceManager* content = haResourceManager::Instance();
    for (int slot = 0; slot < haPlayer::kSlots; ++slot) {
        int id = beingIds[slot];
        if (id == -1) continue;
        const haBeing::Info* kind = content->GetBeingInfo(id);
        if (!kind) {
            eng::Log::error("being %d of army slot %d is not in the content; the slot stays empty", id, slot);
            continue;
        }
        haBeing& being = army.beings[slot];
        haPosition* home = map.GetPosition(slot, homeRow);
        being.Init(&army, home, kind, kind->health);
        being.king = id == kingId;
        home->PushBeing(&being);
    }
}

// Beings may have been built before this model (a lone being in a test, another model's
// temporaries), so the ids are set from the slots rather than trusted to the counter.
void haGameModel::AssignRuntimeIds() {
    haPlayer* armies[3] = {&humans, &afoul, &summoned};
    for (int a = 0; a < 3; ++a)
        for (int slot = 0; slot < haPlayer::kSlots; ++slot)
            armies[a]->beings[slot].runtimeId = a * haPlayer::kSlots + slot;
    haBeing::m_runtimeIdGenerator = 0;
}

haBeing* haGameModel::FindBeing(int runtimeId) {
    haPlayer* armies[3] = {&humans, &afoul, &summoned};
    for (haPlayer* army : armies)
        for (haBeing& being : army->beings)
            if (being.runtimeId == runtimeId) return &being;
    return nullptr;
}

bool haGameModel::IsRoot() const { return Exists() && m_self == this; }

void haGameModel::SyncPositions(const haGameModel& source) {
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            const haPosition& from = source.map.positions[x][y];
            for (int k = 0; k < from.beingCount; ++k) {
                if (!from.beings[k]->valid) continue;
                if (haBeing* being = GetBeing(from.beings[k]->runtimeId)) map.positions[x][y].PushBeing(being);
            }
        }
    }
    const haPlayer* armies[3] = {&source.humans, &source.afoul, &source.summoned};
    for (const haPlayer* army : armies) {
        for (const haBeing& faded : army->beings) {
            if (!faded.position || !faded.IsPostEff(haAbility::Type::Fade)) continue;
            if (haBeing* being = GetBeing(faded.runtimeId))
                being->position = map.GetPosition(faded.position->x, faded.position->y);
        }
    }
}

haBeing* haGameModel::GetNearestEnemy(haBeing* being) {
    if (!being || !being->position) return nullptr;
    haBeing::Side side = being->GetSide();
    haBeing* nearest = nullptr;
    int best = kSearchBound;
    haPlayer* armies[3] = {&humans, &afoul, &summoned};
    for (haPlayer* army : armies) {
        for (haBeing& other : army->beings) {
            if (&other == being || !other.valid || other.health == 0.0f || !other.position) continue;
            if (other.GetSide() == side) continue;
            int distance = SquaredDistance(being->position, other.position);
            if (distance < best) {
                best = distance;
                nearest = &other;
            }
        }
    }
    return nearest;
}

haPosition* haGameModel::GetNearestPosition(haBeing*, haBeing* enemy) {
    if (!enemy || !enemy->position) return nullptr;
    haPosition* nearest = nullptr;
    int best = kSearchBound;
    for (int i = 0; i < map.moveableCount; ++i) {
        haPosition* candidate = map.moveablePositions[i];
        if (IsAliveOnTop(candidate)) continue;
        int distance = SquaredDistance(candidate, enemy->position);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

haPosition* haGameModel::GetFreePosition(haBeing* being) {
    for (int i = 0; i < map.moveableCount; ++i) {
        haPosition* candidate = map.moveablePositions[i];
        if (IsAliveOnTop(candidate)) continue;
        bool free = true;
        for (int dx = -1; dx <= 1 && free; ++dx) {
            for (int dy = -1; dy <= 1 && free; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const haPosition* neighbour = map.GetPosition(candidate->x + dx, candidate->y + dy);
                if (!neighbour) continue;
                const haBeing* top = neighbour->GetBeing();
                free = !top || top == being || top->health == 0.0f;
            }
        }
        if (free) return candidate;
    }
    return nullptr;
}
