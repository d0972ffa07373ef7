/*
 * Turns game events into entries of one sound table and hands their paths to the audio engine. The
 * Play methods check the sound setting, look up the being or ability, draw a roll where it matters
 * and let the static choosers pick the index, which keeps the choosers free of settings and
 * randomness. Music takes its own path through StartMusic, which may have to wait for a file;
 * waitingMusic holds the awaited index and also tells whether an observer is registered.
 */
#include "haSoundManager.h"

#include <set>
#include <string>

#include "core/Assets.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "haGameModel.h"
#include "haRandom.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"
#include "scene/AudioEngine.h"

namespace {

// Indices 14, 25 and 27 are not used.
const char* const kSoundTable[haSoundManager::kSoundCount] = {
    "sound/click.wav",
    "sound/bird_squawk.wav",
    "sound/Unpromised.mp3",
    "sound/Fem2_Hurt1.wav",
    "sound/Fem2_Hurt5.wav",
    "sound/FOLEY FOOTSTEPS BOOTS RUN GRAVEL TRIPLE STEP STOP SKID FAST 01.wav",
    "sound/FOLEY FOOTSTEPS BOOTS RUN PEA GRAVEL 01.wav",
    "sound/footsteps_hay.wav",
    "sound/Male3_Hurt4.wav",
    "sound/Male3_Hurt5.wav",
    "sound/magic_shimmer.wav",
    "sound/magic_whoosh.wav",
    "sound/magic_twinkle.wav",
    "sound/magic_swell.wav",
    "",
    "sound/bird_call.wav",
    "sound/ANIMALS MONSTER SNARL GROWL 03.wav",
    "sound/dinosaur roar 8 short.wav",
    "sound/ANIMALS MONSTER GROWL DEEP SNARL CREATURE BEAST 01.wav",
    "sound/man shouting in pain.wav",
    "sound/HUMAN GENERAL ELEMENTS MIDDLE AGED MAN WHEEZE LONG SINGLE 01.wav",
    "sound/whooshed like big wings.wav",
    "sound/wing flaps 3.wav",
    "sound/water_surface.wav",
    "sound/water_dive.wav",
    "",
    "sound/Moorland.mp3",
    "",
};

int OfTwo(int a, int b, float roll) { return roll < 0.5f ? a : b; }
int OfThree(int a, int b, int c, float roll) { return roll < 0.3f ? a : roll < 0.6f ? b : c; }

}  // namespace

const char* haSoundManager::SoundPath(int index) {
    // Callers may pass any index, including the -1 that the choosers return for a kind or move
    // they do not know.
    if (index < 0 || index >= kSoundCount) return "";
    return kSoundTable[index];
}

// For example, a Beast with a roll of 0.45 gets entry 17, as 0.45 is past 0.3 but below 0.6.
int haSoundManager::HurtSound(haBeing::Kind kind, float roll) {
    switch (kind) {
        case haBeing::Kind::Male: return OfTwo(8, 9, roll);
        case haBeing::Kind::Female: return OfTwo(3, 4, roll);
        case haBeing::Kind::Beast: return OfThree(16, 17, 18, roll);
        case haBeing::Kind::Bird: return OfTwo(1, 15, roll);
        case haBeing::Kind::Creaker: return OfTwo(19, 20, roll);
    }
    return -1;
}

int haSoundManager::MoveSound(haBeing::MoveType move, float roll) {
    switch (move) {
        case haBeing::MoveType::Move: return OfThree(5, 6, 7, roll);
        case haBeing::MoveType::Swim: return OfTwo(23, 24, roll);
        case haBeing::MoveType::Fly: return OfTwo(21, 22, roll);
        case haBeing::MoveType::Transfer: return 11;
    }
    return -1;
}

int haSoundManager::EffectSound(const haAbility::Info& ability, float roll) {
    // The two built-in ids are tested before the influence, so their own sound wins even if the
    // ability counts as positive.
    if (ability.id == kLuckAbilityId || ability.id == kMoraleAbilityId) return kBuiltInEffectSound;
    if (ability.influence == haAbility::Influence::Positive) return 10;
    return OfTwo(11, 12, roll);
}

