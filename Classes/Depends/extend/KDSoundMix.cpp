/*
 * Turns the stored volumes and the calm flag into a gain for each sound and into the engine's two
 * overall volumes. Volume reads prefer a value still being tried out over the stored one. The
 * setters change the value first and then have it applied: group volumes and calm mode through the
 * audio player, the music volume through the engine together with the sound switch.
 */
#include "Depends/extend/KDSoundMix.h"

#include <algorithm>
#include <cstring>

#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "stage.h"

namespace kids {

namespace {

stage::UserDefault* store() { return stage::UserDefault::getInstance(); }

// Values being tried out on a slider, not stored yet (negative: none). Every move of a finger
// writing the settings file would be slow and wear the disk for nothing.
float s_fTrying[3] = {-1, -1, -1};
// Any key other than the music and effects keys lands in the third slot, so a further volume key
// would need a slot of its own.
float& trying(const char* key) {
    if (std::strcmp(key, KDSoundMix::kMusicVolumeKey) == 0) return s_fTrying[0];
    return std::strcmp(key, KDSoundMix::kEffectsVolumeKey) == 0 ? s_fTrying[1] : s_fTrying[2];
}

const char* keyOf(KDSoundMix::Group group) {
    return group == KDSoundMix::Group::Voices ? KDSoundMix::kVoicesVolumeKey : KDSoundMix::kEffectsVolumeKey;
}

float storedVolume(const char* key) {
    // Zero is a real choice (silent), so only a negative value means that nothing is being tried.
    if (trying(key) >= 0) return trying(key);
    const float v = store()->getFloatForKey(key, 1.0f);
    // Only NaN differs from itself; it has to be caught here because clamp's comparisons would let
    // it through.
    return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f;  // NaN in a hand-edited file counts as unset
}

void setValue(const char* key, float volume, bool keep) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (!keep) {
        trying(key) = volume;
        return;
    }
    // A tried value left in place would go on hiding the stored one from storedVolume.
    trying(key) = -1;
    store()->setFloatForKey(key, volume);
    // The sound follows the choice for this session either way; the store has logged why.
    if (!store()->flush()) stage::log("KDSoundMix: the %s could not be stored", key);
}

}  // namespace

float KDSoundMix::getVolume(Group group) { return storedVolume(keyOf(group)); }

float KDSoundMix::getMusicVolume() { return storedVolume(kMusicVolumeKey); }

void KDSoundMix::setVolume(Group group, float volume, bool keep) {
    setValue(keyOf(group), volume, keep);
    KDAudioPlayer::getInstance()->applyGains();
}

void KDSoundMix::setMusicVolume(float volume, bool keep) {
    setValue(kMusicVolumeKey, volume, keep);
    applyEngineVolumes(KDGameControllerBase::getInstance()->getSoundState());
}

bool KDSoundMix::isCalm() { return store()->getBoolForKey(kCalmModeKey, false); }

void KDSoundMix::setCalm(bool calm) {
    store()->setBoolForKey(kCalmModeKey, calm);
    if (!store()->flush()) stage::log("KDSoundMix: the %s could not be stored", kCalmModeKey);
    KDAudioPlayer::getInstance()->applyGains();
}

KDSoundMix::Group KDSoundMix::groupOf(const std::string& file) {
    // A name shorter than the folder simply compares unequal and counts as an effect.
    return file.compare(0, std::char_traits<char>::length(kVoiceFolder), kVoiceFolder) == 0 ? Group::Voices
                                                                                            : Group::Effects;
}

float KDSoundMix::gainFor(const std::string& file) {
    const Group group = groupOf(file);
    const float volume = getVolume(group);
    // An effects volume of 0.8 gives 0.8 * 0.45 = 0.36 in calm mode. Voices keep their full volume
    // here, since shouldPlay already turns them away.
    if (group == Group::Effects && isCalm()) return volume * kCalmEffectsShare;
    return volume;
}

bool KDSoundMix::shouldPlay(const std::string& file) { return !(isCalm() && groupOf(file) == Group::Voices); }

void KDSoundMix::applyEngineVolumes(bool soundOn) {
    stage::AudioEngine* audio = stage::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(soundOn ? KDGameControllerBase::kMusicVolumeOn * getMusicVolume() : 0.0f);
    // The effects volume is left out because gainFor already contains it; multiplying here as well
    // would apply it twice.
    audio->setEffectsVolume(soundOn ? KDGameControllerBase::kEffectsVolumeOn : 0.0f);
}

}  // namespace kids
