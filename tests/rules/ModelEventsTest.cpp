/*
 * Makes direct changes to a small battle and compares the text of the events they send, in order.
 * A recorder is attached once the battle stands; each call adds to its list, and Take hands the
 * list over and empties it, so a check sees what happened since the previous Take. Events prefixed
 * "History." went to the history listener, the others to the presentation. The second fixture
 * reuses the same battle to test how one being's five effect slots are filled, replaced and
 * emptied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haGameModel.h"
#include "haRecordingListener.h"
#include "haTestContent.h"

namespace {

using Type = haAbility::Type;
using Events = std::vector<std::string>;
using haTest::Effect;

// Humans 100 (walker), 101 (walker), 102 (flier), 103 (walker) on row 0 driven by a person;
// afoul 128, 129, 130 on row 8 driven by the computer. Every listener records.
class ModelEventsTest : public ::testing::Test {
protected:
    // The controllers are set before the battle starts because the selection events report whether
    // a computer drives the side. The recorder comes last, so building the battle leaves nothing
    // in its list.
    void SetUp() override {
        haTest::UseContent("model");
        haSettingsManager::Instance()->humans = haSettingsManager::Player::Person;
        haSettingsManager::Instance()->afoul = haSettingsManager::Player::Easy;
        model = haTest::StartBattle(500, {{100, 101, 102, 103}, -1}, {{128, 129, 130}, -1});
        recorder.Attach();
    }
    void TearDown() override { recorder.Detach(); }
    haPosition* At(int x, int y) { return model->map.GetPosition(x, y); }
    haBeing& Humans(int slot) { return model->humans.beings[slot]; }

    haGameModel* model = nullptr;
    haRecordingListener recorder;
};

TEST_F(ModelEventsTest, HealthChangesReportTheRequestedDeltaAndDeathsToTheHistory) {
    struct Case {
        float delta;
        int source;
        Events events;
    };
    // The cases run on one being, so each starts from the health the last one left: 30, 25, 30, 0,
    // 0, 10. The event carries the requested change, so +50 is reported as 50 although only 5 fit.
    // The third argument says whether the being is now dead; the history hears of it when a being
    // dies, is hit while dead, or revives.
    const Case cases[] = {
        {-5, 200, {"OnHealthChanged(1,-5,0,200)"}},
        {50, 201, {"OnHealthChanged(1,50,0,201)"}},
        {-29.5f, 200, {"OnHealthChanged(1,-29.5,1,200)", "History.OnDead(1,1)"}},
        {-3, 223, {"OnHealthChanged(1,-3,1,223)", "History.OnDead(1,1)"}},
        {10, 230, {"OnHealthChanged(1,10,0,230)", "History.OnDead(1,0)"}},
    };
    for (const Case& c : cases) {
        Humans(1).ChangeHealth(c.delta, c.source);
        EXPECT_EQ(recorder.Take(), c.events) << c.delta;
    }
}

TEST_F(ModelEventsTest, ValidityAndTrapsTellThePresentationBeforeTheHistory) {
    Humans(1).SetValid(false);
    EXPECT_EQ(recorder.Take(), (Events{"OnValid(1,1,0,0)", "History.OnValid(1,0)"}));
    EXPECT_FALSE(Humans(1).valid);

    // The ability is set before the trap is switched on because the event reads it from the cell.
    At(5, 5)->trapAbility = 221;
    At(5, 5)->SetTrapValid(true);
    EXPECT_EQ(recorder.Take(), (Events{"OnTrap(221,5,5,1)", "History.OnTrap(221,5,5,1)"}));
    EXPECT_TRUE(At(5, 5)->trapValid);
}

TEST_F(ModelEventsTest, PushReportsToTheHistoryAndACorpseMakingRoomIsInvalidatedFirst) {
    haTest::Place(*model, Humans(0), 4, 4);
    haTest::Place(*model, Humans(1), 4, 4);
    EXPECT_EQ(recorder.Take(), (Events{"History.OnPush(0)", "History.OnPush(1)"}));
    // Health is written directly, so this death sends no event. The cell already holds two beings,
    // and the corpse must be reported gone before the third being's push.
    Humans(0).health = 0;
    At(4, 4)->PushBeing(&Humans(3));
    EXPECT_EQ(recorder.Take(), (Events{"OnValid(0,4,4,0)", "History.OnValid(0,0)", "History.OnPush(3)"}));
}

TEST_F(ModelEventsTest, TargetOnAnEmptyPositionReportsNoBeingAndNoPower) {
    // With nobody on the cell the being's id is given as -1 and both figures before the ability id
    // as 0.
    At(4, 4)->SetTarget(true, &Humans(1).abilities[0]);
    EXPECT_EQ(recorder.Take(), (Events{"OnTarget(4,4,-1,1,0,0,200)"}));
    EXPECT_TRUE(At(4, 4)->target);

    // (0, 8) holds being 7. The figures in the middle are left open; only the being and flag at
    // the start and the ability id at the end are checked.
    At(0, 8)->SetTarget(false, &Humans(1).abilities[1]);
    Events events = recorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("OnTarget(0,8,7,0,", 0), 0u) << events[0];
    EXPECT_EQ(events[0].substr(events[0].size() - 5), ",201)") << events[0];
}

TEST_F(ModelEventsTest, SelectionAndShadowAreAnnounced) {
    haAbility& ability = Humans(1).abilities[0];
    // Without a listener the flag still changes, but nothing is announced.
    ability.listener = nullptr;
    ability.SetSelected(true);
    EXPECT_TRUE(ability.selected);
    EXPECT_TRUE(recorder.Take().empty());
    ability.listener = &recorder;
    ability.SetSelected(false);
    EXPECT_EQ(recorder.Take(), (Events{"OnAbilitySelected(200,0)"}));

    Humans(1).SetSelected(true);
    model->afoul.beings[0].SetSelected(true);
    // A humans being under Submission counts as the computer-driven afoul side.
    Humans(2).AddPostEffect(Effect(Type::Submission, 2, 0, 213));
    // Clears the two selections and the effect's own announcement, leaving only the events under
    // test.
    recorder.Take();
    Humans(2).SetSelected(true);
    Humans(3).SetShadow(true);
    EXPECT_EQ(recorder.Take(), (Events{"OnSelected(2,1,1)", "OnShadow(3,1)"}));
    EXPECT_TRUE(Humans(3).shadow);
}

TEST_F(ModelEventsTest, ComputerSideOfSelectionFollowsTheControllers) {
    Humans(1).SetSelected(true);
    model->afoul.beings[0].SetSelected(true);
    // The last argument is 1 for a side driven by the computer: 0 for the person's humans, 1 for
    // the afoul side at Easy.
    EXPECT_EQ(recorder.Take(), (Events{"OnSelected(1,1,0)", "OnSelected(7,1,1)"}));
}

TEST_F(ModelEventsTest, MovesAnnounceEveryStepBeforeTheBeingIsPlaced) {
    struct Case {
        int slot;
        int x, y;
        bool direct;
        Events events;
    };
    // The time is 0.1 per cell of distance. The flier crosses 5 cells in one event of 0.5, the
    // walker sends one event of 0.1 for each step, and a diagonal step takes 0.1 times the root of
    // 2, 0.141421. A direct move makes even a walker go in one event, 3 cells in 0.3.
    const Case cases[] = {
        {2, 2, 5, false, {"OnMove(2,5,2,0.5)", "History.OnPush(2)"}},
        {1, 1, 3, false, {"OnMove(1,1,1,0.1)", "OnMove(1,2,1,0.1)", "OnMove(1,3,1,0.1)", "History.OnPush(1)"}},
        {3, 4, 1, false, {"OnMove(4,1,3,0.141421)", "History.OnPush(3)"}},
        {0, 0, 3, true, {"OnMove(0,3,0,0.3)", "History.OnPush(0)"}},
    };
    for (const Case& c : cases) {
        Humans(c.slot).Move(At(c.x, c.y), c.direct);
        EXPECT_EQ(recorder.Take(), c.events) << "slot " << c.slot;
        EXPECT_EQ(Humans(c.slot).position, At(c.x, c.y));
    }
}

class LastingEffectsTest : public ModelEventsTest {
protected:
    haBeing& Target() { return Humans(1); }
    // Reads the used slots in order, so a comparison also shows which slot an effect landed in.
    std::vector<Type> Types() {
        std::vector<Type> types;
        for (int i = 0; i < Target().postEffectCount; ++i) types.push_back(Target().postEffects[i].type);
        return types;
    }
    // Drops the announcements of the preparation, so the next Take holds only what the test itself
    // causes.
    void Fill(std::initializer_list<haAbility::Info> effects) {
        for (const haAbility::Info& effect : effects) Target().AddPostEffect(effect);
        recorder.Take();
    }
};

TEST_F(LastingEffectsTest, MarkerIsAnnouncedButNotStored) {
    Target().AddPostEffect(Effect(Type::Effect, 0, 0, 220));
    EXPECT_EQ(Target().postEffectCount, 0);
    EXPECT_EQ(recorder.Take(), (Events{"OnPostEffect(1,0,220)"}));
}

TEST_F(LastingEffectsTest, EffectOfAPresentTypeReplacesIt) {
    Target().AddPostEffect(Effect(Type::Attack, 2, 3));
    Target().AddPostEffect(Effect(Type::Defense, 2, 1, 211));
    Target().AddPostEffect(Effect(Type::Attack, 4, 5));
    // Attack keeps slot 0 and takes over power 5 and duration 4, so the order of the slots does
    // not change.
    EXPECT_EQ(Types(), (std::vector<Type>{Type::Attack, Type::Defense}));
    EXPECT_FLOAT_EQ(Target().GetPostEff(Type::Attack)->power, 5.0f);
    EXPECT_EQ(Target().GetPostEff(Type::Attack)->duration, 4);
    EXPECT_EQ(recorder.Take(), (Events{"OnPostEffect(1,3,210)", "OnPostEffect(1,1,211)", "OnPostEffect(1,5,210)"}));
    EXPECT_FALSE(Target().IsPostEff(Type::Luck));
    EXPECT_EQ(Target().GetPostEff(Type::Luck), nullptr);
}

TEST_F(LastingEffectsTest, SixthEffectPushesOutTheShortestUnprotectedOne) {
    Fill({Effect(Type::Attack, 3), Effect(Type::Fate, 1), Effect(Type::Defense, 1), Effect(Type::Luck, 1),
          Effect(Type::Speed, 2)});
    // Fate has the shortest duration but is protected; Defense comes before Luck among the ties.
    EXPECT_EQ(Target().GetLatestEffect(), &Target().postEffects[2]);
    Target().AddPostEffect(Effect(Type::Health, 2, -4, 223));
    // Health takes over slot 2 where Defense was, and no event tells of the loss.
    EXPECT_EQ(Types(), (std::vector<Type>{Type::Attack, Type::Fate, Type::Health, Type::Luck, Type::Speed}));
    EXPECT_EQ(recorder.Take(), (Events{"OnPostEffect(1,-4,223)"}));

    // With five in use, a present type is still overwritten in place.
    Target().AddPostEffect(Effect(Type::Luck, 7, 2));
    EXPECT_EQ(Target().postEffects[3].duration, 7);
    EXPECT_EQ(Target().postEffectCount, 5);
}

TEST_F(LastingEffectsTest, NoRoomAmongProtectedOrLongEffectsStoresNothingButStillAnnounces) {
    Fill({Effect(Type::Fate, 2), Effect(Type::Submission, 2), Effect(Type::Pass, 2), Effect(Type::Madness, 2),
          Effect(Type::Call, 2)});
    Target().AddPostEffect(Effect(Type::Attack, 3, 2));
    EXPECT_FALSE(Target().IsPostEff(Type::Attack));
    EXPECT_EQ(recorder.Take(), (Events{"OnPostEffect(1,2,210)"}));

    // Slot 0 is deleted five times because the later effects move down into it.
    for (int i = 0; i < 5; ++i) Target().DelPostEffect(&Target().postEffects[0]);
    Fill({Effect(Type::Attack, 100), Effect(Type::Defense, 150), Effect(Type::Luck, 100), Effect(Type::Speed, 120),
          Effect(Type::Morale, 100)});
    // Durations of 100 and more are not candidates either, so there is no slot to give up and null
    // comes back.
    EXPECT_EQ(Target().GetLatestEffect(), nullptr);
    Target().AddPostEffect(Effect(Type::Health, 2));
    EXPECT_FALSE(Target().IsPostEff(Type::Health));
}

TEST_F(LastingEffectsTest, OtherProtectedTypesAreNeverPushedOut) {
    for (Type kept : {Type::Transform, Type::Clone, Type::Uncontrolled}) {
        // The count is read once at the start, since it shrinks with each deletion.
        for (int i = Target().postEffectCount; i > 0; --i) Target().DelPostEffect(&Target().postEffects[0]);
        // The kept type has by far the shortest duration, 1 against 9, so only its protection can
        // save it. Attack goes as the first of the equal ones.
        Fill({Effect(kept, 1), Effect(Type::Attack, 9), Effect(Type::Defense, 9), Effect(Type::Luck, 9),
              Effect(Type::Speed, 9)});
        Target().AddPostEffect(Effect(Type::Morale, 2));
        EXPECT_TRUE(Target().IsPostEff(kept)) << static_cast<int>(kept);
        EXPECT_TRUE(Target().IsPostEff(Type::Morale));
        EXPECT_FALSE(Target().IsPostEff(Type::Attack));
    }
}

TEST_F(LastingEffectsTest, DeletingASlotMovesTheLaterOnesDown) {
    Fill({Effect(Type::Attack, 3), Effect(Type::Defense, 2), Effect(Type::Luck, 1)});
    Target().DelPostEffect(&Target().postEffects[0]);
    EXPECT_EQ(Types(), (std::vector<Type>{Type::Defense, Type::Luck}));
    // Addresses outside the used slots change nothing.
    Target().DelPostEffect(&Target().postEffects[3]);
    Target().DelPostEffect(nullptr);
    Target().DelPostEffect(&Humans(2).postEffects[0]);
    EXPECT_EQ(Types(), (std::vector<Type>{Type::Defense, Type::Luck}));
    // Covers the deletion that worked as well: removing an effect is not announced.
    EXPECT_TRUE(recorder.Take().empty());
}

}  // namespace
