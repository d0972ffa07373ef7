// The game itself in an online battle, driven by taps as a player drives it, against the headless
// device through a real room service and message server.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "haBattleSave.h"
#include "haBoard.h"
#include "haGameProcess.h"
#include "haGameScreen.h"
#include "haNatsServer.h"
#include "haOnlineJoinScreen.h"
#include "haOnlineSession.h"
#include "haOnlineWaitScreen.h"
#include "haRandom.h"
#include "haRoomServiceProcess.h"
#include "haScreenTest.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kOnlineCaption = 2000;
constexpr int kCreateCaption = 2002;
constexpr int kJoinCaption = 2003;
constexpr int kRematchCaption = 2023;
constexpr uint64_t kArmySeed = 1;

class OnlineGameTest : public haScreenTest {
protected:
    void SetUp() override {
        haScreenTest::SetUp();
        ASSERT_TRUE(haRoomServiceProcess::Prepare(dataDir));
        server = std::make_unique<haNatsServer>(dataDir, "include \"auth.conf\"\n");
        ASSERT_TRUE(server->Ready()) << "nats-server did not start; see " << dataDir;
        service = std::make_unique<haRoomServiceProcess>(dataDir, server->Url());
        ASSERT_FALSE(service->Url().empty()) << "see " << service->Log();
        ASSERT_TRUE(haOnlineSession::SetServerUrl(service->Url()));
    }
    void TearDown() override {
        haOnlineSession::Discard();
        device.reset();
        service.reset();
        server.reset();
        haScreenTest::TearDown();
    }

    // Frames with a little real time between them, for what comes over the network, until
    // `done` or the bound.
    template <typename Done>
    static bool StepUntil(Done done, int seconds = 60) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static haOnlineMatch* Match() { return haOnlineSession::Instance()->Match(); }
    // What a failure needs to be understood: this side's match and the device's words.
    std::string Both() const {
        std::string text = "here: ";
        if (haOnlineMatch* match = Match())
            text += "phase " + std::to_string(static_cast<int>(match->GetPhase())) + " end " +
                    std::to_string(static_cast<int>(match->GetEnd())) + " " + match->Problem();
        if (haGameModel::Exists()) text += " turn " + std::to_string(haGameModel::Instance()->turn);
        if (haGameController::Exists()) {
            haGameController* c = haGameController::Instance();
            text += " side " + std::to_string(c->GetSide()) + " awaiting " + std::to_string(c->IsAwaitingRemote()) +
                    " blocked " + std::to_string(c->IsInputBlocked()) + " selected " +
                    std::to_string(c->GetSelectedBeing() != nullptr) + " effects done " +
                    std::to_string(c->IsEffectsDone()) + " info " + std::to_string(c->IsInfoShown());
        }
        text += " scene " + std::to_string(static_cast<int>(haScreenManager::Instance()->current));
        return text + "\nthe device:\n" + (device ? device->Output() : std::string());
    }

