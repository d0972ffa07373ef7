/*
 * Checks which sound answers a hurt, a move or an ability, first through the pure choice functions
 * with given rolls, then through the sound manager in a live battle. The battle tests script the
 * rolls on the looks channel and compare the effects the audio engine recorded with paths from the
 * sound table. The number of rolls used is checked as well, because a sound that needs no choice,
 * or is switched off, must not draw.
 */
#include <cmath>
#include <string>
#include <vector>

#include "haRandom.h"
#include "haScreenTest.h"

namespace {

using Kind = haBeing::Kind;
using MoveType = haBeing::MoveType;
// Sounds choose their variants on the looks' channel.
constexpr haRandom::Channel kLooks = haRandom::Channel::Looks;

// A roll and the table entry it must give. Rows sit on both sides of a limit, and the limit
// belongs to the upper part: for a beast 0.29 gives 16, 0.3 and 0.59 give 17, 0.6 gives 18. A roll
// of exactly 1 is valid too.
struct HurtCase {
    Kind kind;
    float roll;
    int sound;
};

const HurtCase kHurtCases[] = {
    {Kind::Male, 0.49f, 8},     {Kind::Male, 0.5f, 9},      {Kind::Female, 0.0f, 3},   {Kind::Female, 1.0f, 4},
    {Kind::Beast, 0.29f, 16},   {Kind::Beast, 0.3f, 17},    {Kind::Beast, 0.59f, 17},  {Kind::Beast, 0.6f, 18},
    {Kind::Bird, 0.2f, 1},      {Kind::Bird, 0.8f, 15},     {Kind::Creaker, 0.1f, 19}, {Kind::Creaker, 0.5f, 20},
};

TEST(SoundChoiceTest, HurtByKindAndRoll) {
    for (const HurtCase& c : kHurtCases)
        EXPECT_EQ(haSoundManager::HurtSound(c.kind, c.roll), c.sound)
            << "kind " << static_cast<int>(c.kind) << " roll " << c.roll;
}

// Walking splits the roll at 0.3 and 0.6, swimming at 0.5. Transfer gives entry 11 for a low and a
// high roll alike.
struct MoveCase {
    MoveType move;
    float roll;
    int sound;
};

const MoveCase kMoveCases[] = {
    {MoveType::Move, 0.29f, 5}, {MoveType::Move, 0.3f, 6},     {MoveType::Move, 0.6f, 7},
    {MoveType::Swim, 0.4f, 23}, {MoveType::Swim, 0.5f, 24},    {MoveType::Fly, 0.4f, 21},
    {MoveType::Fly, 0.9f, 22},  {MoveType::Transfer, 0.0f, 11}, {MoveType::Transfer, 0.9f, 11},
};

TEST(SoundChoiceTest, MoveByWayOfMovingAndRoll) {
    for (const MoveCase& c : kMoveCases)
        EXPECT_EQ(haSoundManager::MoveSound(c.move, c.roll), c.sound)
            << "move " << static_cast<int>(c.move) << " roll " << c.roll;
}

TEST(SoundChoiceTest, EffectByAbility) {
    haAbility::Info helpful;
    helpful.influence = haAbility::Influence::Positive;
    haAbility::Info harmful;
    // An ability that both helps and harms is treated as harmful and chooses between two sounds by
    // roll.
    harmful.influence = haAbility::Influence::Both;
    haAbility::Info morale;
    // The id takes precedence over the influence: a positive ability would otherwise get entry 10.
    morale.id = haSoundManager::kMoraleAbilityId;
    morale.influence = haAbility::Influence::Positive;
    EXPECT_EQ(haSoundManager::EffectSound(helpful, 0.9f), 10);
    EXPECT_EQ(haSoundManager::EffectSound(harmful, 0.4f), 11);
    EXPECT_EQ(haSoundManager::EffectSound(harmful, 0.5f), 12);
    EXPECT_EQ(haSoundManager::EffectSound(morale, 0.9f), haSoundManager::kBuiltInEffectSound);
}

TEST(SoundChoiceTest, TheTableNamesEveryPlayedEntryAndNothingElse) {
    // Starts one below the table and ends one past it, so both outer edges must give an empty
    // path, just like the three unused entries inside.
    for (int index = -1; index <= haSoundManager::kSoundCount; ++index) {
        std::string path = haSoundManager::SoundPath(index);
        bool unused = index < 0 || index >= haSoundManager::kSoundCount || index == 14 || index == 25 || index == 27;
        EXPECT_EQ(path.empty(), unused) << "entry " << index;
        EXPECT_LE(path.size(), 127u);
        if (!unused) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(path.rfind("sound/", 0), 0u) << path;
        }
    }
}

