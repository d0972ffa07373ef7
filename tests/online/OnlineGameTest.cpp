// The game itself in an online battle, driven by taps as a player drives it, against the headless
// device through a real room service and message server.
#include <chrono>
#include <thread>

#include "haBattleSave.h"
#include "haBoard.h"
#include "haGameProcess.h"
#include "haGameScreen.h"
#include "haNatsServer.h"
#include "haOnlineJoinScreen.h"
#include "haOnlineSession.h"
#include "haOnlineWaitScreen.h"
#include "haRoomServiceProcess.h"
#include "haScreenTest.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kOnlineCaption = 2000;
constexpr int kCreateCaption = 2002;
constexpr int kJoinCaption = 2003;
constexpr int kRematchCaption = 2023;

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

    // Plays the battle here by passing every turn of this side, as fast as the board lets a
    // player, until the results show.
    static bool PassToTheEnd() {
        return StepUntil(
            [] {
                if (haScreenManager::Instance()->current == Scenes::ResultsScene) return true;
                auto* screen = ScreenOf<haGameScreen>(Scenes::GameScene);
                haGameController* controller = haGameController::Exists() ? haGameController::Instance() : nullptr;
                if (screen && controller && haScreenManager::Instance()->current == Scenes::GameScene &&
                    !controller->IsAwaitingRemote() && !controller->IsInputBlocked() && controller->GetSelectedBeing() &&
                    controller->GetSide() == Match()->LocalSide())
                    Tap(screen->board->getPosition() + haBoard::NextButtonPoint());
                return false;
            },
            240);
    }

    std::unique_ptr<haNatsServer> server;
    std::unique_ptr<haRoomServiceProcess> service;
    std::unique_ptr<haGameProcess> device;
};

TEST_F(OnlineGameTest, ARoomMadeHereIsPlayedToTheEndAndAgainOnSwappedSides) {
    haPlayerProfile::Instance()->animationSpeed = haPlayerProfile::AnimationSpeed::Instant;
    Launch();
    TapButton(kOnlineCaption);
    Settle();
    TapButton(kCreateCaption);
    Settle();
    // The quick game's random battle, offered instead of started.
    TapButton(kRandomCaption);
    ASSERT_TRUE(StepUntil([] { return Match() && !Match()->RoomCode().empty(); }, 20))
        << "no room; the link says: " << (haOnlineSession::Instance()->Link() ? haOnlineSession::Instance()->Link()->Problem() : "");
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::OnlineWaitScene);
    const std::string code = Match()->RoomCode();
    device = std::make_unique<haGameProcess>(
        "ha-online-battle",
        std::vector<std::string>{"--service", service->Url(), "--role", "join", "--code", code, "--rematches", "1"},
        dataDir + "/device.out");

    ASSERT_TRUE(StepUntil([] { return haScreenManager::Instance()->current == Scenes::GameScene; }, 30))
        << device->Output();
    EXPECT_EQ(Match()->LocalSide(), 0) << "the maker took the side the quick game gave a person";
    EXPECT_FALSE(haBattleSave::Instance()->CanResume()) << "an online battle is not the device's own save";
    ASSERT_TRUE(PassToTheEnd()) << device->Output();
    const uint64_t fingerprint = haBattleSave::Fingerprint(*haGameModel::Instance());
    const std::vector<std::string> ends = device->LinesWith("end ");
    ASSERT_EQ(ends.size(), 1u) << device->Output();
    char expected[32];
    std::snprintf(expected, sizeof expected, "fingerprint %016llx status playing",
                  static_cast<unsigned long long>(fingerprint));
    EXPECT_NE(ends[0].find(expected), std::string::npos) << ends[0];
    EXPECT_NE(ends[0].find(haSettingsManager::Instance()->winner == haBeing::Side::Humans ? "winner humans" : "winner afoul"),
              std::string::npos)
        << ends[0];

    Settle();
    TapButton(kRematchCaption);
    ASSERT_TRUE(StepUntil([] { return haScreenManager::Instance()->current == Scenes::GameScene; }, 30))
        << device->Output();
    ASSERT_NE(Match(), nullptr);
    EXPECT_EQ(Match()->Round(), 1);
    EXPECT_EQ(Match()->LocalSide(), 1) << "the rematch swaps the sides";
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