    // Create, then the quick game's random battle, but with two beings of ours against the
    // device's whole army, so the device's random touches end it in a few dozen turns.
    static void OfferAShortBattle() {
        TapButton(kOnlineCaption);
        Settle();
        TapButton(kCreateCaption);
        Settle();
        haSettingsManager& settings = *haSettingsManager::Instance();
        settings.SetGameMode(haSettingsManager::Mode::KillAll);
        // One drawn army, the same in every run: a random one may field only beings the device's
        // random touches take hundreds of turns to bring down.
        haRandom::SetSource(haRandom::Seeded(kArmySeed));
        settings.GenerateFastGame();
        haRandom::Reset();
        int kept = 0;
        for (int& being : settings.humansBeings) {
            if (being >= 0 && kept < 2) ++kept;
            else being = -1;
        }
        ASSERT_EQ(kept, 2) << "the random army had fewer than two in it";
        ASSERT_TRUE(haOnlineSession::Instance()->OfferChosenBattle());
    }
    // How the device's end line reads when it ended in step with a battle here of `fingerprint`.
    static std::string InStepAt(uint64_t fingerprint) {
        char text[64];
        std::snprintf(text, sizeof text, "fingerprint %016llx status playing", static_cast<unsigned long long>(fingerprint));
        return text;
    }
    // Whether the person here may act now.
    static bool IsOurTurn() {
        auto* screen = ScreenOf<haGameScreen>(Scenes::GameScene);
        haGameController* controller = haGameController::Exists() ? haGameController::Instance() : nullptr;
        return screen && controller && haScreenManager::Instance()->current == Scenes::GameScene &&
               !controller->IsAwaitingRemote() && !controller->IsInputBlocked() && controller->GetSelectedBeing() &&
               controller->GetSide() == Match()->LocalSide();
    }
    // Plays the battle here by passing every turn of this side, as fast as the board lets a
    // player, until `stop` says so on a turn of ours or the results show.
    template <typename Stop>
    static bool PassUntil(Stop stop) {
        return StepUntil(
            [&] {
                if (haScreenManager::Instance()->current == Scenes::ResultsScene) return true;
                if (!IsOurTurn()) return false;
                if (stop()) return true;
                Tap(ScreenOf<haGameScreen>(Scenes::GameScene)->board->getPosition() + haBoard::NextButtonPoint());
                return false;
            },
            240);
    }
    static bool PassToTheEnd() {
        return PassUntil([] { return false; }) && haScreenManager::Instance()->current == Scenes::ResultsScene;
    }

    std::unique_ptr<haNatsServer> server;
    std::unique_ptr<haRoomServiceProcess> service;
    std::unique_ptr<haGameProcess> device;
};

TEST_F(OnlineGameTest, ARoomMadeHereIsPlayedToTheEndAndAgainOnSwappedSides) {
    haPlayerProfile::Instance()->animationSpeed = haPlayerProfile::AnimationSpeed::Instant;
    Launch();
    OfferAShortBattle();
    ASSERT_TRUE(StepUntil([] { return Match() && !Match()->RoomCode().empty(); }, 20))
        << "no room; the link says: " << (haOnlineSession::Instance()->Link() ? haOnlineSession::Instance()->Link()->Problem() : "");
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::OnlineWaitScene);
    const std::string code = Match()->RoomCode();
    device = std::make_unique<haGameProcess>(
        "ha-online-battle",
        std::vector<std::string>{"--service", service->Url(), "--role", "join", "--code", code, "--rematches", "1"},
        dataDir + "/device.out");

    ASSERT_TRUE(StepUntil([] { return haScreenManager::Instance()->current == Scenes::GameScene; }, 30))
        << Both();
    EXPECT_EQ(Match()->LocalSide(), 0) << "the maker took the side the quick game gave a person";
    EXPECT_FALSE(haBattleSave::Instance()->CanResume()) << "an online battle is not the device's own save";
    ASSERT_TRUE(PassToTheEnd()) << Both();
    const uint64_t fingerprint = haBattleSave::Fingerprint(*haGameModel::Instance());
    // The device sees the last action a moment after this side played or saw it.
    ASSERT_TRUE(StepUntil([&] { return !device->LinesWith("end ").empty(); }, 20)) << Both();
    const std::vector<std::string> ends = device->LinesWith("end ");
    const std::string expected = InStepAt(fingerprint);
    EXPECT_NE(ends[0].find(expected), std::string::npos) << ends[0];
    EXPECT_NE(ends[0].find(haSettingsManager::Instance()->winner == haBeing::Side::Humans ? "winner humans" : "winner afoul"),
              std::string::npos)
        << ends[0];

    Settle();
    TapButton(kRematchCaption);
    ASSERT_TRUE(StepUntil([] { return haScreenManager::Instance()->current == Scenes::GameScene; }, 30))
        << Both();
    ASSERT_NE(Match(), nullptr);
    EXPECT_EQ(Match()->Round(), 1);
    EXPECT_EQ(Match()->LocalSide(), 1) << "the rematch swaps the sides";
}

