/*
 * Builds the records of the board's animations. Each maker starts from a record that has just its
 * kind and being set, then fills in the fields that kind needs; the rest keep the defaults of the
 * class, such as -1 for an id or a cell.
 */
#include "haEffectRecord.h"

namespace {

haEffectRecord Of(haEffectRecord::Kind kind, int beingId) {
    haEffectRecord record;
    record.kind = kind;
    record.beingId = beingId;
    return record;
}

}  // namespace

haEffectRecord haEffectRecord::MakePostEffect(int beingId, float power, int abilityId) {
    haEffectRecord record = Of(PostEffect, beingId);
    record.abilityId = abilityId;
    record.value = power;
    record.duration = kNumberSeconds;
    return record;
}

haEffectRecord haEffectRecord::MakeHealthChange(int beingId, float delta, bool died, int sourceAbilityId) {
    haEffectRecord record = Of(HealthChange, beingId);
    record.abilityId = sourceAbilityId;
    record.value = delta;
    record.duration = kNumberSeconds;
    record.died = died;
    return record;
}

// The kind is stored as given; beingId holds the caster and targetId the one hit.
haEffectRecord haEffectRecord::MakeProjectile(Kind kind, int fromId, int toId) {
    haEffectRecord record = Of(kind, fromId);
    record.targetId = toId;
    record.duration = kProjectileSeconds;
    return record;
}

haEffectRecord haEffectRecord::MakeFaery(int targetId) {
    // The target goes into beingId, and targetId stays -1, so a reader must not look for it there.
    haEffectRecord record = Of(Faery, targetId);
    record.duration = kProjectileSeconds;
    return record;
}

haEffectRecord haEffectRecord::MakeMoveStep(int beingId, int x, int y, float duration) {
    haEffectRecord record = Of(MoveStep, beingId);
    record.x = x;
    record.y = y;
    record.duration = duration;
    return record;
}

// Removal and Transform set no duration and so last kDefaultSeconds, 0.2.
haEffectRecord haEffectRecord::MakeRemoval(int beingId) { return Of(Removal, beingId); }

haEffectRecord haEffectRecord::MakeTransform(int beingId) { return Of(Transform, beingId); }
