/*
 * Drives the settings, rules and credits screens by taps, drags and the back key in a launched
 * game, then checks the managers, the stored values and the widgets. A test launches the game,
 * enters a scene through the fixture's Open and reads the result back through Menu or ScreenOf.
 * The settings, language, profile, audio and key-value store are shared singletons, so the order
 * of launch, change and shutdown matters. Values meant to be read at start are stored before the
 * launch, and the battle flag is set before the scene that depends on it is opened.
 */
#include <string>

#include <fstream>

#include "haAuthorsScreen.h"
#include "haProgressFile.h"
#include "haRulesScreen.h"
#include "haScreenTest.h"
#include "haScrollList.h"
#include "haSettingsMenu.h"
#include "haSettingsScreen.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

using Scenes = haScreenManager::Scenes;
using Language = haLocalizationManager::Language;

class SettingsScreenTest : public haScreenTest {
protected:
    // Settling after the switch matters because callers read widgets and tap them right after this
    // returns.
    void Open(Scenes id) {
        haScreenManager::Instance()->SetScene(id);
        Settle();
    }
    // Looks the menu up afresh on each call. A language change rebuilds the settings screen, so a
    // menu pointer kept across such a tap would point at the old one.
    haSettingsMenu* Menu() { return ScreenOf<haSettingsScreen>(Scenes::SettingsScene)->settingsMenu; }
    // Takes the first label among the direct children as the title, so it depends on the order in
    // which a screen adds them. A screen without a label gives an empty string.
    static std::string Title(eng::Layer* screen) {
        for (eng::Node* child : screen->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label->getString();
        return "";
    }
    static bool MusicPaused() { return eng::AudioEngine::shared().isBackgroundMusicPaused(); }
    static std::string Music() { return eng::AudioEngine::shared().getBackgroundMusic(); }
    static size_t Effects() { return eng::AudioEngine::shared().getPlayedEffects().size(); }
    static eng::Vec2 LanguageButton(Language language) {
        const float columns[] = {0.44f, 0.6f, 0.76f};
        // The language's value picks the column: Ru is 0 and sits at 0.44 of the width, En is 1 at
        // 0.6, By is 2 at 0.76. A further language needs its own entry, or the index runs past the
        // array.
        return At(columns[static_cast<int>(language)], 0.45f);
    }
    // As the program ends and starts again: every manager goes, the store stays.
    void Restart() {
        // The store is pointed at the same file before the launch, since the launch is where saved
        // values are read back.
        ShutDown();
        eng::KeyValueStore::shared().setPath(StorePath());
        Launch();
    }
};

TEST_F(SettingsScreenTest, MusicOffPausesTheTrackAtOnceAndOnResumesTheSameOne) {
    Launch();
    Open(Scenes::SettingsScene);
    const std::string track = Music();
    // Without this the comparison at the end could pass on two empty names, with no music at all.
    ASSERT_FALSE(track.empty());
    ASSERT_FALSE(MusicPaused());

    Tap(CentreOnScreen(Menu()->musicOffItem));
    EXPECT_TRUE(MusicPaused());
    EXPECT_FALSE(haSettingsManager::Instance()->musicOn);
    EXPECT_TRUE(Menu()->musicOffItem->isSelected());
    EXPECT_FALSE(Menu()->musicOnItem->isSelected());

    Tap(CentreOnScreen(Menu()->musicOnItem));
    EXPECT_FALSE(MusicPaused());
    // The same track must be current after the pause, so switching music on may not pick another
    // one.
    EXPECT_EQ(Music(), track);
    EXPECT_TRUE(haSettingsManager::Instance()->musicOn);
    EXPECT_TRUE(Menu()->musicOnItem->isSelected());
    EXPECT_FALSE(Menu()->musicOffItem->isSelected());
}

TEST_F(SettingsScreenTest, TogglesPlayNoClickAndAlwaysShowTheActiveChoice) {
    Launch();
    Open(Scenes::SettingsScene);
    // Drops the effects recorded while launching and opening the screen, so the zero at the end
    // speaks only for the taps and drags below.
    eng::AudioEngine::shared().clearRecord();
    Tap(CentreOnScreen(Menu()->soundOffItem));
    EXPECT_FALSE(haSettingsManager::Instance()->soundOn);
    EXPECT_TRUE(Menu()->soundOffItem->isSelected());
    EXPECT_FALSE(Menu()->soundOnItem->isSelected());

    // Tapping the active choice, or pressing it and lifting the finger elsewhere, keeps it shown.
    Tap(CentreOnScreen(Menu()->soundOffItem));
    EXPECT_TRUE(Menu()->soundOffItem->isSelected());
    // The press lands on the sound-off toggle and the finger is lifted near the top right corner,
    // away from it.
    Drag(At(0.6f, 0.75f), At(0.9f, 0.95f));
    EXPECT_TRUE(Menu()->soundOffItem->isSelected());
    Drag(At(0.6f, 0.75f), At(0.9f, 0.95f), 0);
    EXPECT_TRUE(Menu()->soundOffItem->isSelected()) << "lifted away without a move in between";
    EXPECT_FALSE(Menu()->soundOnItem->isSelected());
    EXPECT_FALSE(haSettingsManager::Instance()->soundOn);

    Tap(CentreOnScreen(Menu()->soundOnItem));
    EXPECT_TRUE(haSettingsManager::Instance()->soundOn);
    EXPECT_TRUE(Menu()->soundOnItem->isSelected());
    EXPECT_EQ(Effects(), 0u);
}

TEST_F(SettingsScreenTest, ChangingTheLanguageRebuildsEveryScreenAndIsRememberedAfterARestart) {
    Launch();
    haLocalizationManager* strings = haLocalizationManager::Instance();
    const Language before = strings->currentLanguage;
    // Picks a language that differs from the current one whatever the game starts in: En gives Ru,
    // while Ru and By both give En.
    const Language chosen = before == Language::En ? Language::Ru : Language::En;
    // The campaign is visited first so that it is filled before the change. Otherwise finding it
    // empty afterwards would prove nothing.
    Open(Scenes::CampaignScene);
    Open(Scenes::SettingsScene);
    const std::string oldTitle = Title(ScreenOf<haSettingsScreen>(Scenes::SettingsScene));

    Tap(LanguageButton(chosen));
    haScreenManager* screens = haScreenManager::Instance();
    EXPECT_EQ(strings->currentLanguage, chosen);
    ASSERT_TRUE(screens->IsFilled(Scenes::SettingsScene)) << "the screen shown is rebuilt at once";
    // The screen has to be fetched again here, as the one that gave the old title has been
    // replaced.
    const std::string newTitle = Title(ScreenOf<haSettingsScreen>(Scenes::SettingsScene));
    EXPECT_EQ(newTitle, strings->GetString(3));
    EXPECT_NE(newTitle, oldTitle);
    EXPECT_FALSE(screens->IsFilled(Scenes::CampaignScene));
    EXPECT_FALSE(screens->IsFilled(Scenes::MainMenuScene));
    EXPECT_EQ(strings->listener, Menu()) << "the rebuilt menu hears the next change";
    eng::MenuItem* chosenItem = chosen == Language::En ? Menu()->enItem : Menu()->ruItem;
    eng::MenuItem* oldItem = chosen == Language::En ? Menu()->ruItem : Menu()->enItem;
    EXPECT_TRUE(chosenItem->isSelected());
    EXPECT_FALSE(oldItem->isSelected());

    Restart();
    EXPECT_EQ(haLocalizationManager::Instance()->currentLanguage, chosen);
    // After the restart the main menu is checked too: its title must match string 0 in the
    // remembered language, so the choice reaches the texts and not just the manager.
    EXPECT_EQ(Title(ScreenOf<eng::Layer>(Scenes::MainMenuScene)), haLocalizationManager::Instance()->GetString(0));
}

// A game killed right after a change (no trip to the background, no shutdown) keeps it.
TEST_F(SettingsScreenTest, EveryToggleIsOnDiskTheMomentItIsTapped) {
    Launch();
    Open(Scenes::SettingsScene);
    // One tap and the whole state expected on disk after it. The rows build on each other: the
    // second expects music off and sound still off from the first.
    struct Toggle {
        eng::Vec2 at;
        bool sound, music;
        Language language;
    };
    const Language first = haLocalizationManager::Instance()->currentLanguage;
    const Toggle toggles[] = {
        {At(0.6f, 0.75f), false, true, first},
        {At(0.6f, 0.6f), false, false, first},
        {LanguageButton(Language::By), false, false, Language::By},
        {At(0.44f, 0.75f), true, false, Language::By},
        {LanguageButton(Language::Ru), true, false, Language::Ru},
    };
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(testing::Message() << "tap #" << (&toggle - toggles));
        Tap(toggle.at);
        // A second store opened on the same path reads what is in the file, so a value held only
        // in the shared store's memory would not pass.
        eng::KeyValueStore onDisk(StorePath());
        // The fallback is the opposite of the expected value, so a missing key fails. In the first
        // row sound should be false, and an absent key would read as true. For the language, -1
        // matches no choice.
        EXPECT_EQ(onDisk.getBool("sound", !toggle.sound), toggle.sound);
        EXPECT_EQ(onDisk.getBool("music", !toggle.music), toggle.music);
        EXPECT_EQ(onDisk.getInt("language", -1), static_cast<int>(toggle.language));
    }
}

