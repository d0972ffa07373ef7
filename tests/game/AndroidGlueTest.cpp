/*
 * Drives the Android entry points as plain function calls and checks how the application starts
 * and how it comes back when its surface is made again. The first nativeInit call creates the
 * application and shows the main menu; later ones keep both, reload textures and post a
 * notification. The fixture counts those posts, and a counting render backend counts the reloads.
 * The tests are built only where the glue header can be found.
 */
#if __has_include("haAndroidGlue.h")
#include "haAndroidGlue.h"

#include "core/NotificationCenter.h"
#include "haMainMenuScreen.h"
#include "haScreenTest.h"
#include "scene/RenderBackend.h"

namespace {

// Draws nothing and counts how often it was asked to make its textures again.
class ReloadCountingBackend : public eng::RenderBackend {
public:
    eng::Texture* loadTexture(const std::string&) override { return nullptr; }
    eng::TextImage renderText(const eng::TextRequest&) override { return {}; }
    float getPixelScale() const override { return 1; }
    void reloadTextures() override { ++reloads; }
    void beginFrame() override {}
    void drawTexture(eng::Texture*, const eng::Rect&, const eng::Size&, const eng::AffineTransform&,
                     const eng::Color4B&) override {}
    void drawTriangles(eng::Texture*, const std::vector<eng::TexturedVertex>&, const eng::Color4B&) override {}
    void fillRect(const eng::Rect&, const eng::Color4B&) override {}
    void endFrame() override {}
    bool saveScreenshot(const std::string&) override { return false; }

    int reloads = 0;
};

class AndroidGlueTest : public haScreenTest {
protected:
    void SetUp() override {
        haScreenTest::SetUp();
        // Registered with the fixture as owner, which lets TearDown remove it by the same pointer.
        // The lambda writes to a member, so it must be gone before the fixture is.
        eng::NotificationCenter::shared().addObserver(this, "event_come_to_foreground", [this] { ++foregroundPosts; });
    }
    void TearDown() override {
        eng::NotificationCenter::shared().removeAllObservers(this);
        haAndroidGlue::DestroyApplication();
        eng::Director::shared().setRenderBackend(nullptr);
        haScreenTest::TearDown();
    }
    static void SurfaceCreated(int width, int height) {
        // Passes null for the JNI environment and class, so this path through nativeInit has to
        // work without calling back into Java.
        Java_org_hatactics_engine_GameRenderer_nativeInit(nullptr, nullptr, width, height);
    }

    int foregroundPosts = 0;
};

TEST_F(AndroidGlueTest, LoadingKeepsTheVmAndAnswersJniOnePointFour) {
    int vmStandIn = 0;
    // Only the address counts: it is stored and compared, never used as a real VM.
    JavaVM* vm = reinterpret_cast<JavaVM*>(&vmStandIn);
    // JNI versions hold the major number in the upper 16 bits and the minor in the lower, so this
    // value is 1.4. The VM takes it as the version the library needs.
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), 0x00010004);
    EXPECT_EQ(haAndroidGlue::GetJavaVm(), vm);
}

TEST_F(AndroidGlueTest, TheFirstSurfaceStartsTheGameOnTheMainMenu) {
    SurfaceCreated(1080, 1920);
    ASSERT_TRUE(haAndroidGlue::IsApplicationCreated());
    EXPECT_NE(eng::Application::shared(), nullptr);
    EXPECT_EQ(haAndroidGlue::GetSurfaceWidth(), 1080);
    EXPECT_EQ(haAndroidGlue::GetSurfaceHeight(), 1920);
    ASSERT_TRUE(haScreenManager::Exists());
    EXPECT_EQ(eng::Director::shared().getRunningScene(),
              haScreenManager::Instance()->GetScene(haScreenManager::Scenes::MainMenuScene));
    EXPECT_NE(ScreenOf<haMainMenuScreen>(haScreenManager::Scenes::MainMenuScene), nullptr);
    // Starting up is not a return from the background, so the first surface must post nothing.
    EXPECT_EQ(foregroundPosts, 0);
}

TEST_F(AndroidGlueTest, ARecreatedSurfaceReloadsTexturesAndPostsOnceWithoutASecondDelegate) {
    SurfaceCreated(1080, 1920);
    eng::Application* first = eng::Application::shared();
    eng::Scene* menu = eng::Director::shared().getRunningScene();
    ReloadCountingBackend backend;
    // Swapped in after the first surface, so its counter starts at 0 and sees just the surfaces
    // that follow.
    eng::Director::shared().setRenderBackend(&backend);

    SurfaceCreated(720, 1280);
    // The running scene and the application object must be the same ones as before; a second
    // delegate would restart the game and lose the player's place.
    EXPECT_EQ(eng::Application::shared(), first);
    EXPECT_EQ(backend.reloads, 1);
    EXPECT_EQ(foregroundPosts, 1);
    EXPECT_EQ(eng::Director::shared().getRunningScene(), menu);
    EXPECT_EQ(haAndroidGlue::GetSurfaceWidth(), 1080) << "the game keeps the size it started with";

    // A third surface adds exactly one more reload and one more post, which shows that observers
    // and reloads don't pile up from one surface to the next.
    SurfaceCreated(720, 1280);
    EXPECT_EQ(backend.reloads, 2);
    EXPECT_EQ(foregroundPosts, 2);
}

}  // namespace
#endif
