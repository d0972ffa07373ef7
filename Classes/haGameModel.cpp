/*
 * Sets up the state of one battle from the match settings and copies it whole, for the live battle
 * and for its plain copies. Construction places the two armies on opposite home rows and then
 * numbers the beings by slot, which the lookup by runtime id relies on. A copy moves raw bytes
 * first and then repairs what must not travel with them, such as listeners and board marks. The
 * queries for a free position read the map's moveable list, which a copy leaves empty, so reach
 * must be computed on that same model before they are asked.
 */
#include "haGameModel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

#include "core/Log.h"
#include "haPositionHistoryListener.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

haGameModel::haGameModel() : map(), humans(this), afoul(this), summoned(this), queue(this) {
    const haSettingsManager* settings = haSettingsManager::Instance();
    const haResourceManager* content = haResourceManager::Instance();
    const haMap::Info* mapRecord = content->GetMapInfo(settings->map);
    if (!mapRecord) eng::Log::error("map %d of the match settings is not in the content", settings->map);
    map.Init(mapRecord);
    // Both armies use the slot as the column and differ in the row: humans stand on row 0, afoul
    // on the last one. The summoned army is given no beings here, yet its slots are numbered with
    // the rest.
    PlaceArmy(humans, settings->humansBeings, settings->humansKing, 0);
    PlaceArmy(afoul, settings->afoulBeings, settings->afoulKing, haMap::kRows - 1);
    AssignRuntimeIds();
}

// The members are left unbuilt: the copy writes all of them.
haGameModel::haGameModel(const haGameModel& source) : haSingleton<haGameModel>() { CopyFlat(source, Into::NewModel); }

haGameModel& haGameModel::operator=(const haGameModel& source) {
    // Without this guard a self-assignment would empty the turn's lists and, on the live model,
    // wipe its selection and marks.
    if (this == &source) return *this;
    CopyFlat(source, Into::ExistingModel);
    return *this;
}

// The model is one block of plain values whose links between its parts are relative, so a
// byte-for-byte copy is complete. Only the live model has listeners, selection, shadows and
// marks for the board. A copy of it drops the listeners; what else the board shows it keeps, as
// the rules never read it. Assigned into, the live model keeps its listeners and starts the
// board's state over. The turn's lists start empty.
void haGameModel::CopyFlat(const haGameModel& source, Into into) {
    const bool intoLive = into == Into::ExistingModel && IsRoot();
    const bool fromLive = source.IsRoot();
    std::unique_ptr<Listeners> kept;
    // The byte copy below overwrites the destination's listener pointers, so the live model's are
    // set aside before it.
    if (intoLive) {
        kept = std::make_unique<Listeners>();
        TakeListeners(*kept);
    }
    // The map's lists end the map: all of the model but them.
    static_assert(offsetof(haMap, targetPositions) + sizeof(haMap::targetPositions) == sizeof(haMap));
    char* to = reinterpret_cast<char*>(this);
    const char* from = reinterpret_cast<const char*>(&source);
    // The copy skips the bytes between the two offsets, which hold the map's lists. If the lists
    // filled bytes 1000 to 1800 of a 5000-byte model, the first memcpy would write 1000 bytes and
    // the second the last 3200. A member added to the map after the lists would be skipped too,
    // which the assertion above prevents.
    const std::size_t listsStart = reinterpret_cast<const char*>(source.map.moveablePositions) - from;
    const std::size_t listsEnd = reinterpret_cast<const char*>(&source.map + 1) - from;
    std::memcpy(static_cast<void*>(to), from, listsStart);
    std::memcpy(static_cast<void*>(to + listsEnd), from + listsEnd, sizeof(haGameModel) - listsEnd);
    // The list entries were not copied, so a count above zero would lead readers to stale
    // pointers.
    map.moveableCount = 0;
    map.targetCount[0] = 0;
    map.targetCount[1] = 0;
    if (into == Into::NewModel) queue.ClearCurrentRemoved();
    if (intoLive) {
        ClearBoardState();
        GiveListeners(*kept);
    } else if (fromLive) {
        // The bytes brought the live model's pointers along; left in place, moves tried on this
        // copy would be reported to the live battle's listeners.
        DropListeners();
    }
}

// Beings are indexed as their runtime ids are, army times kSlots plus slot, and GiveListeners must
// read them back the same way. Ability listeners are not kept, because ClearBoardState sets them
// to null.
void haGameModel::TakeListeners(Listeners& kept) const {
    std::copy(std::begin(map.listeners), std::end(map.listeners), kept.position);
    std::copy(std::begin(map.historyListeners), std::end(map.historyListeners), kept.positionHistory);
    const haPlayer* armies[3] = {&humans, &afoul, &summoned};
    for (int a = 0; a < 3; ++a)
        for (int slot = 0; slot < haPlayer::kSlots; ++slot) {
            kept.being[a * haPlayer::kSlots + slot] = armies[a]->beings[slot].listener;
            kept.beingHistory[a * haPlayer::kSlots + slot] = armies[a]->beings[slot].historyListener;
        }
}

