/*
 * Passes every sound request to the shared audio engine and remembers which plays may still be
 * sounding. Single, looped and random effects all go through startEffect, where KDSoundMix decides
 * whether a file plays and at what gain. The list startEffect keeps is what applyGains walks, so a
 * volume change also reaches sounds already started. Loops are recorded a second time by path,
 * which lets them be stopped by name.
 */
#include "Depends/extend/KDAudioPlayer.h"

#include <algorithm>
#include <random>

#include "Depends/extend/KDSoundMix.h"
#include "stage.h"

namespace {
stage::AudioEngine* audio() { return stage::AudioEngine::getInstance(); }

unsigned int nextRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<unsigned int>(generator());
}
}  // namespace

KDAudioPlayer* KDAudioPlayer::getInstance() {
    static KDAudioPlayer* instance = new KDAudioPlayer();  // lives until the process ends
    return instance;
}

void KDAudioPlayer::playBackGroundMusic(const std::string& file) { audio()->playBackgroundMusic(file, true); }

void KDAudioPlayer::pauseBackGroundMusic() { audio()->pauseBackgroundMusic(); }

void KDAudioPlayer::resumeBackGroundMusic() { audio()->resumeBackgroundMusic(); }

// Returns 0 without asking the engine when KDSoundMix turns the file down.
unsigned int KDAudioPlayer::startEffect(const std::string& file, bool loop) {
    if (!kids::KDSoundMix::shouldPlay(file)) return 0;
    // Ended plays are forgotten here, so the list holds only what may still sound.
    m_vLivePlays.erase(std::remove_if(m_vLivePlays.begin(), m_vLivePlays.end(),
                                      [](const LivePlay& p) { return !audio()->isEffectPlaying(p.id); }),
                       m_vLivePlays.end());
    const unsigned int id = audio()->playEffect(file, loop, 1.0f, 0.0f, kids::KDSoundMix::gainFor(file));
    // An id of 0 marks a play that did not start, so there is nothing to adjust later.
    if (id != 0) m_vLivePlays.push_back({id, file});
    return id;
}

void KDAudioPlayer::applyGains() {
    for (const LivePlay& p : m_vLivePlays) audio()->setEffectGain(p.id, kids::KDSoundMix::gainFor(p.file));
}

void KDAudioPlayer::playEffect(const std::string& file) { startEffect(file, false); }

int KDAudioPlayer::playEffectLoop(const std::string& file) {
    const int id = static_cast<int>(startEffect(file, true));
    m_mapLoopEffects[file] = id;
    return id;
}

void KDAudioPlayer::stopEffectLoop(int soundId) { audio()->stopEffect(static_cast<unsigned int>(soundId)); }

void KDAudioPlayer::stopEffectLoop(const std::string& file) {
    auto it = m_mapLoopEffects.find(file);
    if (it == m_mapLoopEffects.end()) return;
    const int id = it->second;
    // Forgotten before the stop, so a second stop by the same name returns early.
    m_mapLoopEffects.erase(it);
    stopEffectLoop(id);
}

void KDAudioPlayer::stopAllEffects() { audio()->stopAllEffects(); }

void KDAudioPlayer::playEffectRandom(const std::string& base, unsigned int count) {
    if (count == 0) {
        // There is no family member to pick; the modulo below would divide by zero.
        stage::log("KDAudioPlayer::playEffectRandom() %s with a count of 0 plays nothing", base.c_str());
        return;
    }
    // The remainder is 0 to count - 1, and adding 1 makes it 1 to count: with a count of 3, a draw
    // of 7 gives 7 % 3 + 1 = 2.
    const unsigned int k = nextRandom() % count + 1;
    playEffect(base + std::to_string(k) + m_strExtension);
}