// The sounds as a battle plays them: beings of the live model, abilities of the game's content.
class SoundTest : public haScreenTest {
protected:
    // A battle whose humans army is the first being of the content matching `wanted`; its run-time id is 0.
    template <typename Predicate>
    int BattleWithBeing(Predicate wanted) {
        // Tries the being ids in ascending order, skipping slots without a record, and stops at
        // the first match. Each call replaces the previous battle, so a returned id must be used
        // before the next call. With no match it records a failure and returns -1, and the test
        // carries on.
        haResourceManager* content = haResourceManager::Instance();
        for (int id = haResourceManager::kBeingBase; id < haResourceManager::kBeingBase + haResourceManager::kBeingSlots;
             ++id) {
            const haBeing::Info* info = content->GetBeingInfo(id);
            if (!info || !wanted(*info)) continue;
            haSettingsManager* settings = haSettingsManager::Instance();
            settings->ClearBeings();
            settings->AddHumansBeing(id);
            settings->SetHumansKing(id);
            // Settings are written before the old model is discarded; the next Instance call then
            // builds a new one from them. Without the discard an existing battle would keep its
            // old army.
            haGameModel::Discard();
            haGameModel::Instance();
            return 0;
        }
        ADD_FAILURE() << "the content has no such being";
        return -1;
    }

    // Effects in the order they were played, so comparing with a list of paths checks order and
    // number too.
    static const std::vector<std::string>& Played() { return eng::AudioEngine::shared().getPlayedEffects(); }
    static std::vector<std::string> Paths(std::initializer_list<int> indices) {
        std::vector<std::string> paths;
        for (int index : indices) paths.push_back(haSoundManager::SoundPath(index));
        return paths;
    }
};

TEST_F(SoundTest, AHurtBeastPlaysItsThirdVariantFromARollOfPointSix) {
    int beast = BattleWithBeing([](const haBeing::Info& info) { return info.kind == Kind::Beast; });
    // 0.6 itself is no r / 32767: the first roll of 0.6 or more, then two below it.
    const int atLeastPointSix = static_cast<int>(std::ceil(0.6 * 32767));
    // 0.6 * 32767 is 19660.2, rounded up to 19661. The three draws are 19661 (just over 0.6, entry
    // 18), 3277 (about 0.1, entry 16) and 19660 (just under 0.6, entry 17).
    auto rolls = haScopedRandom::Ints({atLeastPointSix, atLeastPointSix - 16384, atLeastPointSix - 1}, kLooks);
    for (int i = 0; i < 3; ++i) haSoundManager::Instance()->PlayHurt(beast);
    EXPECT_EQ(Played(), Paths({18, 16, 17}));
}

TEST_F(SoundTest, MovesFollowTheWayABeingMoves) {
    // The single scripted roll serves all three draws: 0.7 falls in the upper half for swimming
    // and flying and in the top third of the walking sounds.
    auto rolls = haScopedRandom::Rolls({0.7f}, kLooks);
    int swimmer = BattleWithBeing([](const haBeing::Info& info) { return info.move == MoveType::Swim; });
    haSoundManager::Instance()->PlayMove(swimmer);
    int flyer = BattleWithBeing([](const haBeing::Info& info) { return info.move == MoveType::Fly; });
    haSoundManager::Instance()->PlayMove(flyer);
    int walker = BattleWithBeing([](const haBeing::Info& info) { return info.move == MoveType::Move; });
    haSoundManager::Instance()->PlayMove(walker);
    EXPECT_EQ(Played(), Paths({24, 22, 7}));
}

TEST_F(SoundTest, ATransferMoveDrawsNoRoll) {
    int transfer = BattleWithBeing([](const haBeing::Info& info) { return info.move == MoveType::Transfer; });
    auto rolls = haScopedRandom::Rolls({0.9f}, kLooks);
    haSoundManager::Instance()->PlayMove(transfer);
    EXPECT_EQ(Played(), Paths({11}));
    // Only one sound exists for this way of moving, so drawing would use up a roll for nothing and
    // shift the later ones.
    EXPECT_EQ(rolls.Used(), 0);
}

TEST_F(SoundTest, TheMoraleEffectPlaysItsOwnSoundWhateverItsInfluence) {
    ASSERT_NE(haResourceManager::Instance()->GetAbilityInfo(322), nullptr);
    auto rolls = haScopedRandom::Rolls({0.1f}, kLooks);
    haSoundManager::Instance()->PlayEffect(322);
    // Entry 13 is played without a draw, as the id alone decides.
    EXPECT_EQ(Played(), Paths({13}));
    EXPECT_EQ(rolls.Used(), 0);
}

