#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "haBattleSave.h"
#include "haAbilityController.h"
#include "haBoardTestBattle.h"
#include "haGameProcess.h"
#include "haGameScreen.h"
#include "haMainMenuScreen.h"
#include "haSoundManager.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"

namespace {

namespace fs = std::filesystem;
using Scenes = haScreenManager::Scenes;

class ResumeTest : public haBoardTestBattle {
protected:
    // Built from dataDir, which a forked child shares with its parent, so both name the same file.
    std::string SavePath() const { return dataDir + "/battle.sav"; }
    // Binary mode keeps the bytes as they are, because saves are compared for exact equality. A
    // file that cannot be opened reads as an empty string, so an empty result can also mean that
    // there is no save.
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary, so the text is flushed and the file closed when the statement
    // ends, before a following Launch looks for it. Earlier content is replaced.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // The "battle saved" lines logged so far, in order.
    std::vector<std::string> Saves(const std::vector<std::string>& lines) const {
        std::vector<std::string> saves;
        // rfind with position 0 can match only at the start of the line, so a line that merely
        // mentions the phrase further on is not counted.
        for (const std::string& line : lines)
            if (line.rfind("battle saved at turn ", 0) == 0) saves.push_back(line);
        return saves;
    }
    // "turn T, fingerprint F" of a save or resume line.
    static std::string TurnAndFingerprint(const std::string& line) { return line.substr(line.find("turn ")); }