// The history hears of every stack again, as the board's picture of it starts over.
void haGameModel::GiveListeners(const Listeners& kept) {
    std::copy(std::begin(kept.position), std::end(kept.position), map.listeners);
    std::copy(std::begin(kept.positionHistory), std::end(kept.positionHistory), map.historyListeners);
    haPlayer* armies[3] = {&humans, &afoul, &summoned};
    for (int a = 0; a < 3; ++a)
        for (int slot = 0; slot < haPlayer::kSlots; ++slot) {
            armies[a]->beings[slot].listener = kept.being[a * haPlayer::kSlots + slot];
            armies[a]->beings[slot].historyListener = kept.beingHistory[a * haPlayer::kSlots + slot];
        }
    // Stacks are reported from index 0 upwards, and a position without a history listener is
    // passed over.
    for (auto& column : map.positions)
        for (haPosition& position : column)
            if (haPositionHistoryListener* history = position.GetHistoryListener())
                for (int k = 0; k < position.beingCount; ++k) history->OnPush(position.beings[k]->runtimeId);
}

void haGameModel::DropListeners() {
    std::fill(std::begin(map.listeners), std::end(map.listeners), nullptr);
    std::fill(std::begin(map.historyListeners), std::end(map.historyListeners), nullptr);
    for (haPlayer* army : {&humans, &afoul, &summoned})
        for (haBeing& being : army->beings) {
            being.listener = nullptr;
            being.historyListener = nullptr;
            for (haAbility& ability : being.abilities) ability.listener = nullptr;
        }
}

void haGameModel::ClearBoardState() {
    for (haPlayer* army : {&humans, &afoul, &summoned})
        for (haBeing& being : army->beings) {
            being.selected = false;
            being.shadow = false;
            for (haAbility& ability : being.abilities) {
                ability.selected = false;
                ability.listener = nullptr;
            }
        }
    for (auto& column : map.positions)
        for (haPosition& position : column) position.ClearMarks();
}

// An id of -1 marks an empty slot. An unknown id is logged and also leaves its slot empty, so the
// remaining slots keep their columns and ids.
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
        // The being learnt its position in Init; this is the other half of the link, and both must
        // agree.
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

// The slow path of GetBeing, taken when the id is out of range or the slot it points to carries
// another id.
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
            // Sides are compared through GetSide, not by army, so summoned beings are judged by
            // the side they report.
            if (other.GetSide() == side) continue;
            int distance = SquaredDistance(being->position, other.position);
            // The strict comparison keeps the first of equals: with distances 4 and 4, the being
            // met earlier in the order humans, afoul, summoned stays.
            if (distance < best) {
                best = distance;
                nearest = &other;
            }
        }
    }
    return nearest;
}

// Scans the moveable list once, replacing the find whenever `better` accepts a distance over the
// best so far. Null comes back when the enemy has no position, the list is empty or no candidate
// passes the bound.
template <typename Better>
haPosition* haGameModel::FreePositionBy(haBeing* enemy, int bound, Better better) {
    if (!enemy || !enemy->position) return nullptr;
    haPosition* found = nullptr;
    int best = bound;
    for (int i = 0; i < map.moveableCount; ++i) {
        haPosition* candidate = map.moveablePositions[i];
        if (candidate->TopBeingAlive()) continue;
        const int distance = SquaredDistance(candidate, enemy->position);
        if (better(distance, best)) {
            best = distance;
            found = candidate;
        }
    }
    return found;
}

haPosition* haGameModel::GetNearestPosition(haBeing*, haBeing* enemy) {
    return FreePositionBy(enemy, haMap::kSearchBound, [](int distance, int best) { return distance < best; });
}

haPosition* haGameModel::GetFarthestPosition(haBeing* enemy) {
    // Squared distances start at 0, so a bound of -1 lets the first free position in. With
    // distances 5, 9 and 9 the result is the first 9.
    return FreePositionBy(enemy, -1, [](int distance, int best) { return distance > best; });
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
                // Neighbours off the map count as free, so a corner such as (0, 0) has only three
                // real cells to check.
                if (!neighbour) continue;
                const haBeing* top = neighbour->GetBeing();
                // The being itself may stand next to the candidate, as it leaves its cell by
                // moving there.
                free = !IsAlive(top) || top == being;
            }
        }
        if (free) return candidate;
    }
    return nullptr;
}
