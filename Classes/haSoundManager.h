#pragma once
#include "haAbility.h"
#include "haBeing.h"
#include "haSingleton.h"

// Chooses and plays the game's sounds: the click, the hurt, move and ability effects of a
// battle, and the two looping music tracks. Effects obey soundOn, music obeys musicOn of the
// match settings. Choices come from the sound table and the rolls; the one state is a track
// asked for before its file arrived (the browser build fetches the music late).
class haSoundManager : public haSingleton<haSoundManager> {
public:
    haSoundManager() = default;
    ~haSoundManager() override;
    haSoundManager(const haSoundManager&) = delete;
    haSoundManager& operator=(const haSoundManager&) = delete;

    static constexpr int kSoundCount = 28;
    static constexpr int kClickSound = 0;
    static constexpr int kMenuMusic = 2;
    static constexpr int kBattleMusic = 26;
    // The built-in luck and morale effects have a sound of their own.
    static constexpr int kBuiltInEffectSound = 13;
    static constexpr int kLuckAbilityId = 321;
    static constexpr int kMoraleAbilityId = 322;

    // The path under the assets root of a table entry; "" for an unused or unknown entry.
    static const char* SoundPath(int index);

    // The entry each event plays for a roll in [0, 1]: two variants split at 0.5, three at 0.3 and 0.6.
    static int HurtSound(haBeing::Kind kind, float roll);
    static int MoveSound(haBeing::MoveType move, float roll);
    static int EffectSound(const haAbility::Info& ability, float roll);

    // By the run-time id of a being of the live battle model.
    void PlayHurt(int beingId);
    void PlayMove(int beingId);
    void PlayEffect(int abilityId);
    // Entry 0, once, for every button and back key.
    void PlayClick();
    // The soft "no" of a touch that cannot be done; apart from the table, as no event chooses it.
    void PlayRefusal();
    static constexpr const char* kRefusalSound = "sound/refuse.wav";

    // Plays the entry as looping background music, paused at once while music is off, so
    // that switching music on later resumes the right track. A track whose file is still on
    // its way starts when its pack arrives, unless another was asked for meanwhile.
    void StartMusic(int index);
    // Resumes the paused track only while music is on.
    void ResumeMusicIfOn();
    void PauseMusic();

private:
    // A roll is drawn only when the choice depends on it.
    static bool EffectHasVariants(const haAbility::Info& ability);
    static bool SoundOn();
    static const haBeing* LiveBeing(int beingId);
    void PlaySound(int index);

    int waitingMusic = -1;
};
