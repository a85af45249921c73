// The grown-ups' sound choices beside the sound switch: a volume each for music, effects and
// voices, and a calm mode (softer effects, no spoken prompts, no star burst). All are kept in the
// persistent key-value store. The sound switch ("music_state") stays the master: off is silent
// whatever the volumes say.
//
// The engine's music volume is the switch's music level times the music volume; the engine's
// effects volume stays the switch alone, and each effect or voice gets its group's volume as its
// own gain, so changing a volume reaches sounds that are already playing.
#pragma once

#include <string>

namespace kids {

class KDSoundMix {
public:
    enum class Group { Effects, Voices };

    static constexpr const char* kMusicVolumeKey = "volume_music";
    static constexpr const char* kEffectsVolumeKey = "volume_effects";
    static constexpr const char* kVoicesVolumeKey = "volume_voices";
    static constexpr const char* kCalmModeKey = "calm_mode";
    // Calm mode plays effects at this share of their volume.
    static constexpr float kCalmEffectsShare = 0.45f;
    // Spoken lines live in this folder of the sounds.
    static constexpr const char* kVoiceFolder = "update_v11/";

    // Stored values, each 0..1 (default 1); an out-of-range stored value is clamped.
    static float getVolume(Group group);
    static float getMusicVolume();
    // Applies the value to the sound that plays now. With `keep` it is also stored (and
    // flushed); without, it only lasts until the next kept value (a slider being dragged).
    static void setVolume(Group group, float volume, bool keep = true);
    static void setMusicVolume(float volume, bool keep = true);

    static bool isCalm();
    static void setCalm(bool calm);

    static Group groupOf(const std::string& file);
    // The gain a new play of `file` gets (0..1). Voices in calm mode are not played at all:
    // see shouldPlay.
    static float gainFor(const std::string& file);
    static bool shouldPlay(const std::string& file);

    // Sets the engine's music and effects volumes from the switch and the music volume.
    static void applyEngineVolumes(bool soundOn);
};

}  // namespace kids
