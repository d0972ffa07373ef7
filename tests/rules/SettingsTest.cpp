/*
 * Checks the shared settings manager: how a mission is set up for a campaign level, how armies are
 * edited and drawn at random, who hears of a change, and how a won mission moves the campaign on.
 * The fixture loads the test content and works on the one manager instance. A test that wants the
 * notifications connects SettingsEvents, which writes them as text into a single list so that
 * their order can be compared. Draws are made predictable by a scripted or seeded random source
 * set up before the call under test. The player profile supplies the level and is shared too, so
 * the level is put back after use.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/KeyValueStore.h"
#include "haGameSettingsListener.h"
#include "haKingListener.h"
#include "haMissionTable.h"
#include "haPlayerProfile.h"
#include "haRandom.h"
#include "haSettingsListener.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

namespace {

using Player = haSettingsManager::Player;
using Mode = haSettingsManager::Mode;

// Game settings, sound, music and both kings are written into one list, so a test can compare the
// order across separate listeners and not just within one.
class SettingsEvents : public haGameSettingsListener, public haSettingsListener {
public:
    // OnKingChanged carries the being's id but not its side, so one King object per side adds the
    // prefix that tells the two apart.
    class King : public haKingListener {
    public:
        King(SettingsEvents& owner, const char* side) : owner_(owner), side_(side) {}
        void OnKingChanged(int beingId) override { owner_.heard.push_back(side_ + "King " + std::to_string(beingId)); }

    private:
        SettingsEvents& owner_;
        std::string side_;
    };

    // Enum values are written as their numbers: players are 0 Person, 1 Easy, 2 Medium and 3 Hard,
    // while mode 28 is KillAll and 30 is CaptureFlag. Renumbering an enum changes the expected
    // strings.
    void OnHumansChanged(Player player) override { heard.push_back("humans " + std::to_string(static_cast<int>(player))); }
    void OnAfoulChanged(Player player) override { heard.push_back("afoul " + std::to_string(static_cast<int>(player))); }
    void OnGameModeChanged(Mode mode) override { heard.push_back("mode " + std::to_string(static_cast<int>(mode))); }
    void OnSoundChanged(bool on) override { heard.push_back(std::string("sound ") + (on ? "on" : "off")); }
    void OnMusicChanged(bool on) override { heard.push_back(std::string("music ") + (on ? "on" : "off")); }

    std::vector<std::string> heard;
    // Both kings hold a reference back to this recorder and append to its list, so the recorder
    // has to stay in place while the manager points at them.
    King humansKing{*this, "humans"};
    King afoulKing{*this, "afoul"};
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("model");
        settings = haSettingsManager::Instance();
    }
    // Kept out of SetUp so that a test can first arrange the settings unheard and connect
    // afterwards, as the quick game test does just before it leaves a mission.
    void Listen() {
        settings->gameSettingsListener = &events;
        settings->settingsListener = &events;
        settings->humansKingListener = &events.humansKing;
        settings->afoulKingListener = &events.afoulKing;
    }
    // The recorder is a member of the fixture and is destroyed with it; a pointer left in the
    // shared manager would dangle, and the next change could call through it.
    void TearDown() override {
        settings->gameSettingsListener = nullptr;
        settings->settingsListener = nullptr;
        settings->humansKingListener = nullptr;
        settings->afoulKingListener = nullptr;
    }
    // Copies the whole fixed array with its empty slots (-1), so a comparison checks the slot each
    // being stands in as well as its id.
    std::vector<int> Humans() const { return {std::begin(settings->humansBeings), std::end(settings->humansBeings)}; }
    std::vector<int> Afoul() const { return {std::begin(settings->afoulBeings), std::end(settings->afoulBeings)}; }

    haSettingsManager* settings = nullptr;
    SettingsEvents events;
};

// The fixture's mission 3 changes by level: Veteran another afoul army and king, Heroic another
// mode, map and computer; what a level does not name comes from the mission element, and the
// computer plays each level's own strength unless the entry names one.
TEST_F(SettingsTest, AMissionIsSetUpFromItsLevelEntryOverTheMissionElement) {
    using Level = haPlayerProfile::CampaignLevel;
    struct Case {
        int mission;
        Level level;
        std::vector<int> humans, afoul;
        int humansKing, afoulKing;
        Player humansPlayer, afoulPlayer;
        Mode mode;
        int map;
    };
    const Player P = Player::Person;
    const std::vector<int> humans3 = {-1, 100, 101, 102, 103, -1, -1};
    const std::vector<int> afoul3 = {-1, -1, 129, 130, 128, -1, -1};
    // The first three rows take mission 3 through the levels: Veteran reorders the afoul and makes
    // 128 their king, Heroic keeps Normal's armies but plays KillKing on map 501 with a Medium
    // computer. Mission 1 at Heroic shows that level's own strength, Hard. In mission 16 the sides
    // are exchanged: the person plays the afoul and the humans get Veteran's Medium computer.
    const Case cases[] = {
        {3, Level::Normal, humans3, afoul3, 102, 130, P, Player::Easy, Mode::KillAll, 500},
        {3, Level::Veteran, humans3, {-1, 130, 129, 128, -1, -1, -1}, 102, 128, P, Player::Medium, Mode::KillAll, 500},
        {3, Level::Heroic, humans3, afoul3, 102, 130, P, Player::Medium, Mode::KillKing, 501},
        {1, Level::Heroic, {-1, 101, 102, 100, 103, -1, -1}, {-1, -1, 129, 128, 130, -1, -1}, 100, 128, P,
         Player::Hard, Mode::KillAll, 501},
        {16, Level::Veteran, {100, 101, -1, 102, -1, -1, 103}, {128, -1, -1, 130, -1, -1, 129}, 102, 130,
         Player::Medium, P, Mode::KillKing, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " at level " + std::to_string(static_cast<int>(c.level)));
        // SetMission takes just the number and finds the level in the profile, so the level has to
        // be set first.
        haPlayerProfile::Instance()->campaignLevel = c.level;
        settings->SetMission(c.mission);
        EXPECT_EQ(settings->mission, c.mission);
        EXPECT_EQ(Humans(), c.humans);
        EXPECT_EQ(Afoul(), c.afoul);
        EXPECT_EQ(settings->humansKing, c.humansKing);
        EXPECT_EQ(settings->afoulKing, c.afoulKing);
        EXPECT_EQ(settings->humans, c.humansPlayer);
        EXPECT_EQ(settings->afoul, c.afoulPlayer);
        EXPECT_EQ(settings->gameMode, c.mode);
        EXPECT_EQ(settings->map, c.map);
        // Only the level whose band differs from the story's says so in the briefing.
        EXPECT_EQ(settings->Missions().Find(c.mission, c.level)->note,
                  c.mission == 3 && c.level == Level::Veteran ? 2101 : -1);
    }
    // The profile would save the level into the store the next tests read.
    haPlayerProfile::Instance()->campaignLevel = Level::Normal;
}

// Leaving a mission keeps its armies, kings and map; only the quick game's controllers and mode
// come back.
TEST_F(SettingsTest, MissionNumbersOutsideTheCampaignAreOnlyStored) {
    // A choice that differs from mission 16's Easy humans and KillKing mode, so that its return
    // can be seen.
    settings->SetHumans(Player::Medium);
    settings->SetAfoul(Player::Person);
    settings->SetGameMode(Mode::CaptureFlag);
    settings->SetMission(16);
    // 0 and 17 lie just outside missions 1 to 16, and -1 stands for no mission. The first step
    // leaves mission 16 and brings the choice back; the next two start outside a mission and must
    // change nothing but the number.
    for (int number : {0, 17, -1}) {
        settings->SetMission(number);
        EXPECT_EQ(settings->mission, number);
        EXPECT_EQ(settings->gameMode, Mode::CaptureFlag);
        // Mission 16's map stays although the mode is CaptureFlag again, whose random maps are 509
        // to 511: leaving a mission picks no map to suit the mode.
        EXPECT_EQ(settings->map, 501);
        EXPECT_EQ(settings->humansKing, 102);
        EXPECT_EQ(settings->humansBeings[0], 100);
        EXPECT_EQ(settings->humans, Player::Medium);
        EXPECT_EQ(settings->afoul, Player::Person);
    }
    // Entering a mission again puts its own mode over the returned choice, and going from 16
    // straight to 1 replaces the mode once more.
    settings->SetMission(16);
    EXPECT_EQ(settings->gameMode, Mode::KillKing);
    settings->SetMission(1);
    EXPECT_EQ(settings->gameMode, Mode::KillAll);
    // Leaving the mission brings Medium and CaptureFlag back, so the ordinary choice is set after
    // it and not before.
    settings->SetMission(-1);
    settings->SetHumans(Player::Person);
    settings->SetGameMode(Mode::KillAll);
}

TEST_F(SettingsTest, MissionSetUpNotifiesKingsThenControllersThenMode) {
    Listen();
    settings->SetMission(3);
    // The kings come first, afoul before humans, then the two controllers and last the mode, so
    // whoever reacts to the mode has already heard the rest. The new armies and map send no event
    // of their own here.
    EXPECT_EQ(events.heard, (std::vector<std::string>{"afoulKing 130", "humansKing 102", "humans 0", "afoul 1", "mode 28"}));
}

TEST_F(SettingsTest, SettersStoreThenNotifyTheirListener) {
    Listen();
    settings->SetHumans(Player::Hard);
    settings->SetAfoul(Player::Medium);
    settings->SetGameMode(Mode::CaptureFlag);
    settings->SetHumansKing(101);
    settings->SetAfoulKing(130);
    settings->SetSoundOn(false);
    settings->SetMusicOn(false);
    // One event for each call, in call order and with the new value; the fields are read back
    // below.
    EXPECT_EQ(events.heard, (std::vector<std::string>{"humans 3", "afoul 2", "mode 30", "humansKing 101",
                                                      "afoulKing 130", "sound off", "music off"}));
    EXPECT_EQ(settings->humans, Player::Hard);
    EXPECT_EQ(settings->afoul, Player::Medium);
    EXPECT_EQ(settings->gameMode, Mode::CaptureFlag);
    EXPECT_EQ(settings->humansKing, 101);
    EXPECT_EQ(settings->afoulKing, 130);
    EXPECT_FALSE(settings->soundOn);
    EXPECT_FALSE(settings->musicOn);
}

TEST_F(SettingsTest, ArmyOperations) {
    // Slot 1 is filled by hand to leave a gap before it: 100 goes into slot 0, the first free one,
    // and 101 has to step over 104 into slot 2.
    settings->humansBeings[1] = 104;
    EXPECT_TRUE(settings->AddHumansBeing(100));
    EXPECT_EQ(settings->humansBeings[0], 100);
    EXPECT_TRUE(settings->AddHumansBeing(101));
    EXPECT_EQ(settings->humansBeings[2], 101);
    EXPECT_TRUE(settings->ContainsHumansBeing(104));
    EXPECT_FALSE(settings->ContainsAfoulBeing(104));
    EXPECT_TRUE(settings->IsAlreadySelected(104));

    settings->SetHumansKing(101);
    EXPECT_TRUE(settings->RemoveHumansBeing(101));
    EXPECT_FALSE(settings->RemoveHumansBeing(101));
    // Removing the king's being empties its slot but leaves the king's id as it was, so humansKing
    // can name a being that is no longer in the army. ClearBeings below keeps it too.
    EXPECT_EQ(settings->humansKing, 101);
    EXPECT_FALSE(settings->IsAlreadySelected(101));

    // Seven adds fill the seven slots; the eighth is refused with false and overwrites none of
    // them.
    for (int id = 140; id < 147; ++id) EXPECT_TRUE(settings->AddAfoulBeing(id));
    EXPECT_FALSE(settings->AddAfoulBeing(147));
    EXPECT_EQ(Afoul(), (std::vector<int>{140, 141, 142, 143, 144, 145, 146}));

    // An army with any filled slot is left alone.
    settings->ValidateHumans();
    // Slot 2 is empty again since 101 was removed, and 104 is still in slot 1: validation neither
    // fills the gaps nor moves anyone.
    EXPECT_EQ(Humans(), (std::vector<int>{100, 104, -1, -1, -1, -1, -1}));

    settings->ClearBeings();
    EXPECT_EQ(Humans(), std::vector<int>(7, -1));
    EXPECT_EQ(Afoul(), std::vector<int>(7, -1));
    EXPECT_EQ(settings->humansKing, 101);
}

TEST_F(SettingsTest, ValidateFillsAnEmptyArmyWithDistinctBeingsOfItsSide) {
    // The humans have a being and the afoul have none, so ValidateAfouls has to judge its own side
    // alone and still fill it.
    settings->AddHumansBeing(100);
    auto rolls = haScopedRandom::Seed(7);
    settings->ValidateAfouls();
    std::set<int> seen;
    for (int id : settings->afoulBeings) {
        EXPECT_GE(id, 128);
        EXPECT_LE(id, 155);
        seen.insert(id);
    }
    // Seven different ids in seven slots mean no being was drawn twice; the range check above
    // already rules out a slot left at -1.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(SettingsTest, RandomBeingSkipsTakenOnesAndEndsEvenWhenTheRollsKeepHittingThem) {
    settings->humansBeings[0] = 100;
    {
        // 28 -> 100 is taken, the next roll 29 -> 101 is free.
        auto rolls = haScopedRandom::Ints({28, 29});
        // A roll is taken modulo the side's 28 beings, ids 100 to 127: 28 gives 0 and so 100, 29
        // gives 1 and so 101. The taken being costs one extra roll.
        EXPECT_EQ(settings->GetRandomBeing(haBeing::Side::Humans), 101);
        EXPECT_EQ(rolls.Used(), 2);
    }
    // The afoul slots get humans' ids on purpose: a being counts as taken in whichever army it
    // stands, so 100 to 113 are gone and 114 is the first one free.
    for (int i = 0; i < 7; ++i) {
        settings->humansBeings[i] = 100 + i;
        settings->afoulBeings[i] = 107 + i;
    }
    // A source stuck on 100 would never find a free being by rolling alone.
    auto stuck = haScopedRandom::Ints({0});
    EXPECT_EQ(settings->GetRandomBeing(haBeing::Side::Humans), 114);
    // After 28 rolls that each gave 100 the method stops rolling and takes the next free id
    // instead, which bounds the length of a draw.
    EXPECT_EQ(stuck.Used(), 28);
    // The same roll of 0 means 128 for the afoul, which neither army holds.
    EXPECT_EQ(settings->GetRandomBeing(haBeing::Side::Afoul), 128);
}

TEST_F(SettingsTest, RandomMapFollowsTheMode) {
    struct Case {
        Mode mode;
        int roll;
        int map;
    };
    // Flag maps are 509 plus the roll modulo 3, so 5 gives 511. The other modes use 500 plus the
    // roll modulo 9, so 8 gives 508, 9 wraps round to 500 and 32767 gives 507.
    const Case cases[] = {{Mode::CaptureFlag, 0, 509}, {Mode::CaptureFlag, 5, 511}, {Mode::KillAll, 8, 508},
                          {Mode::KillKing, 9, 500}, {Mode::KillAll, 32767, 500 + 32767 % 9}};
    for (const Case& c : cases) {
        settings->gameMode = c.mode;
        auto rolls = haScopedRandom::Ints({c.roll});
        EXPECT_EQ(settings->GetRandomMap(), c.map) << c.roll;
    }
}

TEST_F(SettingsTest, FastGameDrawsDistinctArmiesWithTheirKingsOverManySeeds) {
    Listen();
    settings->SetHumans(Player::Hard);
    settings->SetGameMode(Mode::CaptureFlag);
    // The two setters above are heard; the list is emptied so that the check after the loop speaks
    // of GenerateFastGame alone.
    events.heard.clear();
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        // Odd seeds draw for CaptureFlag, even ones for KillKing. The field is written directly,
        // since SetGameMode would add an event to the list.
        settings->gameMode = seed % 2 ? Mode::CaptureFlag : Mode::KillKing;
        auto rolls = haScopedRandom::Seed(seed);
        settings->GenerateFastGame();
        // The id ranges of the two sides do not overlap, so 14 different ids mean seven different
        // beings in each army.
        std::set<int> all;
        bool humansKingFound = false, afoulKingFound = false;
        for (int i = 0; i < 7; ++i) {
            EXPECT_GE(settings->humansBeings[i], 100);
            EXPECT_LE(settings->humansBeings[i], 127);
            EXPECT_GE(settings->afoulBeings[i], 128);
            EXPECT_LE(settings->afoulBeings[i], 155);
            all.insert(settings->humansBeings[i]);
            all.insert(settings->afoulBeings[i]);
            humansKingFound |= settings->humansBeings[i] == settings->humansKing;
            afoulKingFound |= settings->afoulBeings[i] == settings->afoulKing;
        }
        ASSERT_EQ(all.size(), 14u) << "seed " << seed;
        ASSERT_TRUE(humansKingFound && afoulKingFound) << "seed " << seed;
        if (settings->gameMode == Mode::CaptureFlag) {
            ASSERT_TRUE(settings->map >= 509 && settings->map <= 511) << settings->map;
        } else {
            ASSERT_TRUE(settings->map >= 500 && settings->map <= 508) << settings->map;
        }
    }
    // Armies, kings and map are replaced without a notification; whoever shows them has to read
    // the fields after the call.
    EXPECT_TRUE(events.heard.empty());
    EXPECT_EQ(settings->humans, Player::Hard);
}

TEST_F(SettingsTest, FastGameTakesKingsFromTheDrawnSlots) {
    // Humans draw 100..106, afoul 128..134 (rolls 0..6 each), then king slots 4 and 2, then map roll 3.
    std::vector<int> rolls;
    // No id repeats within a side, so each being costs one roll. A repeat would take another roll
    // and shift the king and map rolls behind it.
    for (int i = 0; i < 14; ++i) rolls.push_back(i % 7);
    rolls.insert(rolls.end(), {4, 2, 3});
    auto scripted = haScopedRandom::Ints(rolls);
    settings->gameMode = Mode::KillAll;
    settings->GenerateFastGame();
    EXPECT_EQ(Humans(), (std::vector<int>{100, 101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(Afoul(), (std::vector<int>{128, 129, 130, 131, 132, 133, 134}));
    // A king roll is a slot and not an id: slot 4 of the humans holds 104, slot 2 of the afoul
    // holds 130.
    EXPECT_EQ(settings->humansKing, 104);
    EXPECT_EQ(settings->afoulKing, 130);
    EXPECT_EQ(settings->map, 503);
}

}  // namespace

// Only a win of the person's side moves the campaign on: the mission is marked won and the next
// one opens (winning 8 opens the afoul chain, 16 has nothing after it); the last of a chain ends it.
TEST_F(SettingsTest, AWonMissionOpensTheNextAndTheLastOfItsChainEndsIt) {
    using Side = haBeing::Side;
    // The opened and won fields are the profile's complete progress after the result, starting
    // from mission 1 open and nothing won; a lost mission must leave both as they were.
    struct Case {
        int mission;
        Side winner;
        std::vector<int> opened;
        std::map<int, haPlayerProfile::CampaignLevel> won;
        bool chainEnded;
    };
    constexpr auto Normal = haPlayerProfile::CampaignLevel::Normal;
    // The person plays the humans in missions 1 and 8 and the afoul in 9, 12 and 16, so a humans'
    // win counts in 8 but not in 12 or 16. Mission 8 both ends its chain and opens 9. The numbers
    // -1, 0 and 17 record nothing.
    const Case cases[] = {
        {1, Side::Humans, {1, 2}, {{1, Normal}}, false},  {1, Side::Afoul, {1}, {}, false},
        {8, Side::Humans, {1, 9}, {{8, Normal}}, true},   {8, Side::Afoul, {1}, {}, false},
        {9, Side::Afoul, {1, 10}, {{9, Normal}}, false},  {12, Side::Humans, {1}, {}, false},
        {16, Side::Afoul, {1}, {{16, Normal}}, true},     {16, Side::Humans, {1}, {}, false},
        {-1, Side::Humans, {1}, {}, false},     {0, Side::Humans, {1}, {}, false},
        {17, Side::Afoul, {1}, {}, false},
    };
    haPlayerProfile* profile = haPlayerProfile::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << " won by " << static_cast<int>(c.winner));
        // Each case starts from the same progress; otherwise a mission opened by one row would
        // still be open in the next.
        profile->openedMissions = {1};
        profile->wonMissions = {};
        settings->SetMission(c.mission);
        settings->winner = c.winner;
        // Asked before the result is recorded, so the answer cannot depend on the recording.
        EXPECT_EQ(settings->IsChainEnded(), c.chainEnded);
        settings->RecordMissionResult();
        EXPECT_EQ(profile->openedMissions, c.opened);
        EXPECT_EQ(profile->wonMissions, c.won);
    }
    // The win is marked at the level the mission was played at.
    settings->SetMission(-1);
    // The level is changed before the mission is set up and is still in force when the win is
    // recorded, so WonLevel gives Heroic and not the Normal of the cases above.
    profile->campaignLevel = haPlayerProfile::CampaignLevel::Heroic;
    settings->SetMission(5);
    settings->winner = Side::Humans;
    settings->RecordMissionResult();
    EXPECT_EQ(profile->WonLevel(5), haPlayerProfile::CampaignLevel::Heroic);
    profile->campaignLevel = haPlayerProfile::CampaignLevel::Normal;
}

// A mission plays with its own controllers and mode; the player's quick game choice waits aside,
// is what the profile stores meanwhile, and comes back, heard by the quick game's screen, when
// the mission is left, however many missions were played in between.
TEST_F(SettingsTest, AMissionSetsTheQuickGameChoiceAsideAndLeavingItBringsItBack) {
    settings->SetHumans(Player::Person);
    settings->SetAfoul(Player::Hard);
    settings->SetGameMode(Mode::CaptureFlag);
    struct Step {
        int mission;
        Player humans, afoul;
        Mode mode;
    };
    // The missions follow one another without a return to -1, so the choice must be put aside on
    // the first entry only. Storing it again on entering 16 would keep mission 9's Easy against
    // Person instead of Person against Hard.
    const Step steps[] = {
        {9, Player::Easy, Player::Person, Mode::KillAll},
        {16, Player::Easy, Player::Person, Mode::KillKing},
        {2, Player::Person, Player::Easy, Mode::KillAll},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mission);
        settings->SetMission(step.mission);
        EXPECT_EQ(settings->humans, step.humans);
        EXPECT_EQ(settings->afoul, step.afoul);
        EXPECT_EQ(settings->gameMode, step.mode);
        // During a mission the public fields hold the mission's values, while QuickGame() still
        // gives the choice that was put aside.
        const haSettingsManager::QuickGameChoice kept = settings->QuickGame();
        EXPECT_EQ(kept.humans, Player::Person);
        EXPECT_EQ(kept.afoul, Player::Hard);
        EXPECT_EQ(kept.mode, Mode::CaptureFlag);
    }
    haPlayerProfile::Instance()->Save();
    const eng::KeyValueStore& store = eng::KeyValueStore::shared();
    // The fallback of -1 is neither a player nor a mode used here, so a value that was not saved
    // cannot pass by chance.
    EXPECT_EQ(store.getInt("humans_player", -1), static_cast<int>(Player::Person));
    EXPECT_EQ(store.getInt("afoul_player", -1), static_cast<int>(Player::Hard));
    EXPECT_EQ(store.getInt("game_mode", -1), static_cast<int>(Mode::CaptureFlag));

    // Connected this late so that the events of the three missions are not in the list.
    Listen();
    settings->SetMission(-1);
    // The humans' event is sent although mission 2 already had a person there: the return
    // announces all three parts whether or not they differ. No king is announced, since the kings
    // stay.
    EXPECT_EQ(events.heard, (std::vector<std::string>{"humans 0", "afoul 3", "mode 30"}));
    EXPECT_EQ(settings->afoul, Player::Hard);
    EXPECT_EQ(settings->gameMode, Mode::CaptureFlag);
    // Outside a mission, leaving none changes nothing.
    settings->SetAfoul(Player::Medium);
    // Drops the event of SetAfoul. The list then shows what a second SetMission(-1) sends, which
    // is nothing, and the new Medium is not overwritten by the Hard that was put aside earlier.
    events.heard.clear();
    settings->SetMission(-1);
    EXPECT_TRUE(events.heard.empty());
    EXPECT_EQ(settings->QuickGame().afoul, Player::Medium);
    // The profile would save these choices into the store the next tests read.
    settings->SetAfoul(Player::Person);
    settings->SetGameMode(Mode::KillAll);
}
