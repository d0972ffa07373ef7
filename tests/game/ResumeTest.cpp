#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "haBattleSave.h"
#include "haAbilityController.h"
#include "haBoardTestBattle.h"
#include "haGameProcess.h"
#include "haGameScreen.h"
#include "haMainMenuScreen.h"
#include "scene/MenuItem.h"

namespace {

namespace fs = std::filesystem;
using Scenes = haScreenManager::Scenes;

class ResumeTest : public haBoardTestBattle {
protected:
    std::string SavePath() const { return dataDir + "/battle.sav"; }
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // The "battle saved" lines logged so far, in order.
    std::vector<std::string> Saves(const std::vector<std::string>& lines) const {
        std::vector<std::string> saves;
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
    haBattleSave::Instance()->SaveRestartedTurn();
    const std::string saved = Read(SavePath());

    ShutDown();
    Launch();
    ASSERT_TRUE(ContinueShown());
    PressContinue();
    haBattleSave::Instance()->SaveRestartedTurn();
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
    const std::string childLog = dataDir + "/child.log";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::FILE* out = std::fopen(childLog.c_str(), "w");
        eng::Log::setSink([out](eng::LogPriority, const std::string& line) {
            std::fprintf(out, "%s\n", line.c_str());
            std::fflush(out);
        });
        StartSmallBattle();
        PlayUntilSaved(1000000);
        ::_exit(0);
    }
    std::vector<std::string> childSaves;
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
    ASSERT_EQ(history.GetLayerCount(), 2);
    Tap(BackPoint());
    EXPECT_EQ(history.GetLayerCount(), 1);
    // Taken back to the start of an earlier person's turn, which the child had written.
    const std::string takenBack = "fingerprint " + [] {
        char text[24];
        std::snprintf(text, sizeof text, "%016llx",
                      static_cast<unsigned long long>(haBattleSave::Fingerprint(*haGameModel::Instance())));
        return std::string(text);
    }();
    EXPECT_TRUE(std::any_of(childSaves.begin(), childSaves.end(), [&](const std::string& line) {
        return line.find(takenBack) != std::string::npos;
    })) << takenBack;

    haSettingsManager::Instance()->humans = Easy;
    ASSERT_TRUE(StepUntil([] {
        const Scenes current = haScreenManager::Instance()->current;
        return current == Scenes::ResultsScene || current == Scenes::EndScene;
    }, 900)) << "the battle did not end";
    EXPECT_FALSE(fs::exists(SavePath())) << "a finished battle leaves nothing to continue";
}

TEST_F(ResumeTest, AnUnusableSaveIsKeptAsideWithOneLineAndGivesNoContinue) {
    StartSmallBattle();
    PlayUntilSaved(2);
    const std::string good = Read(SavePath());
    ShutDown();
    const std::string body = good.substr(0, good.rfind("checksum "));
    std::string otherContent = body;
    otherContent.replace(otherContent.find("being 100 "), 10, "being 199 ");
    std::string flipped = good;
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
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().rfind("battle.sav", 0) == 0) fs::remove(entry.path());
        Write(SavePath(), damaged.text);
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

// The system may end a game in the background at any moment; going there writes the turn's
// start again, whatever the person has armed since.
TEST_F(ResumeTest, GoingToTheBackgroundWritesTheTurnStartAgain) {
    StartSmallBattle();
    ASSERT_TRUE(WaitForPersonTurn());
    const std::string saved = Read(SavePath());
    ASSERT_FALSE(saved.empty());
    fs::remove(SavePath());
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
    log.lines.clear();
    EnterGameScreen();
    EXPECT_FALSE(fs::exists(SavePath())) << "a new battle begins without the old one's save";
    PlayUntilSaved(1);
    EXPECT_EQ(TurnAndFingerprint(Saves(log.lines).front()).rfind("turn 1,", 0), 0u);
}

}  // namespace
