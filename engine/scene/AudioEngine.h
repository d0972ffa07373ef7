#pragma once
#include <string>
#include <vector>

namespace eng {

// What plays sound: SDL_mixer on the desktop; silent when there is no audio device.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Full paths. A file that cannot be played logs one line naming it.
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void playEffect(const std::string& fullPath) = 0;
    virtual void stopAllEffects() = 0;
    // Frees loaded sounds.
    virtual void end() = 0;
};

// The game's audio player. Paths are relative to the assets root. It keeps what it was last
// asked to do, which tests read back; without a backend it is silent but keeps that record.
class AudioEngine {
public:
    static AudioEngine& shared();

    void playBackgroundMusic(const std::string& path, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void playEffect(const std::string& path);
    void stopAllEffects();
    // Stops everything and frees the loaded sounds; the engine can be used again afterwards.
    void end();

    // The music asked for last ("" after stop or end).
    const std::string& getBackgroundMusic() const { return music_; }
    bool isBackgroundMusicLooping() const { return looping_; }
    // Music is set and not paused.
    bool isBackgroundMusicPlaying() const { return !music_.empty() && !paused_; }
    bool isBackgroundMusicPaused() const { return !music_.empty() && paused_; }
    // The effects asked for since the start or clearRecord, in order; only the latest
    // kRecordLimit / 2 .. kRecordLimit of them are kept.
    static constexpr size_t kRecordLimit = 1024;
    const std::vector<std::string>& getPlayedEffects() const { return effects_; }
    // The last of them, or "".
    const std::string& getLastEffect() const;
    int getStopAllEffectsCount() const { return stopAllCount_; }
    int getEndCount() const { return endCount_; }
    void clearRecord();

    // Not owned; null makes it silent. A backend that comes later (audio opens after the first
    // frame) starts the music asked for before it, paused if it was paused.
    void setBackend(AudioBackend* backend);

private:
    AudioBackend* backend_ = nullptr;
    std::string music_;
    bool looping_ = false;
    bool paused_ = false;
    std::vector<std::string> effects_;
    int stopAllCount_ = 0;
    int endCount_ = 0;
};

}  // namespace eng