    // Two small armies, the humans played by a person who passes every turn, so the
    // person's turns open take-back layers and the afoul's computer keeps the battle moving.
    void StartSmallBattle() {
        Launch();
        haSettingsManager* settings = haSettingsManager::Instance();
        settings->SetMission(-1);
        settings->ClearBeings();
        for (int id : {100, 103}) settings->AddHumansBeing(id);
        for (int id : {129, 133}) settings->AddAfoulBeing(id);
        settings->SetHumans(Person);
        settings->SetAfoul(Easy);
        settings->SetGameMode(Mode::KillAll);
        settings->map = 500;
        EnterGameScreen();
    }
    // The battle as the game enters it, on a board the game screen holds.
    void EnterGameScreen() {
        haScreenManager* screens = haScreenManager::Instance();
        screens->RenewScene(Scenes::GameScene);
        screens->SetScene(Scenes::GameScene);
        Settle();
        board = ScreenOf<haGameScreen>(Scenes::GameScene)->board;
    }
    // Steps until `saves` turns have been written; the person passes.
    void PlayUntilSaved(size_t saves) {
        for (int frame = 0; frame < 20000 && Saves(log.lines).size() < saves; ++frame) {
            haGameController& controller = Controller();
            if (haGameController::Exists() && !controller.IsInputBlocked() && Acting() &&
                Acting()->GetSide() == haBeing::Side::Humans)
                controller.SwitchMove();
            Step();
        }
    }
    haMainMenuScreen* Menu() { return ScreenOf<haMainMenuScreen>(Scenes::MainMenuScene); }
    bool ContinueShown() { return Menu()->continueButton->isVisible(); }
    void PressContinue() {
        TapButton(kContinueCaption);
        Settle();
        if (auto* screen = ScreenOf<haGameScreen>(Scenes::GameScene)) board = screen->board;
    }
    // Every being on the board stands in its cell; none off it has a picture.
    void ExpectPicturesWhereTheModelHasBeings() {
        for (int id = 0; id < haGameModel::kBeings; ++id) {
            const haBeing* being = Model().GetBeing(id);
            eng::Sprite* sprite = board->GetBeing(id);
            if (!being->valid || !being->position) {
                EXPECT_EQ(sprite, nullptr) << "being " << id;
                continue;
            }
            ASSERT_NE(sprite, nullptr) << "being " << id;
            int column = -1, row = -1;
            EXPECT_TRUE(haBoard::CellAt(sprite->getPosition() + At(0.5f, 0.5f), column, row));
            EXPECT_EQ(column, being->position->x) << "being " << id;
            EXPECT_EQ(row, being->position->y) << "being " << id;
        }
    }
};

class ResumedTurnTest : public ResumeTest {
protected:
    static bool IsPersonSide(haBeing::Side side) {
        const haSettingsManager& settings = *haSettingsManager::Instance();
        return (side == haBeing::Side::Humans ? settings.humans : settings.afoul) == Person;
    }
    static bool PersonTurnOpen() {
        return haGameController::Exists() && Acting() && IsPersonSide(Acting()->GetSide()) &&
               !Controller().IsInputBlocked();
    }
    // The turn has been handed to its being and, on a person's side, input is open.
    static bool TurnReady() {
        return haGameController::Exists() && Acting() && (!IsPersonSide(Acting()->GetSide()) || PersonTurnOpen());
    }
    static std::string Cells(haPosition* const* cells, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += " " + std::to_string(cells[i]->x) + "," + std::to_string(cells[i]->y);
        return text;
    }
    // The preview texts and marks on every being's picture while the slot's ability is armed.
    std::string Previews(int slot) {
        Controller().AbilityTouch(slot);
        std::string text;
        for (int id = 0; id < haGameModel::kBeings; ++id) {
            eng::Sprite* sprite = board->GetBeing(id);
            if (!sprite) continue;
            for (eng::Node* child : sprite->getChildren()) {
                if (child->getTag() == haBoard::kPurposeTag) text += " mark" + std::to_string(id);
                if (child->getTag() != haBoard::kPreviewNumberTag) continue;
                if (const auto* label = dynamic_cast<const eng::Label*>(child))
                    text += " " + std::to_string(id) + "=" + label->getString();
            }
        }
        Controller().AbilityTouch(slot);
        return text;
    }
    // Everything of the turn that a player can touch or the computer reads, as one text, so that
    // a difference names itself.
    std::string Capture() {
        EXPECT_TRUE(StepUntil(TurnReady, 5.0f)) << "no turn was handed over";
        haMap& map = Model().map;
        const haBeing* acting = Acting();
        std::ostringstream out;
        out << "acting " << (acting ? acting->runtimeId : -1) << " turn " << Model().turn << "\nreach"
            << Cells(map.moveablePositions, map.moveableCount) << "\nlit";
        for (int x = 0; x < haMap::kColumns; ++x)
            for (int y = 0; y < haMap::kRows; ++y)
                if (map.positions[x][y].moveable) out << " " << x << "," << y;
        for (int slot = 0; slot < 2; ++slot)
            out << "\ntargets " << slot << ":" << Cells(map.targetPositions[slot], map.targetCount[slot]);
        if (acting && IsPersonSide(acting->GetSide())) {
            out << "\nnext " << board->GetView().NextButton()->isEnabled() << " back "
                << board->GetView().BackButton()->isEnabled();
            for (int slot = 0; slot < 2; ++slot)
                if (acting->abilities[slot].info) out << "\npreviews " << slot << ":" << Previews(slot);
        }
        return out.str();
    }
    // Plays on until a turn start is written at which `wanted` holds; a person's being walks
    // towards the nearest enemy when it can, else passes.
    bool PlayUntilASaveWhere(const std::function<bool()>& wanted, size_t maxSaves = 80) {
        size_t seen = Saves(log.lines).size();
        for (int frame = 0; frame < 40000; ++frame) {
            const size_t now = Saves(log.lines).size();
            if (now != seen) {
                seen = now;
                if (wanted()) return true;
                if (now > maxSaves) return false;
            }
            if (haScreenManager::Instance()->current != Scenes::GameScene) return false;
            if (PersonTurnOpen()) {
                haBeing* actor = Acting();
                haBeing* enemy = Model().GetNearestEnemy(actor);
                haPosition* step = enemy ? MoveableNearest(enemy->position->x, enemy->position->y) : nullptr;
                if (step && step != actor->position.get()) {
                    Controller().PositionTouchBegin(step->x, step->y);
                    Controller().PositionTouchEnd(step->x, step->y);
                } else {
                    Controller().SwitchMove();
                }
            }
            Step();
        }
        return false;
    }
    void Configure(int mission, const std::vector<int>& humans, const std::vector<int>& afoul, Player humansPlayer,
                   Player afoulPlayer, Mode mode, int map) {
        Launch();
        haSettingsManager* settings = haSettingsManager::Instance();
        settings->SetMission(mission);
        if (mission < 0) {
            settings->ClearBeings();
            for (int id : humans) settings->AddHumansBeing(id);
            for (int id : afoul) settings->AddAfoulBeing(id);
            settings->SetHumans(humansPlayer);
            settings->SetAfoul(afoulPlayer);
            settings->SetGameMode(mode);
            settings->map = map;
            if (mode == Mode::KillKing) {
                settings->SetHumansKing(humans.front());
                settings->SetAfoulKing(afoul.front());
            }
        }
        EnterGameScreen();
    }
};

// Sergeant (near blows) and archer (arrows) against goblin and skeleton; the goblin acts first,
// then the archer, the sergeant and the skeleton.
const std::vector<int> kDuelHumans = {100, 101};
const std::vector<int> kDuelAfoul = {129, 130};

bool ActingHasTargetsOf(haAbility::Tactic tactic) {
    const haBeing* acting = haGameController::Instance()->GetSelectedBeing();
    if (!acting) return false;
    for (int slot = 0; slot < 2; ++slot)
        if (acting->abilities[slot].info && acting->abilities[slot].info->tactic == tactic &&
            haGameModel::Instance()->map.targetCount[slot] > 0)
            return true;
    return false;
}

bool PersonActingWithReach() {
    const haBeing* acting = haGameController::Instance()->GetSelectedBeing();
    return acting && haGameModel::Instance()->map.moveableCount > 1;
}

struct ResumedTurnCase {
    const char* name;
    int mission;
    haSettingsManager::Player humans;
    haSettingsManager::Player afoul;
    haSettingsManager::Mode mode;
    int map;
    // The turn start whose save is resumed.
    std::function<bool()> wanted;
    // The save resumed is the one a take-back writes at the next person's turn after it.
    bool takeBack;
};

TEST_F(ResumedTurnTest, AResumedTurnIsTheSavedTurnInEverythingAPlayerCanTouch) {
    using P = haSettingsManager::Player;
    using M = haSettingsManager::Mode;
    const auto atSave = [this](size_t n) { return [this, n] { return Saves(log.lines).size() >= n; }; };
    const ResumedTurnCase cases[] = {
        {"a person's first turn, with reach", -1, P::Person, P::Person, M::KillAll, 500, PersonActingWithReach, false},
        {"a ranged ability's targets", -1, P::Person, P::Person, M::KillAll, 500,
         [] { return ActingHasTargetsOf(haAbility::Tactic::Far); }, false},
        {"a near ability's targets", -1, P::Person, P::Person, M::KillAll, 500,
         [] { return ActingHasTargetsOf(haAbility::Tactic::Near); }, false},
        {"kill the king, the computer's turn", -1, P::Easy, P::Easy, M::KillKing, 500, atSave(5), false},
        {"capture the flag, the computer's turn", -1, P::Easy, P::Easy, M::CaptureFlag, 509, atSave(5), false},
        {"a mission", 1, P::Person, P::Person, M::KillAll, 500, atSave(4), false},
        {"after a take-back", -1, P::Person, P::Easy, M::KillAll, 500,
         [] { return haHistoryManager::Instance()->GetLayerCount() == 2 && PersonActingWithReach(); }, true},
    };
    for (const ResumedTurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        Configure(c.mission, kDuelHumans, kDuelAfoul, c.humans, c.afoul, c.mode, c.map);
        ASSERT_TRUE(PlayUntilASaveWhere(c.wanted));
        if (c.takeBack) {
            ASSERT_TRUE(StepUntil(PersonTurnOpen, 5.0f));
            Tap(BackPoint());
            ASSERT_EQ(haHistoryManager::Instance()->GetLayerCount(), 1);
        }
        const std::string saved = Capture();
        const std::string file = Read(SavePath());

        ShutDown();
        Launch();
        ASSERT_TRUE(ContinueShown());
        PressContinue();
        EXPECT_EQ(Capture(), saved);
        EXPECT_EQ(Read(SavePath()), file) << "the resumed turn writes what it read";
        ShutDown();
    }
}

// The first saves had no seed, one turn count and no reach: still resumed, with the reach found
// again and a seed taken from the file, so the same file resumes as the same battle.
TEST_F(ResumedTurnTest, ASaveOfTheFirstVersionResumesWithASeedOfItsOwn) {
    Configure(-1, kDuelHumans, kDuelAfoul, Person, Easy, Mode::KillAll, 500);
    ASSERT_TRUE(PlayUntilASaveWhere([] { return ActingHasTargetsOf(haAbility::Tactic::Far); }));
    const std::string saved = Capture();
    const int turn = Model().turn;
    std::istringstream lines(Read(SavePath()));
    std::string older;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("checksum ", 0) == 0 || line.rfind("reach ", 0) == 0 || line.rfind("targets ", 0) == 0) continue;
        if (line == "ha-battle-save 2") line = "ha-battle-save 1";
        if (line.rfind("seed ", 0) == 0) line = "turn " + std::to_string(turn);
        if (line.rfind("model ", 0) == 0) line = "model";
        older += line + "\n";
    }
    older = haBattleSave::Sealed(older);
    std::string rewritten[2];
    for (std::string& written : rewritten) {
        ShutDown();
        Write(SavePath(), older);
        log.lines.clear();
        Launch();
        ASSERT_TRUE(ContinueShown());
        PressContinue();
        EXPECT_EQ(log.CountContaining("battle resumed at turn " + std::to_string(turn) + ","), 1);
        EXPECT_EQ(Capture(), saved);
        written = Read(SavePath());
    }
    EXPECT_NE(rewritten[0].find("ha-battle-save 2\n"), std::string::npos) << "written again as a save of today";
    EXPECT_EQ(rewritten[1], rewritten[0]);
}

