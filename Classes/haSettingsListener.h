#pragma once

// Sound and music switches of the match settings.
class haSettingsListener {
public:
    virtual void OnSoundChanged(bool on) = 0;
    virtual void OnMusicChanged(bool on) = 0;
};
