/*
 * Keeps one being's state during a battle and tells its listeners, either of which may be null,
 * what changed. Init ties the being to its kind, player and cell. The stat getters then work out
 * their value at each call from the kind's record, the army's king and the filled effect slots, so
 * nothing derived can go stale. Move hands each cell it reaches to the ability controller, whose
 * effects may change health in the middle of a walk. Health of exactly 0 is what the rest of the
 * code tests for death, so changes to it belong in ChangeHealth.
 */
#include "haBeing.h"

#include <cmath>

#include "core/Log.h"
#include "haAbilityController.h"
#include "haBeingHistoryListener.h"
#include "haBeingListener.h"
#include "haGameModel.h"
#include "haPathManager.h"
#include "haPlayer.h"
#include "haPosition.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

thread_local int haBeing::m_runtimeIdGenerator = 0;

namespace {

// Effects that end something only when they run out; a new effect never pushes them out.
bool IsProtectedEffect(haAbility::Type type) {
    switch (type) {
        case haAbility::Type::Fate:
        case haAbility::Type::Submission:
        case haAbility::Type::Pass:
        case haAbility::Type::Madness:
        case haAbility::Type::Call:
        case haAbility::Type::Transform:
        case haAbility::Type::Clone:
        case haAbility::Type::Uncontrolled: return true;
        default: return false;
    }
}

// Straight-line distance at 0.1 a cell: a side step takes 0.1, a diagonal one about 0.14, a jump
// of 3 by 4 cells 0.5. Both positions must be non-null.
float StepDuration(const haPosition* from, const haPosition* to) {
    float dx = static_cast<float>(to->x - from->x);
    float dy = static_cast<float>(to->y - from->y);
    return 0.1f * std::sqrt(dx * dx + dy * dy);
}

}  // namespace

haBeing::haBeing() : runtimeId(m_runtimeIdGenerator++) {}

// With a null kind nothing is set, so a fresh being stays invalid and its stat getters return 0.
// The cell is only remembered here; the being is not pushed onto it.
void haBeing::Init(haPlayer* owner, haPosition* at, const Info* kind, float startHealth) {
    if (!kind) {
        eng::Log::error("being %d cannot take a kind that the content lacks", runtimeId);
        return;
    }
    info = kind;
    valid = true;
    position = at;
    player = owner;
    health = startHealth;
    const haResourceManager* content = haResourceManager::Instance();
    const int mainIds[2] = {kind->firstAbilityId, kind->secondAbilityId};
    const int addonIds[2] = {kind->firstAddonId, kind->secondAddonId};
    // An add-on id of -1 means there is none and is not looked up. A main ability that is not
    // found is logged and leaves a null info in its slot, while the being stays usable.
    for (int i = 0; i < 2; ++i) {
        abilities[i].info = content->GetAbilityInfo(mainIds[i]);
        if (!abilities[i].info)
            eng::Log::error("being kind %d names ability %d, which the content lacks", kind->id, mainIds[i]);
        abilities[i].addonInfo = addonIds[i] == -1 ? nullptr : content->GetAbilityInfo(addonIds[i]);
        abilities[i].owner = this;
    }
}

haBeing::Side haBeing::GetSide() const {
    Side side = info ? info->side : Side::Humans;
    if (!IsPostEff(haAbility::Type::Submission)) return side;
    return Opposite(side);
}

// AddPostEffect reuses the slot of a type it already finds, so effects added through it give at
// most one power per type. Powers may be negative, which is why the getters stop at 0.
float haBeing::SumPostEffects(haAbility::Type type) const {
    float sum = 0.0f;
    for (int i = 0; i < postEffectCount; ++i)
        if (postEffects[i].type == type) sum += postEffects[i].power;
    return sum;
}

// A king grows with the share of his army still alive: base 10 with 3 alive of 4 valid gives 17.5.
// The others add the king's attack or defense while he lives, taken from his bare record and not
// from his own raised value: base 10 and a king's 6 give 16.
float haBeing::KingAdjusted(float base, bool attack) const {
    if (!player) return base;
    if (king) {
        int validCount = player->GetBeingsValid();
        if (validCount == 0) return base;
        return base + base * (static_cast<float>(player->GetBeingsAlive()) / static_cast<float>(validCount));
    }
    const haBeing* armyKing = player->GetKing();
    if (IsAlive(armyKing) && armyKing->info)
        return base + (attack ? armyKing->info->attack : armyKing->info->defense);
    return base;
}