TEST_F(SettingsScreenTest, TheCurrentLanguageRebuildsNothing) {
    Launch();
    Open(Scenes::CampaignScene);
    Open(Scenes::SettingsScene);
    haSettingsScreen* screen = ScreenOf<haSettingsScreen>(Scenes::SettingsScene);
    const Language current = haLocalizationManager::Instance()->currentLanguage;
    Tap(LanguageButton(current));
    // The same pointer as before the tap shows that the screen was kept, and the campaign still
    // being filled shows the same for the others.
    EXPECT_EQ(ScreenOf<haSettingsScreen>(Scenes::SettingsScene), screen);
    EXPECT_TRUE(haScreenManager::Instance()->IsFilled(Scenes::CampaignScene));
    eng::MenuItem* items[] = {screen->settingsMenu->ruItem, screen->settingsMenu->enItem, screen->settingsMenu->byItem};
    // The array is laid out in the order of the language values, so exactly the item at the
    // current value may be selected.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->isSelected(), i == static_cast<int>(current)) << i;
}

TEST_F(SettingsScreenTest, RowCaptionsStayClearOfTheTogglesInEveryLanguage) {
    for (Language language : {Language::Ru, Language::En, Language::By}) {
        SCOPED_TRACE(static_cast<int>(language));
        // Stored before the launch, so the menu is built in this language from the start and not
        // rebuilt by a tap.
        eng::KeyValueStore::shared().setInt("language", static_cast<int>(language));
        Launch();
        Open(Scenes::SettingsScene);
        // The Ru button stands in the leftmost language column, and its left edge serves as the
        // limit for the captions of the other rows as well.
        const float togglesStart = Menu()->ruItem->getBoundingBox().origin.x;
        int captions = 0;
        for (eng::Node* child : Menu()->getChildren()) {
            // Only labels count as captions. The speed caption is left out because it stands above
            // its row, not beside it, and is measured separately below.
            if (!dynamic_cast<eng::Label*>(child) || child == Menu()->speedCaption) continue;
            ++captions;
            eng::Rect box = child->getBoundingBox();
            EXPECT_LT(box.origin.x + box.size.width, togglesStart);
            EXPECT_GT(box.origin.x, 0);
        }
        // Guards the loop against passing without having measured anything.
        EXPECT_EQ(captions, 3);
        // The long caption of the speeds stands over its row, inside the frame.
        const eng::Rect speed = Menu()->speedCaption->getBoundingBox();
        // The frame is taken as 5% to 95% of a 640 wide screen, so the caption must lie between 32
        // and 608.
        EXPECT_GT(speed.origin.x, 0.05f * 640);
        EXPECT_LT(speed.origin.x + speed.size.width, 0.95f * 640);
        const eng::Rect toggle = Menu()->speedItems[0]->getBoundingBox();
        // Y grows upwards and a box starts at its lower edge, so the caption's bottom must be
        // above the toggle's top.
        EXPECT_GT(speed.origin.y, toggle.origin.y + toggle.size.height);
        ShutDown();
    }
}