struct ReplayCase {
    const char* name;
    uint64_t seed;
    haSettingsManager::Mode mode;
    int map;
    // Turn starts written before the kill.
    size_t killedAfter;
    bool soundBefore;
    bool soundAfter;
};

class BattleReplayTest : public ResumedTurnTest {
protected:
    // The "battle ended" line of the case's battle between two computers, killed after
    // `killedAfter` turn starts (none: played through) and continued with the other sound setting.
    std::string PlayToTheEnd(const ReplayCase& c, size_t killedAfter) {
        log.lines.clear();
        Launch();
        haSettingsManager::Instance()->SetSoundOn(c.soundBefore);
        haPlayerProfile::Instance()->animationSpeed = haPlayerProfile::AnimationSpeed::Instant;
        {
            // The battle's seed is drawn from this while the board is built.
            haScopedRandom seeded = haScopedRandom::Seed(c.seed);
            Configure(-1, kDuelHumans, {kDuelAfoul.front()}, Easy, Easy, c.mode, c.map);
        }
        if (killedAfter > 0) {
            PlayUntilSaved(killedAfter);
            EXPECT_EQ(Saves(log.lines).size(), killedAfter);
            ShutDown();
            Launch();
            haSettingsManager::Instance()->SetSoundOn(c.soundAfter);
            PressContinue();
            EXPECT_EQ(log.CountContaining("battle resumed at turn"), 1);
        }
        EXPECT_TRUE(StepUntil([] {
            const Scenes current = haScreenManager::Instance()->current;
            return current == Scenes::ResultsScene || current == Scenes::EndScene;
        }, 900)) << "the battle did not end";
        const auto ended = std::find_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.rfind("battle ended at turn ", 0) == 0;
        });
        const std::string line = ended == log.lines.end() ? "no end" : *ended;
        ShutDown();
        return line;
    }
};