// The floor comes after king and effects are added: 5 with an effect of -8 gives 0, not -3.
float haBeing::GetAttack() const {
    if (!info) return 0.0f;
    float value = KingAdjusted(info->attack, true) + SumPostEffects(haAbility::Type::Attack);
    return value < 0.0f ? 0.0f : value;
}

float haBeing::GetDefense() const {
    if (!info) return 0.0f;
    float value = KingAdjusted(info->defense, false) + SumPostEffects(haAbility::Type::Defense);
    return value < 0.0f ? 0.0f : value;
}

// Luck, speed and morale take no share from the king, only the being's own effects.
float haBeing::GetLuck() const {
    if (!info) return 0.0f;
    float value = info->luck + SumPostEffects(haAbility::Type::Luck);
    return value < 0.0f ? 0.0f : value;
}

float haBeing::GetSpeed() const {
    if (!info) return 0.0f;
    float value = info->speed + SumPostEffects(haAbility::Type::Speed);
    return value < 0.0f ? 0.0f : value;
}

float haBeing::GetMorale() const {
    if (!info) return 0.0f;
    float value = info->morale + SumPostEffects(haAbility::Type::Morale);
    return value < 0.0f ? 0.0f : value;
}

void haBeing::ChangeHealth(float delta, int sourceAbilityId) {
    float old = health;
    health = old + delta;
    // A remainder under one point counts as death: 10 less 9.5 leaves 0.5, which becomes 0.
    // Without this the tests for exactly 0 would miss it.
    if (health < 1.0f) health = 0.0f;
    if (info && health > info->health) health = info->health;
    bool dead = health == 0.0f;
    // The listener hears the change as asked for, not as applied: 5 added to 8 of 10 is told as 5,
    // though health rises by 2. Callers that want the real amount pass delta through
    // ClampHealthChange first.
    if (listener) listener->OnHealthChanged(runtimeId, delta, dead, sourceAbilityId);
    if (!historyListener) return;
    if (dead) {
        historyListener->OnDead(runtimeId, true);
    } else if (old == 0.0f) {
        // Told only on a return from 0, whereas death is told again at each change that leaves
        // health at 0.
        historyListener->OnDead(runtimeId, false);
    }
}

void haBeing::SetValid(bool isValid) {
    valid = isValid;
    if (listener) listener->OnValid(runtimeId, position ? position->x : -1, position ? position->y : -1, isValid);
    if (historyListener) historyListener->OnValid(runtimeId, isValid);
}

// The last argument is true when no person plays the side. It goes by GetSide, so a being under
// Submission follows the controller of the other side.
void haBeing::SetSelected(bool isSelected) {
    selected = isSelected;
    if (!listener) return;
    const haSettingsManager* settings = haSettingsManager::Instance();
    haSettingsManager::Player controller = GetSide() == Side::Humans ? settings->humans : settings->afoul;
    listener->OnSelected(runtimeId, isSelected, controller != haSettingsManager::Player::Person);
}

void haBeing::SetShadow(bool isShadow) {
    shadow = isShadow;
    if (listener) listener->OnShadow(runtimeId, isShadow);
}

bool haBeing::IsMoveNeighbor(const haPosition* target) const {
    if (!position || !target) return false;
    return std::abs(target->x - position->x) <= 1 && std::abs(target->y - position->y) <= 1;
}