TEST_F(SettingsScreenTest, TheAnimationSpeedIsKeptAtOnceAndRememberedAfterARestart) {
    using Speed = haPlayerProfile::AnimationSpeed;
    Launch();
    Open(Scenes::SettingsScene);
    EXPECT_EQ(haPlayerProfile::Instance()->animationSpeed, Speed::Normal) << "the default";
    EXPECT_TRUE(Menu()->speedItems[0]->isSelected());
    struct Case {
        Speed speed;
        const char* stored;
    };
    // Normal comes last because it is also the starting speed. Tapped after Instant it is a real
    // change, while tapped first it would prove little.
    for (const Case& c : {Case{Speed::Fast, "animation_speed=1"}, Case{Speed::Instant, "animation_speed=2"},
                          Case{Speed::Normal, "animation_speed=0"}}) {
        SCOPED_TRACE(c.stored);
        // The speed's value is the index of its item: Normal 0, Fast 1, Instant 2.
        Tap(CentreOnScreen(Menu()->speedItems[static_cast<int>(c.speed)]));
        EXPECT_EQ(haPlayerProfile::Instance()->animationSpeed, c.speed);
        for (int item = 0; item < 3; ++item)
            EXPECT_EQ(Menu()->speedItems[item]->isSelected(), item == static_cast<int>(c.speed)) << item;
        EXPECT_NE(StoreFile().find(c.stored), std::string::npos) << StoreFile();
    }
    // The loop ended on Normal, which is the default, so a speed that was forgotten would look
    // remembered. Instant tells the two apart.
    Tap(CentreOnScreen(Menu()->speedItems[static_cast<int>(Speed::Instant)]));
    Restart();
    Open(Scenes::SettingsScene);
    EXPECT_EQ(haPlayerProfile::Instance()->animationSpeed, Speed::Instant);
    EXPECT_TRUE(Menu()->speedItems[2]->isSelected());

    // A value no speed has falls back to the normal one, with a line in the log.
    ShutDown();
    eng::KeyValueStore::shared().setInt("animation_speed", 7);
    Launch();
    EXPECT_EQ(haPlayerProfile::Instance()->animationSpeed, Speed::Normal);
    // Exactly one line is expected, so a warning repeated during the launch fails as well.
    EXPECT_EQ(log.CountContaining("animation speed 7"), 1);
}

