// One way for every screen to make sound: background music, one-shot effects, looped effects
// that can be stopped by name, and an effect picked at random from a numbered family. Sound is
// never switched off by skipping calls; the sound setting works through the volumes
// (KDGameControllerBase). Each effect gets the gain of its group (effects or voices, KDSoundMix);
// only calm mode leaves the spoken prompts out.
#pragma once

#include <map>
#include <string>
#include <vector>

class KDAudioPlayer {
public:
    static KDAudioPlayer* getInstance();

    void playBackGroundMusic(const std::string& file);
    void pauseBackGroundMusic();
    void resumeBackGroundMusic();

    void playEffect(const std::string& file);
    // Plays the effect looping and remembers its id under the path (replacing an older id).
    int playEffectLoop(const std::string& file);
    void stopEffectLoop(int soundId);
    // Stops the effect looped under this path; nothing when there is none.
    void stopEffectLoop(const std::string& file);
    void stopAllEffects();
    // Plays base + k + ".mp3" for a uniform k in 1..count. A count of 0 plays nothing.
    void playEffectRandom(const std::string& base, unsigned int count);
    // Gives every effect and voice that is still playing the gain of its group now (after a
    // volume or calm-mode change, KDSoundMix).
    void applyGains();

private:
    KDAudioPlayer() = default;
    std::string m_strExtension = ".mp3";
    std::map<std::string, int> m_mapLoopEffects;
    // Plays that may still sound, with their file, so a volume change can reach them.
    struct LivePlay {
        unsigned int id;
        std::string file;
    };
    std::vector<LivePlay> m_vLivePlays;
    unsigned int startEffect(const std::string& file, bool loop);
};