void haBeing::Move(haPosition* destination, bool direct) {
    if (!destination) return;
    haGameModel* model = player ? player->model.get() : nullptr;
    bool walks = !direct && info && info->move == MoveType::Move && position && position->GetMap();
    if (!walks) {
        // The duration is taken before the being leaves its old cell, as it is measured from
        // there; a being without a position gets 0.
        if (listener)
            listener->OnMove(destination->x, destination->y, runtimeId,
                             position ? StepDuration(position, destination) : 0.0f);
        if (position) position->PopBeing(runtimeId);
        destination->PushBeing(this);
        if (model) haAbilityController::Instance()->UpdatePosition(*model, this, destination);
        return;
    }

    // The path finder is shared by every model; take the path before a step's effects run.
    haPathManager* finder = haPathManager::Instance();
    // The path comes back destination first: with three entries, path[2] is the start and the
    // steps are path[1], then path[0]. Hence the loop below counts down from pathCount - 2.
    finder->FindPath(*position->GetMap(), position, destination);
    haPosition* path[haMap::kCells];
    int pathCount = finder->pathCount;
    for (int i = 0; i < pathCount; ++i) path[i] = finder->path[i];
    finder->ClearLists();

    // The being leaves its cell once and enters one once, at the end; the cells it passes never
    // hold it, even while their effects run.
    position->PopBeing(runtimeId);
    haPosition* end = destination;
    for (int i = pathCount - 2; i >= 0; --i) {
        haPosition* step = path[i];
        if (listener) listener->OnMove(step->x, step->y, runtimeId, StepDuration(path[i + 1], step));
        if (model) haAbilityController::Instance()->UpdatePosition(*model, this, step);
        // A step's effects may kill the walker. It then stays on the cell where it died instead of
        // reaching the destination.
        if (health == 0.0f) {
            end = step;
            break;
        }
    }
    end->PushBeing(this);
}

bool haBeing::IsPostEff(haAbility::Type type) const { return GetPostEff(type) != nullptr; }

// The pointer leads into the slot array itself, so DelPostEffect can make it name another effect.
haAbility::Info* haBeing::GetPostEff(haAbility::Type type) {
    for (int i = 0; i < postEffectCount; ++i)
        if (postEffects[i].type == type) return &postEffects[i];
    return nullptr;
}

const haAbility::Info* haBeing::GetPostEff(haAbility::Type type) const {
    return const_cast<haBeing*>(this)->GetPostEff(type);
}

// A record of a type already present replaces it, power and duration alike, with no adding up.
// Otherwise it takes a free slot, then the slot GetLatestEffect offers; if that is null, the
// record is not kept.
void haBeing::AddPostEffect(const haAbility::Info& record) {
    if (record.type != haAbility::Type::Effect) {
        haAbility::Info* slot = GetPostEff(record.type);
        if (!slot && postEffectCount < kMaxPostEffects) slot = &postEffects[postEffectCount++];
        if (!slot) slot = GetLatestEffect();
        if (slot) *slot = record;
    }
    // Markers and effects that found no slot are still shown.
    if (listener) listener->OnPostEffect(runtimeId, record.power, record.id);
}

// Matches by address, not by type, and does nothing for an address outside the filled slots. Later
// effects move down one place: deleting B from A, B, C leaves A, C. A loop that deletes as it goes
// must therefore look at the same index again.
void haBeing::DelPostEffect(const haAbility::Info* slotAddress) {
    for (int i = 0; i < postEffectCount; ++i) {
        if (&postEffects[i] != slotAddress) continue;
        for (int j = i + 1; j < postEffectCount; ++j) postEffects[j - 1] = postEffects[j];
        postEffects[--postEffectCount] = haAbility::Info();
        return;
    }
}

// Picks the unprotected effect with the least duration, the earlier slot on a tie: of 4, 2, 2 the
// second slot. Effects lasting 100 or more are not picked, and null means that no slot may be
// given up.
haAbility::Info* haBeing::GetLatestEffect() {
    haAbility::Info* latest = nullptr;
    int shortest = 100;
    for (int i = 0; i < postEffectCount; ++i) {
        haAbility::Info& effect = postEffects[i];
        if (IsProtectedEffect(effect.type) || effect.duration >= shortest) continue;
        shortest = effect.duration;
        latest = &effect;
    }
    return latest;
}

// With a maximum of 10, health 8 and a delta of 5 give 2; health 3 and -5 give -3. The
// under-one-point rule is not applied here: 3 and -2.5 stay -2.5, though ChangeHealth then ends at
// 0.
float ClampHealthChange(const haBeing* being, float delta) {
    if (!being || !being->info) return delta;
    float maximum = being->info->health;
    if (delta > 0.0f && being->health + delta > maximum) return maximum - being->health;
    if (delta < 0.0f && being->health + delta < 0.0f) return -being->health;
    return delta;
}

int RoundHalfAway(float value) { return static_cast<int>(std::lround(value)); }