TEST_F(SettingsScreenTest, TheLanguageRowIsHiddenInABattle) {
    Launch();
    Open(Scenes::SettingsScene);
    EXPECT_TRUE(Menu()->languageCaption->isVisible());
    EXPECT_TRUE(Menu()->byItem->isVisible());

    haScreenManager::Instance()->inBattle = true;
    // Passing through the pause means the settings are entered anew with the battle flag already
    // set.
    Open(Scenes::PauseScene);
    Open(Scenes::SettingsScene);
    for (eng::Node* node : {static_cast<eng::Node*>(Menu()->languageCaption), static_cast<eng::Node*>(Menu()->ruItem),
                            static_cast<eng::Node*>(Menu()->enItem), static_cast<eng::Node*>(Menu()->byItem)})
        EXPECT_FALSE(node->isVisible());
    const Language current = haLocalizationManager::Instance()->currentLanguage;
    // Taps the place where the By button would be, since a hidden item must not react to touch
    // either.
    Tap(LanguageButton(Language::By));
    EXPECT_EQ(haLocalizationManager::Instance()->currentLanguage, current);
    EXPECT_TRUE(Menu()->musicOnItem->isVisible());
}

// Export writes the progress file in the data folder and says where; Import takes it back
// whole, in the language it holds, and says so on the screen as rebuilt in that language.
TEST_F(SettingsScreenTest, ExportAndImportTakeTheProgressToAFileAndBack) {
    using Speed = haPlayerProfile::AnimationSpeed;
    Launch();
    // Gives the file a won mission and an opened one. Together with Ru and Fast, chosen below,
    // this is the state the import has to bring back.
    haPlayerProfile::Instance()->AddWonMission(1, haPlayerProfile::CampaignLevel::Normal);
    haPlayerProfile::Instance()->AddOpenedMission(2);
    Open(Scenes::SettingsScene);
    Tap(CentreOnScreen(Menu()->ruItem));
    Tap(CentreOnScreen(Menu()->speedItems[static_cast<int>(Speed::Fast)]));
    auto* screen = ScreenOf<haSettingsScreen>(Scenes::SettingsScene);
    TapButton(1590);
    const std::string path = haProgressFile::DefaultPath();
    // A search limited to position 0 returns 0 only if the path begins with the data folder.
    EXPECT_EQ(path.rfind(dataDir, 0), 0u) << path;
    ASSERT_TRUE(std::filesystem::exists(path));
    screen = ScreenOf<haSettingsScreen>(Scenes::SettingsScene);
    ASSERT_NE(screen->note, nullptr);
    EXPECT_NE(screen->note->getString().find(path), std::string::npos) << screen->note->getString();

    // Played on meanwhile, in English; the file still holds the older state.
    Tap(CentreOnScreen(Menu()->enItem));
    // Language, speed and opened missions now all differ from the file, so each of them has to be
    // overwritten by the import.
    Tap(CentreOnScreen(Menu()->speedItems[static_cast<int>(Speed::Instant)]));
    haPlayerProfile::Instance()->AddOpenedMission(3);
    TapButton(1591);
    Step();
    EXPECT_EQ(haLocalizationManager::Instance()->currentLanguage, Language::Ru);
    EXPECT_EQ(haPlayerProfile::Instance()->animationSpeed, Speed::Fast);
    // Mission 3 was opened after the export and must be gone, so the import replaces the progress
    // and does not merge it.
    EXPECT_EQ(haPlayerProfile::Instance()->openedMissions, (std::vector<int>{1, 2}));
    EXPECT_TRUE(haPlayerProfile::Instance()->IsMissionWon(1));
    EXPECT_TRUE(Menu()->ruItem->isSelected());
    EXPECT_TRUE(Menu()->speedItems[static_cast<int>(Speed::Fast)]->isSelected());
    screen = ScreenOf<haSettingsScreen>(Scenes::SettingsScene);
    ASSERT_NE(screen->note, nullptr);
    // The expected text is looked up after the language went back to Ru, so a note left in English
    // would not match.
    EXPECT_EQ(screen->note->getString(), haLocalizationManager::Instance()->GetString(1593));

    // A file that is not the game's changes nothing and says so.
    std::ofstream(path, std::ios::trunc) << "language=2\n";
    // The temporary stream above closes at the end of its statement, so the file is complete
    // before this tap. Its value 2 would mean By if it were accepted, which is why the language
    // staying Ru shows that nothing was taken.
    TapButton(haLocalizationManager::Instance()->GetString(1591));
    EXPECT_EQ(haLocalizationManager::Instance()->currentLanguage, Language::Ru);
    screen = ScreenOf<haSettingsScreen>(Scenes::SettingsScene);
    ASSERT_NE(screen->note, nullptr);
    EXPECT_EQ(screen->note->getString(), haLocalizationManager::Instance()->GetString(1596));
}