// Left from the pause screen mid-battle, the battle is kept to come back to, without a
// credential anywhere but the seat file only its owner reads; Continue rejoins it, the turns
// made meanwhile are played again, and it ends in step.
TEST_F(OnlineGameTest, ABattleLeftMidwayIsContinuedThroughItsRoomAndEndsInStep) {
    haPlayerProfile::Instance()->animationSpeed = haPlayerProfile::AnimationSpeed::Instant;
    Launch();
    OfferAShortBattle();
    ASSERT_TRUE(StepUntil([] { return Match() && !Match()->RoomCode().empty(); }, 20));
    device = std::make_unique<haGameProcess>(
        "ha-online-battle",
        std::vector<std::string>{"--service", service->Url(), "--role", "join", "--code", Match()->RoomCode()},
        dataDir + "/device.out");
    ASSERT_TRUE(StepUntil([] { return haScreenManager::Instance()->current == Scenes::GameScene; }, 30));
    ASSERT_TRUE(PassUntil([] { return Match()->Lockstep()->Sent() >= 1; })) << Both();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::GameScene) << "the battle ended before this side played";
    const uint32_t sent = Match()->Lockstep()->Sent();
    TapButton(haGameScreen::kMenuCaption);
    Settle();
    TapButton(kQuitCaption);
    Settle();
    EXPECT_EQ(Match(), nullptr) << "the room is closed here";

    const std::string record = haOnlineSession::RecordPath();
    const std::string seat = eng::KeyValueStore::shared().folder() + "/online-seat.txt";
    ASSERT_TRUE(std::filesystem::exists(record));
    ASSERT_TRUE(std::filesystem::exists(seat));
    EXPECT_EQ(std::filesystem::status(seat).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(record);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.find("jwt"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("seed "), std::string::npos) << kept;

    TapButton(kContinueCaption);
    ASSERT_TRUE(StepUntil([] { return haScreenManager::Instance()->current == Scenes::GameScene; }, 30))
        << Both();
    EXPECT_TRUE(Match()->IsRejoining());
    // This side's own actions come back from the room and are played again as they were sent.
    ASSERT_TRUE(StepUntil([&] { return Match()->Lockstep()->Sequencer().Applied(Match()->LocalSide()) >= sent; }, 30))
        << Both();
    ASSERT_TRUE(PassToTheEnd()) << Both();
    const std::string expected = InStepAt(haBattleSave::Fingerprint(*haGameModel::Instance()));
    ASSERT_EQ(device->Wait(), 0) << Both();
    EXPECT_NE(device->LinesWith("end ").at(0).find(expected), std::string::npos) << Both();
    EXPECT_FALSE(std::filesystem::exists(record)) << "an ended battle is not come back to";
}

TEST_F(OnlineGameTest, ACodeNoRoomHasIsToldInWords) {
    Launch();
    TapButton(kOnlineCaption);
    Settle();
    TapButton(kJoinCaption);
    Settle();
    auto* join = ScreenOf<haOnlineJoinScreen>(Scenes::OnlineJoinScene);
    ASSERT_NE(join, nullptr);
    join->keyTyped("zz22");
    join->keyTyped("oi");  // not of the code's symbols: ignored
    join->keyTyped("k9\n");
    EXPECT_EQ(join->Code(), "ZZ22K9");
    ASSERT_TRUE(StepUntil([] {
        auto* wait = ScreenOf<haOnlineWaitScreen>(Scenes::OnlineWaitScene);
        return wait && Match() && Match()->GetPhase() == haOnlineMatch::Phase::Ended;
    }));
    Step();
    EXPECT_EQ(ScreenOf<haOnlineWaitScreen>(Scenes::OnlineWaitScene)->StatusText(), 2012);
}

}  // namespace