TEST_F(BattleReplayTest, ABattleKilledAndResumedEndsAsTheUninterruptedOne) {
    using M = haSettingsManager::Mode;
    const ReplayCase cases[] = {
        {"kill all, sound on then off", 11, M::KillAll, 500, 6, true, false},
        {"kill the king, sound off then on", 12, M::KillKing, 500, 9, false, true},
        {"capture the flag, sound on", 13, M::CaptureFlag, 509, 4, true, true},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string uninterrupted = PlayToTheEnd(c, 0);
        ASSERT_NE(uninterrupted, "no end");
        EXPECT_EQ(PlayToTheEnd(c, c.killedAfter), uninterrupted);
    }
}

// A take-back cannot buy a better roll: the turn played again the same way draws the same.
TEST_F(BattleReplayTest, ATurnTakenBackAndPlayedTheSameWayComesOutTheSame) {
    Configure(-1, kDuelHumans, kDuelAfoul, Person, Person, Mode::KillAll, 500);
    constexpr int kArcher = 1;
    constexpr int kGoblin = 7;
    constexpr int kAimedShot = 1;
    const auto shootTheGoblin = [&] {
        EXPECT_TRUE(StepUntil(PersonTurnOpen, 5.0f));
        EXPECT_EQ(Acting()->runtimeId, kArcher);
        Controller().AbilityTouch(kAimedShot);
        const haPosition* goblin = Model().GetBeing(kGoblin)->position;
        Controller().PositionTouchBegin(goblin->x, goblin->y);
        Controller().PositionTouchEnd(goblin->x, goblin->y);
        // The sergeant's turn: what the shot did and what that turn's start drew.
        EXPECT_TRUE(StepUntil(PersonTurnOpen, 10.0f));
        return std::to_string(Model().GetBeing(kGoblin)->health) + " " +
               std::to_string(haBattleSave::Fingerprint(Model()));
    };
    ASSERT_TRUE(StepUntil(PersonTurnOpen, 5.0f));
    Controller().SwitchMove();  // the goblin waits
    const std::string first = shootTheGoblin();
    ASSERT_LT(Model().GetBeing(kGoblin)->health, Model().GetBeing(kGoblin)->info->health) << "the shot missed";
    Tap(BackPoint());
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    EXPECT_EQ(shootTheGoblin(), first);
}

TEST_F(ResumeTest, ABattleQuitFromThePauseScreenContinuesExactlyWhereItsTurnBegan) {
    StartSmallBattle();
    PlayUntilSaved(5);
    const std::string saved = Read(SavePath());
    ASSERT_FALSE(saved.empty());
    const std::string lastSave = Saves(log.lines).back();

    Back();  // the pause screen
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::PauseScene);
    TapButton(kQuitCaption);
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::MainMenuScene);
    EXPECT_EQ(Read(SavePath()), saved) << "quitting keeps the battle";
    ASSERT_TRUE(ContinueShown());

    log.lines.clear();
    PressContinue();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    ASSERT_EQ(log.CountContaining("battle resumed at turn"), 1);
    const std::string resumed = *std::find_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.rfind("battle resumed", 0) == 0;
    });
    EXPECT_EQ(TurnAndFingerprint(resumed), TurnAndFingerprint(lastSave));
    ExpectPicturesWhereTheModelHasBeings();

    // The resumed turn's start is written again, and it is the very file it was read from.
    PlayUntilSaved(1);
    EXPECT_EQ(Read(SavePath()), saved);
}

// Everything a battle carries beyond its start: a summoned being, a dead one, a transformed
// one, lasting effects, a trap, a held flag, a queue whose cursor entry has gone.
TEST_F(ResumeTest, EveryPartOfABattleComesBackAsItWasSaved) {
    StartSmallBattle();
    PlayUntilSaved(2);
    haGameModel& model = Model();
    const haResourceManager& content = *haResourceManager::Instance();
    haBeing& summoned = model.summoned.beings[0];
    haPosition* summonedAt = model.map.GetPosition(3, 4);
    summoned.Init(&model.summoned, summonedAt, content.GetBeingInfo(haAbilityController::kCalledKindId), 20);
    summonedAt->PushBeing(&summoned);
    model.queue.AddToQueue(&summoned);
    model.humans.beings[1].health = 0;
    haBeing& changed = model.afoul.beings[1];
    changed.AddPostEffect(*content.GetAbilityInfo(201));
    const int originalKind = changed.info->id;
    changed.postEffects[0].linkedId = originalKind;
    changed.info = content.GetBeingInfo(140);
    haPosition* trapped = model.map.GetPosition(5, 5);
    trapped->trapAbility = 222;
    trapped->trapLifetime = 3;
    trapped->trapPower = -12.5f;
    trapped->trapValid = true;
    model.map.captureCounter = 4;
    model.map.flagHolder = summoned.runtimeId;
    const int summonedId = summoned.runtimeId;
    haBattleSave::Instance()->SaveTurnStart();
    const std::string saved = Read(SavePath());

    ShutDown();
    Launch();
    ASSERT_TRUE(ContinueShown());
    PressContinue();
    haBattleSave::Instance()->SaveTurnStart();
    EXPECT_EQ(Read(SavePath()), saved) << "what was read is what is written again";
    const haBeing* back = Model().GetBeing(summonedId);
    ASSERT_TRUE(back->valid);
    EXPECT_EQ(back->position, Model().map.GetPosition(3, 4));
    EXPECT_EQ(Model().map.GetPosition(3, 4)->GetBeing(), back);
    EXPECT_EQ(Model().afoul.beings[1].info->id, 140);
    EXPECT_EQ(Model().afoul.beings[1].postEffectCount, 1);
    EXPECT_EQ(Model().afoul.beings[1].postEffects[0].linkedId, originalKind);
    EXPECT_EQ(Model().humans.beings[1].health, 0);
    EXPECT_EQ(Model().map.captureCounter, 4);
    EXPECT_EQ(Model().map.flagHolder, summonedId);
    EXPECT_TRUE(Model().map.GetPosition(5, 5)->trapValid);
    EXPECT_EQ(Model().map.GetPosition(5, 5)->trapPower, -12.5f);
    EXPECT_NE(board->GetView().TrapSprites()[5 * haMap::kRows + 5], nullptr) << "the trap is drawn";
    EXPECT_NE(board->GetBeing(summonedId), nullptr) << "the summoned being is drawn";
    ExpectPicturesWhereTheModelHasBeings();
}