// Must mirror EffectSound: true exactly when that method gets as far as its roll. If the two drift
// apart, an effect with variants would be given 0.0 and play its first variant every time.
bool haSoundManager::EffectHasVariants(const haAbility::Info& ability) {
    return ability.id != kLuckAbilityId && ability.id != kMoraleAbilityId &&
           ability.influence != haAbility::Influence::Positive;
}

void haSoundManager::PlayHurt(int beingId) {
    // Checked before the lookup and the roll, so with sound off no random number is drawn and no
    // missing being is logged.
    if (!SoundOn()) return;
    const haBeing* being = LiveBeing(beingId);
    if (!being) return;
    PlaySound(HurtSound(being->info->kind, LookRandom01()));
}

void haSoundManager::PlayMove(int beingId) {
    if (!SoundOn()) return;
    const haBeing* being = LiveBeing(beingId);
    if (!being) return;
    // Transfer has a single sound, so the fixed 0.0 saves a draw.
    float roll = being->info->move == haBeing::MoveType::Transfer ? 0.0f : LookRandom01();
    PlaySound(MoveSound(being->info->move, roll));
}

void haSoundManager::PlayEffect(int abilityId) {
    if (!SoundOn()) return;
    const haAbility::Info* ability = haResourceManager::Instance()->GetAbilityInfo(abilityId);
    if (!ability) {
        eng::Log::error("sound: no ability %d to play the effect of", abilityId);
        return;
    }
    float roll = EffectHasVariants(*ability) ? LookRandom01() : 0.0f;
    PlaySound(EffectSound(*ability, roll));
}

void haSoundManager::PlayClick() {
    if (SoundOn()) PlaySound(kClickSound);
}

void haSoundManager::PlayRefusal() {
    if (SoundOn()) eng::AudioEngine::shared().playEffect(kRefusalSound);
}

haSoundManager::~haSoundManager() { eng::NotificationCenter::shared().removeAllObservers(this); }

void haSoundManager::StartMusic(int index) {
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    // The browser fetches the music after the first frame: the track starts when it is in.
    if (eng::Assets::anyPackPending() && !eng::Assets::exists(SoundPath(index))) {
        // A negative waitingMusic means no observer is registered yet. A second request during the
        // wait only changes the index: with 2 waiting and 26 asked for, one observer remains and
        // 26 starts.
        if (waitingMusic < 0)
            eng::NotificationCenter::shared().addObserver(this, eng::Assets::kPackArrived, [this] {
                // The pack that arrived may be a different one; the observer then stays for the
                // next.
                if (!eng::Assets::exists(SoundPath(waitingMusic))) return;
                // Copied because the field is cleared before StartMusic runs, which lets that call
                // start from the state of no track waiting.
                const int track = waitingMusic;
                waitingMusic = -1;
                eng::NotificationCenter::shared().removeAllObservers(this);
                StartMusic(track);
            });
        waitingMusic = index;
        return;
    }
    // A track that can start now cancels the awaited one, which would otherwise replace it when
    // its pack came in.
    if (waitingMusic >= 0) {
        waitingMusic = -1;
        eng::NotificationCenter::shared().removeAllObservers(this);
    }
    audio.playBackgroundMusic(SoundPath(index), true);
    // Pausing has to follow the start, as it acts on the track just begun.
    if (!haSettingsManager::Instance()->musicOn) audio.pauseBackgroundMusic();
}

void haSoundManager::ResumeMusicIfOn() {
    if (haSettingsManager::Instance()->musicOn) eng::AudioEngine::shared().resumeBackgroundMusic();
}

void haSoundManager::PauseMusic() { eng::AudioEngine::shared().pauseBackgroundMusic(); }

bool haSoundManager::SoundOn() { return haSettingsManager::Instance()->soundOn; }

const haBeing* haSoundManager::LiveBeing(int beingId) {
    // A sound never builds a battle: without a live model there is nobody to hear.
    if (!haGameModel::Exists()) return nullptr;
    // Instance() would create a model if there were none; the check above rules that out.
    const haBeing* being = haGameModel::Instance()->GetBeing(beingId);
    if (!being || !being->info) {
        eng::Log::error("sound: no being with run-time id %d in the battle", beingId);
        return nullptr;
    }
    return being;
}

void haSoundManager::PlaySound(int index) {
    const char* path = SoundPath(index);
    if (!*path) return;
    eng::AudioEngine::shared().playEffect(path);
}
