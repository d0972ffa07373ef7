/*
 * Plays one piece of music at a time and cached effects through SDL_mixer. If the constructor
 * opens no device, open_ stays false and the playing calls return at once. Files that fail to load
 * go into missing_, so they are not tried or logged again. Effects stay loaded until end, after
 * which playing can go on, since the device closes in the destructor.
 */
#include "sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "core/Log.h"

namespace eng {

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info("no audio (%s); the game runs silent", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Log::info("no audio device (%s); the game runs silent", Mix_GetError());
        // Undone here because the destructor does nothing while open_ is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    // Music and chunks are freed while the mixer is still open.
    end();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::reportMissing(const std::string& fullPath) {
    if (missing_.insert(fullPath).second)
        Log::error("sound \"%s\" could not be loaded (%s); it is not played", fullPath.c_str(), Mix_GetError());
}

void SdlAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    if (!open_) return;
    stopMusic();
    // By now the old music has stopped, even if the new file is known to be missing.
    if (missing_.count(fullPath)) return;
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (!music_) {
        reportMissing(fullPath);
        return;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudioBackend::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioBackend::playEffect(const std::string& fullPath) {
    if (!open_ || missing_.count(fullPath)) return;
    Mix_Chunk*& chunk = effects_[fullPath];
    if (!chunk) chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        // The lookup above made an empty entry; removing it leaves loaded chunks alone in
        // effects_.
        effects_.erase(fullPath);
        reportMissing(fullPath);
        return;
    }
    Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudioBackend::end() {
    if (!open_) return;
    stopMusic();
    // Channels halt first, so none still plays a chunk that is being freed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
    effects_.clear();
}

}  // namespace eng
