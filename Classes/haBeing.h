#pragma once
#include "haAbility.h"

class haPlayer;
class haPosition;
class haBeingListener;
class haBeingHistoryListener;

// One being of a battle: its kind, two abilities, lasting effects and current health.
// A flat value whose links into its own model are relative, so a model copies its beings byte
// for byte.
class haBeing {
public:
    enum class Side : int { Humans = 0, Afoul = 1 };
    enum class Type : int { Man = 0, Ghost = 1, Undead = 2, Wight = 3, Demigod = 4 };
    enum class Kind : int { Male = 0, Female = 1, Beast = 2, Bird = 3, Creaker = 4 };
    enum class MoveType : int { Move = 0, Swim = 1, Fly = 2, Transfer = 3 };

    // One kind of being as the content describes it.
    struct Info {
        int number = -1;
        int id = -1;
        Type type = Type::Wight;
        Kind kind = Kind::Male;
        MoveType move = MoveType::Move;
        float health = 0.0f;
        float attack = 0.0f;
        float defense = 0.0f;
        float luck = 0.0f;
        float morale = 0.0f;
        float speed = 0.0f;
        Side side = Side::Humans;
        int firstAbilityId = -1;
        int firstAddonId = -1;
        int secondAbilityId = -1;
        int secondAddonId = -1;
        int reserved = -1;
    };

    static constexpr int kMaxPostEffects = 5;

    haBeing();
    // Copied only as part of its whole model.
    haBeing(const haBeing&) = delete;
    haBeing& operator=(const haBeing&) = delete;

    void Init(haPlayer* owner, haPosition* at, const Info* kind, float startHealth);

    static Side Opposite(Side side) { return side == Side::Humans ? Side::Afoul : Side::Humans; }
    // The record's side, the other one while a Submission effect lasts.
    Side GetSide() const;
    float GetAttack() const;
    float GetDefense() const;
    float GetLuck() const;
    float GetSpeed() const;
    float GetMorale() const;

    // Below one point a being is dead (health exactly 0); never above the record's maximum.
    void ChangeHealth(float delta, int sourceAbilityId);
    void SetValid(bool isValid);
    void SetSelected(bool isSelected);
    void SetShadow(bool isShadow);
    // The eight neighbours and the being's own position.
    bool IsMoveNeighbor(const haPosition* target) const;
    // Walkers follow the path finder step by step; everything else, or `direct`, jumps.
    void Move(haPosition* destination, bool direct);

    bool IsPostEff(haAbility::Type type) const;
    haAbility::Info* GetPostEff(haAbility::Type type);
    const haAbility::Info* GetPostEff(haAbility::Type type) const;
    void AddPostEffect(const haAbility::Info& record);
    void DelPostEffect(const haAbility::Info* slotAddress);
    haAbility::Info* GetLatestEffect();

    const Info* info = nullptr;
    haAbility abilities[2] = {haAbility(0), haAbility(1)};
    haBeingListener* listener = nullptr;
    haBeingHistoryListener* historyListener = nullptr;
    bool selected = false;
    bool shadow = false;
    bool valid = false;
    bool king = false;
    haRelativePointer<haPosition> position;
    haRelativePointer<haPlayer> player;
    haAbility::Info postEffects[kMaxPostEffects];
    int postEffectCount = 0;
    float health = 0.0f;
    int runtimeId = 0;

    // Every model sets it back to 0 once its 21 beings exist, so ids match across copies. One per
    // thread, as the search builds its copies on a thread of its own.
    static thread_local int m_runtimeIdGenerator;

private:
    float SumPostEffects(haAbility::Type type) const;
    float KingAdjusted(float base, bool attack) const;
};

// Dead means health exactly 0, as ChangeHealth leaves it; a missing being counts as not alive.
inline bool IsAlive(const haBeing* being) { return being && being->health != 0.0f; }
// `delta` reduced so that the being's health stays within 0 and its record's maximum.
float ClampHealthChange(const haBeing* being, float delta);
// Nearest integer, halves away from zero.
int RoundHalfAway(float value);
