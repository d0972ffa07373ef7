/*
 * Checks the texts that haLocalizationManager returns per language, its length estimate, its
 * handling of unknown ids, and how the starting language is chosen and later changed. The fixture
 * stores English as the saved language before it asks for the manager, so tests begin in a known
 * language whatever the machine uses. Most tests write currentLanguage directly, while the test of
 * the listener and the renewal hook goes through SetCurrentLanguage. The last test removes the
 * saved choice so that the environment decides.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/KeyValueStore.h"
#include "haLocalizationListener.h"
#include "haLocalizationManager.h"
#include "haPlayerProfile.h"
#include "haTestContent.h"

namespace {

using Language = haLocalizationManager::Language;

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("localization");
        eng::KeyValueStore::shared().setInt("language", static_cast<int>(Language::En));
        strings = haLocalizationManager::Instance();
    }
    // The hook is static and may hold a lambda that refers to a test's local variables, so it is
    // cleared before another test can trigger it.
    void TearDown() override { haLocalizationManager::SetRenewScenesHook(nullptr); }

    haLocalizationManager* strings = nullptr;
};

TEST_F(LocalizationTest, ReturnsTheTextOfTheCurrentLanguage) {
    struct Case {
        Language language;
        int id;
        const char* text;
    };
    // Id 5 has a text in Russian alone, and English gives an empty string for it instead of
    // falling back to another language.
    const Case cases[] = {
        {Language::En, 1, "Quick game"},
        {Language::Ru, 1, "Быстрая игра"},
        {Language::By, 1, "Хуткая гульня"},
        // A later element with the same id replaces the earlier one.
        {Language::En, 4, "Rules of this game!!"},
        {Language::Ru, 5, "Только русский"},
        {Language::En, 5, ""},
        {Language::En, 6, ""},
    };
    for (const Case& c : cases) {
        strings->currentLanguage = c.language;
        EXPECT_STREQ(strings->GetString(c.id), c.text) << c.id << " in " << static_cast<int>(c.language);
    }
}

TEST_F(LocalizationTest, LengthEstimateDependsOnTheLanguage) {
    struct Case {
        Language language;
        int id;
        int length;
    };
    // The English results match the byte count, as with the 20 characters of text 4. The other two
    // equal half the bytes plus two: 20 / 2 + 2 = 12 and 28 / 2 + 2 = 16, so the result is an
    // estimate and not a letter count.
    const Case cases[] = {
        {Language::Ru, 3, 12},  // ten Cyrillic letters, 20 bytes
        {Language::En, 4, 20},
        {Language::En, 3, 11},
        {Language::By, 3, 16},  // 28 bytes
    };
    for (const Case& c : cases) {
        strings->currentLanguage = c.language;
        EXPECT_EQ(strings->GetStringLenth(c.id), c.length) << c.id << " in " << static_cast<int>(c.language);
    }
}

TEST_F(LocalizationTest, UnknownIdGivesAnEmptyTextThatStaysValid) {
    const char* text = strings->GetString(777);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(strings->GetStringLenth(777), 0);
    // Looking up an unknown id adds an entry for it. The lookup of 778 below may add another, and
    // the pointer returned for 777 must survive that, so the container must not move its values
    // when it grows.
    EXPECT_EQ(strings->strings.count(777), 1u);
    strings->GetString(778);
    EXPECT_STREQ(text, "");
}

TEST_F(LocalizationTest, MissingStringsFileLeavesEveryTextEmpty) {
    haTest::UseContent("model");
    // Instance() is asked again because the strings pointer was taken in SetUp, before the folder
    // changed.
    EXPECT_TRUE(haLocalizationManager::Instance()->strings.empty());
    EXPECT_STREQ(haLocalizationManager::Instance()->GetString(1), "");
}

class RecordingLanguageListener : public haLocalizationListener {
public:
    void OnLanguageChanged(Language language) override { heard.push_back(language); }
    std::vector<Language> heard;
};

TEST_F(LocalizationTest, OnlyAChangedLanguageRenewsTheScreensButTheListenerHearsEveryCall) {
    int renewals = 0;
    // Starts as Russian, which this test never sets, so finding Belarusian here proves that the
    // hook ran and that currentLanguage was already updated by then.
    Language languageDuringRenewal = Language::Ru;
    haLocalizationManager::SetRenewScenesHook([&] {
        ++renewals;
        languageDuringRenewal = strings->currentLanguage;
    });
    RecordingLanguageListener listener;
    strings->listener = &listener;

    strings->SetCurrentLanguage(Language::En);
    EXPECT_EQ(renewals, 0);
    strings->SetCurrentLanguage(Language::By);
    EXPECT_EQ(renewals, 1);
    EXPECT_EQ(languageDuringRenewal, Language::By);
    EXPECT_STREQ(strings->GetString(2), "Кампанія");
    EXPECT_EQ(listener.heard, (std::vector<Language>{Language::En, Language::By}));
    // The listener is a local object, so the manager must let go of it before it is destroyed.
    strings->listener = nullptr;
}

TEST_F(LocalizationTest, FirstStartFollowsTheDeviceLanguage) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    // LC_ALL wins over LANG, and so does LC_MESSAGES. An empty value counts as not set, and with
    // all three empty the result is English. The fourth case shows that the language part decides,
    // not the region: ru_BY gives Russian.
    const Case cases[] = {
        {"", "", "ru_RU.UTF-8", Language::Ru},
        {"", "", "en_GB.UTF-8", Language::En},
        {"en_US.UTF-8", "", "ru_RU.UTF-8", Language::En},
        {"", "ru_BY.UTF-8", "en_US.UTF-8", Language::Ru},
        {"", "", "", Language::En},
    };
    for (const Case& c : cases) {
        // The variables are set before Instance() is called, since the manager picks its language
        // when it is created. The last argument overwrites values inherited from the machine.
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_MESSAGES", c.lcMessages, 1);
        setenv("LANG", c.lang, 1);
        haTest::UseContent("localization");
        // Forgetting the managers saved the profile; start from a store that was never written.
        std::filesystem::remove(haTest::ScratchStorePath());
        eng::KeyValueStore::shared().setPath(haTest::ScratchStorePath());
        EXPECT_EQ(haLocalizationManager::Instance()->currentLanguage, c.expected) << c.lcAll << "|" << c.lang;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
}

}  // namespace
