// Music and sound effects, on SDL2_mixer (the backend in sdl/; MP3, WAV, OGG). One background music track at
// a time; effects play on mixer channels and get an id per play. Volumes are 0..1 and act on sound already
// playing. A missing or unreadable file logs once per file and stays silent. When no audio device can be
// opened (or SDL's dummy driver is in use) the bookkeeping still works. The device is opened on the first
// play. SDL_mixer cannot change a channel's pitch, so the pitch argument is accepted and ignored; pan (-1
// left .. 1 right) and gain are applied.
#pragma once

#include <functional>
#include <string>

namespace stage {

class AudioEngine {
public:
    static AudioEngine* getInstance();

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& getCurrentMusic() const { return m_currentMusic; }
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);
    // Returns the play's id (never 0), or 0 when nothing could be played.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    // Changes the gain of a sound that is playing (0..1, under the effects volume); nothing
    // when the id has ended.
    void setEffectGain(unsigned int id, float gain);
    // The gain a playing sound was given, or -1 when the id is not playing.
    float getEffectGain(unsigned int id) const;
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    bool isEffectPlaying(unsigned int id) const;
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Closes the device and frees every sound.
    void end();

    // Told of every play request (the name as asked, and whether it is music), found or not.
    // Lets tests and the soak driver see what a screen asked to hear.
    using PlayObserver = std::function<void(const std::string& file, bool music)>;
    void setPlayObserver(const PlayObserver& observer) { m_observer = observer; }

private:
    AudioEngine();
    std::string m_currentMusic;
    float m_musicVolume = 1, m_effectsVolume = 1;
    PlayObserver m_observer;
    struct Impl;
    Impl* m_impl;
};

}  // namespace stage
