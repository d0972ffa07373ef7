#include "haAndroidGlue.h"

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "haAppDelegate.h"
#include "scene/Director.h"
#include "scene/RenderBackend.h"

namespace {

JavaVM* javaVm = nullptr;
// Lives from the first surface to the activity's end; never a second one.
haAppDelegate* application = nullptr;
int surfaceWidth = 0;
int surfaceHeight = 0;

void StartApplication(int width, int height) {
    surfaceWidth = width;
    surfaceHeight = height;
    application = new haAppDelegate;
    if (!application->applicationDidFinishLaunching()) {
        eng::Log::error("android: the application did not start");
        haAndroidGlue::DestroyApplication();
    }
}

// The GL context went with the old surface: everything the renderer holds on the GPU is
// made again, then the game hears that it is back.
void RestoreSurface() {
    eng::Director::shared().getRenderBackend().reloadTextures();
    eng::NotificationCenter::shared().post("event_come_to_foreground");
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    javaVm = vm;
    return haAndroidGlue::kJniVersion;
}

JNIEXPORT void JNICALL Java_org_hatactics_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    if (application)
        RestoreSurface();
    else
        StartApplication(width, height);
}

}  // extern "C"

namespace haAndroidGlue {

JavaVM* GetJavaVm() { return javaVm; }

int GetSurfaceWidth() { return surfaceWidth; }

int GetSurfaceHeight() { return surfaceHeight; }

bool IsApplicationCreated() { return application != nullptr; }

void DestroyApplication() {
    haAppDelegate* ending = application;
    application = nullptr;
    delete ending;
}

}  // namespace haAndroidGlue
