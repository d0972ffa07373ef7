/*
 * Records what the game asks for and forwards it to the backend when there is one. The music state
 * is updated whether or not a backend exists, which lets setBackend start the current music later.
 * Effects are recorded but not replayed.
 */
#include "scene/AudioEngine.h"

#include "core/Assets.h"

namespace eng {

AudioEngine& AudioEngine::shared() {
    // Never deleted, so the engine stays usable while other static objects are destroyed at exit.
    static auto* engine = new AudioEngine;
    return *engine;
}

void AudioEngine::setBackend(AudioBackend* backend) {
    backend_ = backend;
    if (!backend_ || music_.empty()) return;
    backend_->playMusic(Assets::fullPath(music_), looping_);
    // Comes after playMusic, since the new backend has no music to pause before that.
    if (paused_) backend_->pauseMusic();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    music_ = path;
    looping_ = loop;
    paused_ = false;
    if (backend_) backend_->playMusic(Assets::fullPath(path), loop);
}

void AudioEngine::pauseBackgroundMusic() {
    paused_ = true;
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    paused_ = false;
    if (backend_) backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    music_.clear();
    paused_ = false;
    if (backend_) backend_->stopMusic();
}

// At 1024 entries the oldest 512 are dropped in one go, so the list is shifted once per 512
// effects and not on each call.
void AudioEngine::playEffect(const std::string& path) {
    // The record is for reading back what was played lately; a long session must not grow it for ever.
    if (effects_.size() >= kRecordLimit) effects_.erase(effects_.begin(), effects_.begin() + kRecordLimit / 2);
    effects_.push_back(path);
    if (backend_) backend_->playEffect(Assets::fullPath(path));
}

void AudioEngine::stopAllEffects() {
    ++stopAllCount_;
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::end() {
    ++endCount_;
    music_.clear();
    paused_ = false;
    if (backend_) backend_->end();
}

const std::string& AudioEngine::getLastEffect() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return effects_.empty() ? none : effects_.back();
}

void AudioEngine::clearRecord() {
    effects_.clear();
    stopAllCount_ = 0;
    endCount_ = 0;
}

}  // namespace eng
