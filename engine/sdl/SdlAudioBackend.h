/*
 * Declares the SDL_mixer implementation of the audio interface, naming the mixer's types ahead so
 * that users of the class need no SDL headers.
 */
#pragma once
#include <map>
#include <set>
#include <string>

#include "scene/AudioEngine.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace eng {

// SDL_mixer. When no audio device opens it says so once and plays nothing.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    bool isOpen() const { return open_; }

    void playMusic(const std::string& fullPath, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void playEffect(const std::string& fullPath) override;
    void stopAllEffects() override;
    void end() override;

private:
    void reportMissing(const std::string& fullPath);

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    // Owned chunks by full path, freed in end.
    std::map<std::string, Mix_Chunk*> effects_;
    // Full paths that failed to load; they are kept for the object's lifetime.
    std::set<std::string> missing_;
};

}  // namespace eng