// The game killed outright (a phone's system ending it, a crash) after some turns: Continue
// brings back that turn, one turn can still be taken back, and the battle plays to its end.
TEST_F(ResumeTest, AKilledGameResumesItsTurnTakesOneBackAndPlaysToTheEnd) {
    // The child's memory is out of the parent's reach, so its log lines travel through this file.
    const std::string childLog = dataDir + "/child.log";
    // Forked before any Launch in this test, so the child starts its own game and the parent
    // starts one only after the child is dead.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::FILE* out = std::fopen(childLog.c_str(), "w");
        eng::Log::setSink([out](eng::LogPriority, const std::string& line) {
            std::fprintf(out, "%s\n", line.c_str());
            // SIGKILL runs no cleanup, so a line still in the stdio buffer would be lost; flushing
            // after each line leaves it in the file.
            std::fflush(out);
        });
        StartSmallBattle();
        // The count is far beyond what the loop's 20000 frames yield, so the child plays until it
        // is killed or the frames run out. The _exit after it keeps the child from running on into
        // the parent's half of the test.
        PlayUntilSaved(1000000);
        ::_exit(0);
    }
    std::vector<std::string> childSaves;
    // Polls up to 600 times, 50 ms apart, so for about 30 seconds, and reads the whole log anew
    // each time. Waiting for six saves makes sure there are earlier turns to take back to.
    for (int wait = 0; wait < 600 && childSaves.size() < 6; ++wait) {
        ::usleep(50000);
        std::vector<std::string> lines;
        std::ifstream file(childLog);
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        childSaves = Saves(lines);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_GE(childSaves.size(), 6u);
    // What the file holds is the last turn the child wrote whole.
    {
        // Read once more now that the child is gone: it may have saved further turns between the
        // last poll and the kill, and the comparison below needs the very last one.
        std::vector<std::string> lines;
        std::ifstream file(childLog);
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        childSaves = Saves(lines);
    }

    Launch();
    ASSERT_TRUE(ContinueShown());
    PressContinue();
    ASSERT_EQ(log.CountContaining("battle resumed at turn"), 1);
    const std::string resumed = *std::find_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.rfind("battle resumed", 0) == 0;
    });
    EXPECT_TRUE(haGameProcess::ResumesLastSave(resumed, childSaves.back())) << resumed << " / " << childSaves.back();
    ExpectPicturesWhereTheModelHasBeings();

    haHistoryManager& history = *haHistoryManager::Instance();
    ASSERT_TRUE(WaitForPersonTurn(30));
    // A resumed battle starts with two layers, enough for one step back: the tap takes the count
    // from 2 to 1.
    ASSERT_EQ(history.GetLayerCount(), 2);
    Tap(BackPoint());
    EXPECT_EQ(history.GetLayerCount(), 1);
    // Taken back to the start of an earlier person's turn, which the child had written.
    const std::string takenBack = "fingerprint " + [] {
        char text[24];
        // Padded with zeros to 16 digits so that the text can be found in the log lines. With the
        // terminator it needs 17 of the 24 characters.
        std::snprintf(text, sizeof text, "%016llx",
                      static_cast<unsigned long long>(haBattleSave::Fingerprint(*haGameModel::Instance())));
        return std::string(text);
    }();
    EXPECT_TRUE(std::any_of(childSaves.begin(), childSaves.end(), [&](const std::string& line) {
        return line.find(takenBack) != std::string::npos;
    })) << takenBack;

    // With the person replaced by a computer, both sides play by themselves and the battle can
    // reach its end without taps.
    haSettingsManager::Instance()->humans = Easy;
    ASSERT_TRUE(StepUntil([] {
        const Scenes current = haScreenManager::Instance()->current;
        return current == Scenes::ResultsScene || current == Scenes::EndScene;
    }, 900)) << "the battle did not end";
    EXPECT_FALSE(fs::exists(SavePath())) << "a finished battle leaves nothing to continue";
}

