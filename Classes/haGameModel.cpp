#include "haGameModel.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "core/Log.h"
#include "haAIController.h"
#include "haAbilityController.h"
#include "haGameController.h"
#include "haHistoryManager.h"
#include "haPathManager.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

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
    : haSingleton<haGameModel>(), humans(this), afoul(this), summoned(this), queue(this) {
    CopyFlat(source, Into::NewModel);
}

haGameModel& haGameModel::operator=(const haGameModel& source) {
    if (this == &source) return *this;
    CopyFlat(source, Into::ExistingModel);
    return *this;
}

// The model is one block of plain values and pointers into itself: it is copied whole and the
// pointers are then moved over to the same places in this model. Only the live model has
// listeners and marks for the board, so only a copy from or into it has those to mend: the
// live model keeps its listeners and gets fresh marks, a copy of it drops both. The turn's
// lists start empty; beings that have left the board leave their last stack.
void haGameModel::CopyFlat(const haGameModel& source, Into into) {
    const bool intoLive = into == Into::ExistingModel && IsRoot();
    const bool fromLive = source.IsRoot();
    struct Kept {
        haPositionlListener* position[haMap::kColumns][haMap::kRows];
        haPositionHistoryListener* positionHistory[haMap::kColumns][haMap::kRows];
        haBeingListener* being[kBeings];
        haBeingHistoryListener* beingHistory[kBeings];
    };
    std::unique_ptr<Kept> kept;
    haPlayer* armies[3] = {&humans, &afoul, &summoned};
    if (intoLive) {
        kept = std::make_unique<Kept>();
        for (int x = 0; x < haMap::kColumns; ++x)
            for (int y = 0; y < haMap::kRows; ++y) {
                kept->position[x][y] = map.positions[x][y].listener;
                kept->positionHistory[x][y] = map.positions[x][y].historyListener;
            }
        for (int a = 0; a < 3; ++a)
            for (int slot = 0; slot < haPlayer::kSlots; ++slot) {
                kept->being[a * haPlayer::kSlots + slot] = armies[a]->beings[slot].listener;
                kept->beingHistory[a * haPlayer::kSlots + slot] = armies[a]->beings[slot].historyListener;
            }
    }

    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&source), sizeof(haGameModel));

    const std::ptrdiff_t shift = reinterpret_cast<char*>(this) - reinterpret_cast<const char*>(&source);
    auto moved = [shift](auto* pointer) {
        using Pointer = decltype(pointer);
        return pointer ? reinterpret_cast<Pointer>(reinterpret_cast<char*>(pointer) + shift) : pointer;
    };
    const bool boardState = intoLive || fromLive;

    for (int a = 0; a < 3; ++a) {
        haPlayer& army = *armies[a];
        army.model = this;
        army.kingCache = nullptr;
        for (int slot = 0; slot < haPlayer::kSlots; ++slot) {
            haBeing& being = army.beings[slot];
            being.player = &army;
            being.position = moved(being.position);
            // Off the board only a faded being keeps a place.
            if (!being.valid && being.position && !being.IsPostEff(haAbility::Type::Fade)) being.position = nullptr;
            for (haAbility& ability : being.abilities) ability.owner = &being;
            if (!boardState) continue;
            being.listener = intoLive ? kept->being[a * haPlayer::kSlots + slot] : nullptr;
            being.historyListener = intoLive ? kept->beingHistory[a * haPlayer::kSlots + slot] : nullptr;
            being.selected = false;
            being.shadow = false;
            for (haAbility& ability : being.abilities) {
                ability.selected = false;
                ability.listener = nullptr;
            }
        }
    }

    map.moveableCount = 0;
    map.targetCount[0] = 0;
    map.targetCount[1] = 0;
    map.flagPosition = moved(map.flagPosition);
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            haPosition& position = map.positions[x][y];
            position.SetMap(&map);
            int count = 0;
            for (int k = 0; k < position.beingCount; ++k) {
                haBeing* being = moved(position.beings[k]);
                if (being->valid) position.beings[count++] = being;
            }
            for (int k = count; k < position.beingCount; ++k) position.beings[k] = nullptr;
            position.beingCount = count;
            if (!boardState) continue;
            position.listener = intoLive ? kept->position[x][y] : nullptr;
            position.historyListener = intoLive ? kept->positionHistory[x][y] : nullptr;
            position.ClearMarks();
            if (position.historyListener)
                for (int k = 0; k < count; ++k) position.historyListener->OnPush(position.beings[k]->runtimeId);
        }
    }
    queue.AdoptCopy(this, into == Into::NewModel);
    haBeing::m_runtimeIdGenerator = 0;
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

haBeing* haGameModel::GetNearestEnemy(haBeing* being) {
    if (!being || !being->position) return nullptr;
    haBeing::Side side = being->GetSide();
    haBeing* nearest = nullptr;
    int best = haMap::kSearchBound;
    haPlayer* armies[3] = {&humans, &afoul, &summoned};
    for (haPlayer* army : armies) {
        for (haBeing& other : army->beings) {
            if (&other == being || !other.valid || !IsAlive(&other) || !other.position) continue;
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
    int best = haMap::kSearchBound;
    for (int i = 0; i < map.moveableCount; ++i) {
        haPosition* candidate = map.moveablePositions[i];
        if (candidate->TopBeingAlive()) continue;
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
        if (candidate->TopBeingAlive()) continue;
        bool free = true;
        for (int dx = -1; dx <= 1 && free; ++dx) {
            for (int dy = -1; dy <= 1 && free; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const haPosition* neighbour = map.GetPosition(candidate->x + dx, candidate->y + dy);
                if (!neighbour) continue;
                const haBeing* top = neighbour->GetBeing();
                free = !IsAlive(top) || top == being;
            }
        }
        if (free) return candidate;
    }
    return nullptr;
}
