#pragma once

// One animation the board owes the player for something an action did: a number rising over a
// being, a projectile, a step of a walk, a being leaving the board or changing its picture.
// Records wait in the effects layer they were reported in until the turn switch plays them.
class haEffectRecord {
public:
    // What the board plays for the record. No number is stored anywhere; 5 is simply unused.
    enum Kind : int {
        PostEffect = 0,
        HealthChange = 1,
        Arrow = 2,
        Bullet = 3,
        Faery = 4,
        MoveStep = 6,
        Removal = 7,
        Transform = 8,
    };
    static constexpr float kNumberSeconds = 1.0f;
    static constexpr float kProjectileSeconds = 0.5f;
    static constexpr float kDefaultSeconds = 0.2f;

    static haEffectRecord MakePostEffect(int beingId, float power, int abilityId);
    static haEffectRecord MakeHealthChange(int beingId, float delta, bool died, int sourceAbilityId);
    // Arrow or Bullet, flying from the caster to the target.
    static haEffectRecord MakeProjectile(Kind kind, int fromId, int toId);
    // Plays on the target, though it is kept with the caster's records.
    static haEffectRecord MakeFaery(int targetId);
    static haEffectRecord MakeMoveStep(int beingId, int x, int y, float duration);
    static haEffectRecord MakeRemoval(int beingId);
    static haEffectRecord MakeTransform(int beingId);

    int kind = PostEffect;
    int abilityId = -1;
    int beingId = -1;
    int targetId = -1;
    int x = -1;
    int y = -1;
    float value = 0.0f;
    float duration = kDefaultSeconds;
    int layer = 0;
    bool died = false;
};