// Each case starts the game on one damaged save. Sealed puts a matching checksum on a changed
// text, so the version and content cases get past the checksum and meet the later checks, while
// the other three fail on the checksum itself.
TEST_F(ResumeTest, AnUnusableSaveIsKeptAsideWithOneLineAndGivesNoContinue) {
    StartSmallBattle();
    PlayUntilSaved(2);
    const std::string good = Read(SavePath());
    ShutDown();
    // Everything before the last "checksum ", the part that Sealed can close again.
    const std::string body = good.substr(0, good.rfind("checksum "));
    std::string otherContent = body;
    // Being 100 is one of the humans StartSmallBattle adds, so the text is there to find. Old and
    // new text are both 10 characters long, so nothing else shifts.
    otherContent.replace(otherContent.find("being 100 "), 10, "being 199 ");
    std::string flipped = good;
    // Five characters past the start of "turn " is the number's first digit. Flipping its lowest
    // bit gives another digit, such as 2 to 3, so the file still looks well formed and only the
    // checksum tells.
    flipped[good.find("turn ") + 5] ^= 1;
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "it has no checksum"},
        {"corrupt", flipped, "its checksum does not match"},
        {"other version", haBattleSave::Sealed("ha-battle-save 99" + body.substr(body.find('\n'))),
         "written by another version (99)"},
        {"content that no longer exists", haBattleSave::Sealed(otherContent), "unreadable being kind"},
        {"empty", "", "it has no checksum"},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        // Removes the save and the copy set aside by the case before; otherwise the count of kept
        // files would grow from case to case.
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().rfind("battle.sav", 0) == 0) fs::remove(entry.path());
        Write(SavePath(), damaged.text);
        // Cleared before Launch, because the complaint about the save is logged while the game
        // starts.
        log.lines.clear();
        Launch();
        EXPECT_FALSE(ContinueShown());
        EXPECT_EQ(log.CountContaining("cannot be resumed"), 1);
        EXPECT_EQ(log.CountContaining(damaged.reason), 1);
        EXPECT_FALSE(fs::exists(SavePath()));
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().rfind("battle.sav.corrupt-", 0) == 0) ++kept;
        EXPECT_EQ(kept, 1);
        // Shown again later, the menu has nothing new to say.
        haScreenManager::Instance()->SetScene(Scenes::SettingsScene);
        Settle();
        haScreenManager::Instance()->SetScene(Scenes::MainMenuScene);
        Settle();
        EXPECT_EQ(log.CountContaining("cannot be resumed"), 1);
        ShutDown();
    }
}

// A save is words on lines: "being ..." and "cell ..." lines of the battle and then of the two
// take-back snapshots, each followed by its "queue ..." line. Edits a value of one such line.
class SavedLines {
public:
    explicit SavedLines(const std::string& sealed) {
        std::istringstream text(sealed.substr(0, sealed.rfind("checksum ")));
        for (std::string line; std::getline(text, line);) lines.push_back(Split(line));
    }
    // Field `field` (0 is the line's word) of the `index`th line that starts with `word` in model
    // `model` (0 the battle, 1 and 2 the snapshots).
    std::string& At(int model, const char* word, int index, size_t field) {
        std::vector<std::string>& line = Line(model, word, index);
        if (field >= line.size()) line.resize(field + 1);
        return line[field];
    }
    std::vector<std::string>& Line(int model, const char* word, int index) {
        int models = -1;
        int seen = 0;
        for (std::vector<std::string>& line : lines) {
            if (line[0] == "model") ++models;
            if (models == model && line[0] == word && seen++ == index) return line;
        }
        ADD_FAILURE() << "no " << word << " line " << index << " in model " << model;
        return lines.front();
    }
    // The first being line of the battle whose kind and presence match.
    int FindBeing(bool withKind, bool present) {
        for (int id = 0; id < haGameModel::kBeings; ++id)
            if ((At(0, "being", id, 1) != "-1") == withKind && At(0, "being", id, 3) == (present ? "1" : "0"))
                return id;
        ADD_FAILURE() << "no such being";
        return 0;
    }
    // A battle cell with nothing on it.
    int FindEmptyCell() {
        for (int cell = 0; cell < haMap::kCells; ++cell)
            if (At(0, "cell", cell, 7) == "0") return cell;
        return 0;
    }
    std::string Sealed() const {
        std::string body;
        for (const std::vector<std::string>& line : lines) {
            for (size_t i = 0; i < line.size(); ++i) body += (i ? " " : "") + line[i];
            body += '\n';
        }
        return haBattleSave::Sealed(body);
    }

private:
    static std::vector<std::string> Split(const std::string& line) {
        std::istringstream words(line);
        std::vector<std::string> split;
        for (std::string word; words >> word;) split.push_back(word);
        if (split.empty()) split.emplace_back();
        return split;
    }
    std::vector<std::vector<std::string>> lines;
};