// Each outcome says something of its own to the player, in every language.
TEST_F(SettingsScreenTest, EveryOutcomeOfTheProgressFileHasItsOwnText) {
    using Outcome = haProgressFile::Outcome;
    // Collects eight ids: six outcomes of an import, then a finished export without and with the
    // offer hook.
    std::vector<int> messages;
    for (Outcome outcome : {Outcome::Done, Outcome::NoFile, Outcome::NotWritten, Outcome::Foreign, Outcome::Damaged,
                            Outcome::Newer})
        messages.push_back(haProgressFile::MessageOf(outcome, false));
    messages.push_back(haProgressFile::MessageOf(Outcome::Done, true));
    // The browser's export is a download, which says so.
    haProgressFile::OfferHook() = [](const std::string&) {};
    // The same outcome is asked for again, now with a hook installed. The hook does nothing here,
    // as its presence alone has to change the message.
    messages.push_back(haProgressFile::MessageOf(Outcome::Done, true));
    // The hook is shared by the whole program, so it is cleared before the launch and for the
    // tests that follow.
    haProgressFile::OfferHook() = nullptr;
    Launch();
    for (Language language : {Language::Ru, Language::En, Language::By}) {
        haLocalizationManager::Instance()->SetCurrentLanguage(language);
        // Started anew for each language, so texts are compared only within one language, each
        // with those gathered before it.
        std::vector<std::string> texts;
        for (int id : messages) {
            const std::string text = haLocalizationManager::Instance()->GetString(id);
            EXPECT_FALSE(text.empty()) << id;
            for (const std::string& other : texts) EXPECT_NE(text, other) << id;
            texts.push_back(text);
        }
    }
}

TEST_F(SettingsScreenTest, TheProgressStaysAsItIsInABattle) {
    Launch();
    haScreenManager::Instance()->inBattle = true;
    Open(Scenes::PauseScene);
    Open(Scenes::SettingsScene);
    auto* screen = ScreenOf<haSettingsScreen>(Scenes::SettingsScene);
    for (eng::MenuItem* item : {screen->exportItem, screen->importItem}) EXPECT_FALSE(item->isVisible());
    // Both hidden buttons are tapped where they would stand. Neither a note nor a progress file
    // may come of it.
    Tap(CentreOnScreen(screen->importItem));
    Tap(CentreOnScreen(screen->exportItem));
    EXPECT_EQ(screen->note, nullptr);
    EXPECT_FALSE(std::filesystem::exists(haProgressFile::DefaultPath()));
}