TEST_F(SoundTest, HarmfulAbilitiesRollBetweenTwoSounds) {
    const haAbility::Info* strike = haResourceManager::Instance()->GetAbilityInfo(200);
    ASSERT_NE(strike, nullptr);
    // Guards the test's premise: a purely positive ability would play one fixed sound and leave
    // both rolls unused.
    ASSERT_NE(strike->influence, haAbility::Influence::Positive);
    auto rolls = haScopedRandom::Rolls({0.2f, 0.8f}, kLooks);
    haSoundManager::Instance()->PlayEffect(200);
    haSoundManager::Instance()->PlayEffect(200);
    EXPECT_EQ(Played(), Paths({11, 12}));
}

// A battle's draws must be the same whether its sounds play or not.
TEST_F(SoundTest, SoundsDrawOnTheirOwnChannelNeverFromTheRules) {
    int walker = BattleWithBeing([](const haBeing::Info& info) { return info.move == MoveType::Move; });
    // Both channels are scripted at once so that each draw can be counted. Hurt, move and this
    // harmful ability each need a choice, which makes three draws on one side and none on the
    // other.
    auto rules = haScopedRandom::Rolls({0.1f});
    auto looks = haScopedRandom::Rolls({0.9f}, kLooks);
    haSoundManager::Instance()->PlayHurt(walker);
    haSoundManager::Instance()->PlayMove(walker);
    haSoundManager::Instance()->PlayEffect(200);
    EXPECT_EQ(Played().size(), 3u);
    EXPECT_EQ(looks.Used(), 3);
    EXPECT_EQ(rules.Used(), 0);
}

TEST_F(SoundTest, UnknownBeingsAndAbilitiesPlayNothingAndSaySo) {
    // Any being will do. The battle has to exist so that id 99 fails in the lookup and not for
    // want of a model.
    BattleWithBeing([](const haBeing::Info&) { return true; });
    haSoundManager::Instance()->PlayHurt(99);
    haSoundManager::Instance()->PlayEffect(398);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(log.CountContaining("no being with run-time id 99"), 1);
    EXPECT_EQ(log.CountContaining("no ability 398"), 1);
}

TEST_F(SoundTest, WithoutABattleHurtAndMovePlayNothing) {
    haSoundManager::Instance()->PlayHurt(0);
    haSoundManager::Instance()->PlayMove(0);
    EXPECT_TRUE(Played().empty());
    // Asking for a sound must not bring a battle into being as a side effect.
    EXPECT_FALSE(haGameModel::Exists());
}

TEST_F(SoundTest, TheClickPlaysTheFirstEntryOnce) {
    haSoundManager::Instance()->PlayClick();
    EXPECT_EQ(Played(), Paths({haSoundManager::kClickSound}));
}

TEST_F(SoundTest, WithSoundOffNothingPlaysAndTheMusicGoesOn) {
    int walker = BattleWithBeing([](const haBeing::Info& info) { return info.move == MoveType::Move; });
    haSoundManager* sound = haSoundManager::Instance();
    // Music starts before sound is switched off, so the last check shows that the two settings are
    // independent.
    sound->StartMusic(haSoundManager::kBattleMusic);
    haSettingsManager::Instance()->SetSoundOn(false);
    auto rolls = haScopedRandom::Rolls({0.5f}, kLooks);
    sound->PlayHurt(walker);
    sound->PlayMove(walker);
    sound->PlayEffect(200);
    sound->PlayClick();
    EXPECT_TRUE(Played().empty());
    // The setting is tested before the roll is drawn, so muted play leaves the looks channel
    // untouched.
    EXPECT_EQ(rolls.Used(), 0);
    EXPECT_TRUE(eng::AudioEngine::shared().isBackgroundMusicPlaying());
}

TEST_F(SoundTest, MusicStartsPausedWhileOffAndResumesOnlyWhenOn) {
    haSettingsManager* settings = haSettingsManager::Instance();
    haSoundManager* sound = haSoundManager::Instance();
    const eng::AudioEngine& audio = eng::AudioEngine::shared();
    settings->SetMusicOn(false);
    sound->StartMusic(haSoundManager::kMenuMusic);
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    // Resuming while the setting is off must change nothing; the same call after switching it on
    // plays the track that was started paused.
    sound->ResumeMusicIfOn();
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    settings->SetMusicOn(true);
    sound->ResumeMusicIfOn();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusic(), "sound/Unpromised.mp3");
}

}  // namespace