// Saves whose checksum is right but whose battle is not: each is refused with its reason, kept
// aside, and never reaches the board.
TEST_F(ResumeTest, ASealedSaveWhoseBattleDoesNotHoldTogetherIsRefused) {
    StartSmallBattle();
    PlayUntilSaved(4);
    const std::string good = Read(SavePath());
    ShutDown();
    ASSERT_FALSE(good.empty());

    using Edit = std::function<void(SavedLines&)>;
    // A being on the board moved into another stack as well.
    const auto onTwoCells = [](int model) {
        return [model](SavedLines& save) {
            std::vector<std::string>& cell = save.Line(model, "cell", save.FindEmptyCell());
            cell[7] = "1";
            cell.resize(8);
            cell.push_back("0");
        };
    };
    const struct {
        const char* name;
        Edit edit;
        const char* reason;
    } cases[] = {
        {"an empty slot marked present",
         [](SavedLines& save) { save.At(0, "being", save.FindBeing(false, false), 3) = "1"; }, "has no kind"},
        {"a being on two cells", onTwoCells(0), "present being 0 stands on 2 stacks"},
        {"a being pointing at a cell that does not hold it",
         [](SavedLines& save) {
             const int cell = save.FindEmptyCell();
             save.At(0, "being", 0, 10) = std::to_string(cell / haMap::kRows);
             save.At(0, "being", 0, 11) = std::to_string(cell % haMap::kRows);
         },
         "present being 0 does not point at its stack"},
        {"a removed being still on its cell", [](SavedLines& save) { save.At(0, "being", 0, 3) = "0"; },
         "removed being 0 is still on 1 stacks"},
        {"a being twice in the queue",
         [](SavedLines& save) { save.At(0, "queue", 0, 5) = save.At(0, "queue", 0, 4); },
         "has a queue that does not fit its beings"},
        {"health of 1e20", [](SavedLines& save) { save.At(0, "being", 0, 5) = "0x1.5af1d78b58c4p+66"; },
         "being 0 has health 1e+20, beyond the content's bounds"},
        {"the queue's cursor on a dead being",
         [](SavedLines& save) {
             const std::vector<std::string>& queue = save.Line(0, "queue", 0);
             const int cursor = std::stoi(queue[2]);
             save.At(0, "being", std::stoi(queue[4 + cursor]), 5) = "0x0p+0";
         },
         "the queue's cursor is on being"},
        {"an effect of an ability the content lacks",
         [](SavedLines& save) {
             std::vector<std::string>& being = save.Line(0, "being", 0);
             being.resize(13);
             being[12] = "1";
             for (const char* value : {"0", "999", "1", "0", "0", "0x0p+0", "0x0p+0", "0", "2", "0x0p+0", "0", "-1", "0"})
                 being.emplace_back(value);
         },
         "an effect of ability 999, which the content lacks"},
        {"a trap of an ability the content lacks",
         [](SavedLines& save) {
             save.At(0, "cell", 30, 4) = "999";
             save.At(0, "cell", 30, 6) = "1";
         },
         "a trap of ability 999, which the content lacks"},
        {"an event of a being that does not exist",
         [](SavedLines& save) {
             std::vector<std::string>& events = save.Line(2, "events", 0);
             events = {"events", "1", "0", "99", "-1", "-1", "0"};
         },
         "unreadable event being"},
        {"a being on two cells of the older snapshot", onTwoCells(1),
         "the older take-back snapshot does not hold together: present being 0 stands on 2 stacks"},
        {"an empty slot marked present in the newer snapshot",
         [](SavedLines& save) { save.At(2, "being", save.FindBeing(false, false), 3) = "1"; },
         "the newer take-back snapshot does not hold together"},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.name);
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().rfind("battle.sav", 0) == 0) fs::remove(entry.path());
        SavedLines save(good);
        broken.edit(save);
        Write(SavePath(), save.Sealed());
        log.lines.clear();
        Launch();
        EXPECT_FALSE(ContinueShown());
        EXPECT_EQ(log.CountContaining("cannot be resumed"), 1);
        EXPECT_EQ(log.CountContaining(broken.reason), 1) << (log.lines.empty() ? "" : log.lines.back());
        EXPECT_FALSE(fs::exists(SavePath()));
        ShutDown();
    }
    // The same edits undone: the untouched lines read back as the good save, so each refusal above
    // is its own edit's.
    EXPECT_EQ(SavedLines(good).Sealed(), good);
}