TEST_F(SettingsScreenTest, BackLeadsToThePauseInABattleAndToTheMenuOtherwise) {
    struct Case {
        Scenes screen;
        bool inBattle;
        Scenes expected;
    };
    // Settings and rules go back to different places depending on the battle flag, while the
    // credits go back to the settings.
    const Case cases[] = {
        {Scenes::SettingsScene, false, Scenes::MainMenuScene},
        {Scenes::SettingsScene, true, Scenes::PauseScene},
        {Scenes::RulesScene, false, Scenes::MainMenuScene},
        {Scenes::RulesScene, true, Scenes::PauseScene},
        {Scenes::AuthorsScene, false, Scenes::SettingsScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << static_cast<int>(c.screen) << " in battle " << c.inBattle);
        Launch();
        haScreenManager::Instance()->inBattle = c.inBattle;
        Open(c.screen);
        // Cleared after the scene has opened, so the single effect counted below belongs to the
        // back key.
        eng::AudioEngine::shared().clearRecord();
        Back();
        EXPECT_EQ(haScreenManager::Instance()->current, c.expected);
        EXPECT_EQ(Effects(), 1u) << "the back key clicks once";
        // Takes the application and the director's scenes down, so the next case can launch again
        // within the same test.
        application.reset();
        eng::Director::shared().purge();
    }
}

TEST_F(SettingsScreenTest, TheButtonsLeadToTheCreditsAndBackToThePause) {
    Launch();
    haScreenManager::Instance()->inBattle = true;
    // The settings are opened without visiting the pause first. Back must still end there, so the
    // target follows from the battle flag and not from the screens visited.
    Open(Scenes::SettingsScene);
    TapButton(kCreditsCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::AuthorsScene);
    // The new scene has to settle before its back button can be tapped.
    Settle();
    TapButton(haButtons::kBackCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::SettingsScene);
    Settle();
    TapButton(haButtons::kBackCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::PauseScene);
}

TEST_F(SettingsScreenTest, TheRulesScrollToTheirBackButtonAtTheEnd) {
    Launch();
    haScreenManager::Instance()->inBattle = true;
    Open(Scenes::RulesScene);
    haRulesScreen* rules = ScreenOf<haRulesScreen>(Scenes::RulesScene);
    // One leading item, two items for each page and the row of buttons at the end.
    ASSERT_EQ(rules->list->Items().size(), 1u + 2 * haRulesScreen::kPages + 1);
    // Index 2 is the second item of the first page's pair and holds that page's text.
    auto* page = dynamic_cast<eng::Label*>(rules->list->Items()[2]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getString(), haLocalizationManager::Instance()->GetString(1400));
    EXPECT_GE(page->getContentSize().height, page->getTextSize().height) << "no line of a page is cut";

    // Each drag moves up by 0.7 of the screen height and scrolls towards the end. The limit of 60
    // keeps a list that never gets there from looping forever, and the position check below then
    // fails.
    for (int i = 0; i < 60 && rules->list->getPositionY() < rules->list->HighestY(); ++i) {
        Drag(At(0.5f, 0.15f), At(0.5f, 0.85f), 4);
        Step(20);
    }
    // Gives the list time to come to rest after the last drag, before its position is compared.
    Step(60);
    ASSERT_FLOAT_EQ(rules->list->getPositionY(), rules->list->HighestY());
    auto* buttons = dynamic_cast<eng::Menu*>(rules->list->Items().back());
    ASSERT_NE(buttons, nullptr);
    eng::Node* back = buttons->getChildren().front();
    // The button's position is relative to its menu, which has scrolled along with the list. The
    // tap needs the place on the screen, and x should come out near 160, a quarter of 640.
    eng::Vec2 onScreen = buttons->convertToWorldSpace(back->getPosition());
    EXPECT_NEAR(onScreen.x, 0.25f * 640, 1);
    EXPECT_GT(onScreen.y, 0);
    Tap(onScreen);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::PauseScene);
}

}  // namespace
