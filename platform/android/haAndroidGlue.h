#pragma once
#include <jni.h>

// The entry points the Java side of the Android application calls.
//
// System.loadLibrary("hatactics") runs JNI_OnLoad. The renderer class
//     org.hatactics.engine.GameRenderer
// declares
//     private static native void nativeInit(int width, int height);
// and calls it from onSurfaceCreated, every time the GL surface is created: at the first
// start and again whenever the surface comes back after the app was in the background.
extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_org_hatactics_engine_GameRenderer_nativeInit(JNIEnv* env, jclass renderer, jint width,
                                                                          jint height);
}

namespace haAndroidGlue {

// The JNI version JNI_OnLoad answers: 1.4.
constexpr jint kJniVersion = JNI_VERSION_1_4;

// The VM handed over by JNI_OnLoad, for calls back into Java.
JavaVM* GetJavaVm();
// The surface size in pixels given at the first start.
int GetSurfaceWidth();
int GetSurfaceHeight();
// Whether the application delegate exists (after the first nativeInit).
bool IsApplicationCreated();
// The activity is destroyed: the delegate goes, which saves the profile.
void DestroyApplication();

}  // namespace haAndroidGlue