// The program dying after Continue, before the resumed turn was live, leaves the save aside at the
// next start; a resume that reached its turn leaves it to be continued again.
TEST_F(ResumeTest, ASaveBeingResumedWhenTheProgramStoppedIsSetAsideAtTheNextStart) {
    StartSmallBattle();
    PlayUntilSaved(2);
    ShutDown();

    log.lines.clear();
    Launch();
    PressContinue();
    PlayUntilSaved(1);
    ShutDown();
    log.lines.clear();
    Launch();
    EXPECT_TRUE(ContinueShown()) << "the resumed turn was live";
    EXPECT_EQ(log.CountContaining("cannot be resumed"), 0);

    ASSERT_TRUE(haBattleSave::Instance()->Resume());
    ShutDown();  // as if the board had stopped the program while it was built
    log.lines.clear();
    Launch();
    EXPECT_FALSE(ContinueShown());
    EXPECT_EQ(log.CountContaining("the game stopped while it was being resumed"), 1);
    EXPECT_FALSE(fs::exists(SavePath()));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename().string().rfind("battle.sav.corrupt-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
}

// A device too full to take the battle's file: the player hears of it once, the battle plays on,
// and the file keeps the last turn written whole.
TEST_F(ResumeTest, ABattleThatCannotBeSavedIsToldOnceAndPlaysOnOverTheOlderSave) {
    StartSmallBattle();
    PlayUntilSaved(2);
    const std::string older = Read(SavePath());
    ASSERT_FALSE(older.empty());
    eng::AudioEngine::shared().clearRecord();
    log.lines.clear();
    // Writes beyond a few bytes fail as on a full device (the store's file is smaller than this).
    struct SmallFiles {
        SmallFiles() {
            ::getrlimit(RLIMIT_FSIZE, &before);
            handler = ::signal(SIGXFSZ, SIG_IGN);
            rlimit small = before;
            small.rlim_cur = 2048;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        ~SmallFiles() {
            ::setrlimit(RLIMIT_FSIZE, &before);
            ::signal(SIGXFSZ, handler);
        }
        rlimit before{};
        sighandler_t handler = SIG_DFL;
    };
    const auto failedWrites = [this] { return log.CountContaining("cannot write battle save"); };
    // Steps, the person passing, until `writes` turn starts have failed to be written.
    const auto playUntilFailed = [&](int writes) {
        for (int frame = 0; frame < 20000 && failedWrites() < writes; ++frame) {
            if (!Controller().IsInputBlocked() && Acting() && Acting()->GetSide() == haBeing::Side::Humans)
                Controller().SwitchMove();
            Step();
        }
    };
    {
        const SmallFiles full;
        playUntilFailed(1);
        ASSERT_EQ(failedWrites(), 1);
        ASSERT_NE(board->GetView().RefusalNotice(), nullptr);
        EXPECT_EQ(board->GetView().RefusalNotice()->getString(), "This battle cannot be saved: the device is full");
        playUntilFailed(4);
    }
    EXPECT_EQ(failedWrites(), 4) << "the battle plays on";
    EXPECT_EQ(TimesPlayed(haSoundManager::kRefusalSound), 1) << "told once, not at every turn";
    EXPECT_EQ(Read(SavePath()), older);
    PlayUntilSaved(1);
    EXPECT_NE(Read(SavePath()), older) << "with room again, the turns are written again";
}

// The system may end a game in the background at any moment; going there writes the turn's
// start again, whatever the person has armed since.
TEST_F(ResumeTest, GoingToTheBackgroundWritesTheTurnStartAgain) {
    StartSmallBattle();
    ASSERT_TRUE(WaitForPersonTurn());
    const std::string saved = Read(SavePath());
    ASSERT_FALSE(saved.empty());
    // With the file gone, its return can only come from going to the background.
    fs::remove(SavePath());
    // Arms an ability so that the battle is no longer just as the turn began; the file must still
    // show the beginning.
    Controller().AbilityTouch(0);
    application->applicationDidEnterBackground();
    EXPECT_EQ(Read(SavePath()), saved);
    application->applicationWillEnterForeground();
}

// The quick game's own controllers come back on quitting and wait aside again while the
// continued mission plays with its own.
TEST_F(ResumeTest, AMissionQuitFromThePauseScreenContinuesAsThatMission) {
    Launch();
    haSettingsManager* settings = haSettingsManager::Instance();
    settings->SetHumans(Player::Medium);
    settings->SetAfoul(Player::Hard);
    settings->SetMission(1);
    EnterGameScreen();
    PlayUntilSaved(2);
    ASSERT_TRUE(fs::exists(SavePath()));
    Back();
    Settle();
    TapButton(kQuitCaption);
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::MainMenuScene);
    EXPECT_EQ(settings->mission, -1) << "the next quick game is no mission";
    EXPECT_EQ(settings->humans, Player::Medium);
    EXPECT_EQ(settings->afoul, Player::Hard);
    // A new choice for the quick game before the mission is continued.
    settings->SetAfoul(Player::Medium);
    ASSERT_TRUE(ContinueShown());
    PressContinue();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    EXPECT_EQ(settings->mission, 1);
    EXPECT_EQ(settings->humans, Person);
    EXPECT_EQ(settings->afoul, Easy);
    EXPECT_EQ(settings->QuickGame().afoul, Player::Medium);
    settings->SetMission(-1);
    EXPECT_EQ(settings->humans, Player::Medium);
    EXPECT_EQ(settings->afoul, Player::Medium);
}

TEST_F(ResumeTest, ANewBattleReplacesTheSave) {
    StartSmallBattle();
    PlayUntilSaved(3);
    ASSERT_TRUE(fs::exists(SavePath()));
    // Drops the first battle's save lines, so the front line read below is the new battle's first
    // save.
    log.lines.clear();
    EnterGameScreen();
    EXPECT_FALSE(fs::exists(SavePath())) << "a new battle begins without the old one's save";
    PlayUntilSaved(1);
    // The comma belongs to the match: without it turn 10 or 12 would pass for turn 1.
    EXPECT_EQ(TurnAndFingerprint(Saves(log.lines).front()).rfind("turn 1,", 0), 0u);
}

}  // namespace
