/*
 * Plays music and effects through SDL_mixer while keeping its own record of what is sounding, so
 * that callers get consistent answers even with no device. A play request resolves its name to a
 * full path, opens the device if that has not been tried, loads or reuses the sound, and starts
 * it. An effect is then entered in two tables that must agree: its id leads to a play, and the
 * play's channel leads back to the id. Later calls by id check that pairing first, because the
 * mixer ends sounds by itself and hands their channels to new ones.
 */
#include "stage/audio/audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stage/audio/sdl/alsa_messages.h"
#include "stage/audio/sdl/mixer_library.h"
#include "stage/base/log.h"
#include "stage/os/file_utils.h"

namespace stage {

namespace {

constexpr int kChannels = 32;

// NOT_TRIED lets the next play attempt to open the device; UNAVAILABLE remembers a failed attempt,
// so it is not repeated for each sound.
enum class Device { NOT_TRIED, OPEN, UNAVAILABLE };
enum class MusicState { STOPPED, PLAYING, PAUSED };

// The mixer's functions; called only while the device is open, which needs the library.
const MixerLibrary& mix() { return *mixerLibrary(); }

// Maps 0..1 onto the mixer's 0..128, rounding to nearest: 0.5 gives 64, and 1.7 is clamped to 128.
// A very small volume such as 0.003 rounds to 0 and is silent.
int toMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// Without a device every play is still recorded, so ids, volumes and the current music behave
// the same for the game; only the mixer calls are skipped.
struct AudioEngine::Impl {
    struct Play {
        // Only meaningful together with channelOwner: the number stays here after the sound has
        // ended, when the channel may already carry another play.
        int channel = -1;  // -1 when there is no device
        bool loop = false;
        bool paused = false;
        float gain = 1;
        // Full path, the same key as in `chunks`; unloadEffect uses it to find the plays that
        // depend on a chunk.
        std::string path;
    };

    Device device = Device::NOT_TRIED;
    MusicState musicState = MusicState::STOPPED;
    Mix_Music* music = nullptr;
    std::string musicPath;                               // full path of `music`
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by full path
    std::unordered_map<unsigned int, Play> plays;
    // Indexed by channel: the id of the play last started there, 0 for none.
    std::vector<unsigned int> channelOwner = std::vector<unsigned int>(kChannels, 0);
    // Holds names as the caller gave them, shared by music and effects and by all kinds of
    // failure, so a name is logged once whatever goes wrong with it later. close() empties it.
    std::unordered_set<std::string> failed;  // names already reported
    unsigned int nextId = 1;

    bool open() {
        if (device == Device::NOT_TRIED) {
            // Set before anything is attempted, so each early return below leaves the failure
            // remembered. Only close() brings back NOT_TRIED and with it another attempt.
            device = Device::UNAVAILABLE;
            routeAlsaMessagesToDebugLog();
            const char* why = "";
            if (!mixerLibrary(&why)) {
                log("AudioEngine: no sound library (%s); sound stays off", why);
                return false;
            }
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
                log("AudioEngine: no audio device (%s); sound stays off", SDL_GetError());
                return false;
            }
            mix().Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
                log("AudioEngine: cannot open audio (%s); sound stays off", Mix_GetError());
                // Undoes the steps that did succeed, latest first, since close() skips its mixer
                // and SDL calls for a device that is not OPEN.
                mix().Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return false;
            }
            mix().AllocateChannels(kChannels);
            device = Device::OPEN;
        }
        return device == Device::OPEN;
    }

    void close() {
        if (device == Device::OPEN) {
            // Channels and music are halted before their data is freed, and the data is freed
            // before the device closes.
            mix().HaltChannel(-1);
            mix().HaltMusic();
            if (music) mix().FreeMusic(music);
            for (auto& c : chunks) mix().FreeChunk(c.second);
            mix().CloseAudio();
            mix().Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        music = nullptr;
        musicPath.clear();
        chunks.clear();
        plays.clear();
        std::fill(channelOwner.begin(), channelOwner.end(), 0u);
        failed.clear();
        musicState = MusicState::STOPPED;
        // The next play opens the device afresh. nextId is deliberately left out of this reset:
        // ids handed out before the close do not soon come back to name a different sound.
        device = Device::NOT_TRIED;
    }

    // Logs the first failure for a name only: a screen that plays a missing click on every tap
    // must not flood the log.
    void reportOnce(const std::string& name, const char* what, const char* detail) {
        if (failed.insert(name).second)
            log("AudioEngine: %s %s%s%s", what, name.c_str(), detail[0] ? ": " : "", detail);
    }

    // The full path of a sound, or "" (reported) when it cannot be found.
    std::string resolve(const std::string& name) {
        std::string full = name.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(name);
        if (full.empty()) reportOnce(name, "cannot find sound", "");
        return full;
    }

    Mix_Chunk* chunkFor(const std::string& name, const std::string& full) {
        auto it = chunks.find(full);
        if (it != chunks.end()) return it->second;
        // The final 1 makes the mixer close the file stream itself, whether or not loading
        // succeeds.
        Mix_Chunk* c = mix().LoadWAV_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
        if (!c) {
            reportOnce(name, "cannot read sound", Mix_GetError());
            return nullptr;
        }
        chunks[full] = c;
        return c;
    }

    // With no device there is nothing to tell when a sound ends, so a one-shot counts as over at
    // once and a loop lasts until it is stopped. With a device the play must still own its channel
    // and the channel must be active; the mixer reports a paused channel as active, so paused
    // plays stay live.
    bool isLive(unsigned int id, const Play& p) const {
        if (device != Device::OPEN) return p.loop;
        return p.channel >= 0 && channelOwner[p.channel] == id && mix().Playing(p.channel);
    }

    // Forgets plays that have ended; called before each new play so the table stays small.
    void sweep() {
        for (auto it = plays.begin(); it != plays.end();) {
            if (isLive(it->first, it->second)) {
                ++it;
            } else {
                // The channel is released only if this play still owns it; otherwise the entry of
                // a newer play would be wiped.
                if (it->second.channel >= 0 && channelOwner[it->second.channel] == it->first)
                    channelOwner[it->second.channel] = 0;
                it = plays.erase(it);
            }
        }
    }

    unsigned int takeId() {
        unsigned int id = nextId++;
        if (nextId == 0) nextId = 1;  // 0 means "nothing played"
        // After the counter wraps, a long-running loop may still hold a low id. With 1 and 2 in
        // use, the search goes on to 3.
        while (plays.count(id)) {
            id = nextId++;
            if (nextId == 0) nextId = 1;
        }
        return id;
    }

    // Gives null for an unknown id and also for one whose sound has ended but has not been swept
    // yet. The pointer is into `plays`, so it must not be kept past an erase of that entry.
    Play* find(unsigned int id) {
        auto it = plays.find(id);
        if (it == plays.end() || !isLive(id, it->second)) return nullptr;
        return &it->second;
    }
    const Play* find(unsigned int id) const { return const_cast<Impl*>(this)->find(id); }
};

// Created on first use and not deleted here; end() is what gives back the device and the loaded
// sounds.
AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() : m_impl(new Impl()) {}

// --- music -------------------------------------------------------------------------------

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (m_observer) m_observer(file, true);
    Impl& d = *m_impl;
    std::string full = d.resolve(file);
    if (full.empty()) {
        // The game asked for other music; keeping the old one would be wrong, so go quiet.
        stopBackgroundMusic(false);
        return;
    }
    if (d.open()) {
        // Paths are compared, not names, so asking for the loaded track again skips the load and
        // just restarts it from the beginning.
        if (d.musicPath != full) {
            mix().HaltMusic();
            if (d.music) mix().FreeMusic(d.music);
            d.music = nullptr;
            // Cleared before loading, so that after a failed load the path does not claim a track
            // that is not there, and the next request tries again.
            d.musicPath.clear();
            d.music = mix().LoadMUS(full.c_str());
            if (!d.music) {
                d.reportOnce(file, "cannot read music", Mix_GetError());
                d.musicState = MusicState::STOPPED;
                m_currentMusic.clear();
                return;
            }
            d.musicPath = full;
        }
        mix().VolumeMusic(toMixVolume(m_musicVolume));
        // For music the count is the number of times to play, -1 meaning for ever; for effects
        // below it is the number of extra repeats, hence 0 there for a single play.
        if (mix().PlayMusic(d.music, loop ? -1 : 1) < 0) {
            d.reportOnce(file, "cannot play music", Mix_GetError());
            d.musicState = MusicState::STOPPED;
            m_currentMusic.clear();
            return;
        }
    }
    // Reached without a device too, so the track then counts as playing although nothing is heard.
    d.musicState = MusicState::PLAYING;
    m_currentMusic = file;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    Impl& d = *m_impl;
    if (d.device == Device::OPEN) {
        mix().HaltMusic();
        // Without releaseData the track stays loaded, and playing the same path again needs no
        // file access.
        if (releaseData && d.music) {
            mix().FreeMusic(d.music);
            d.music = nullptr;
            d.musicPath.clear();
        }
    }
    d.musicState = MusicState::STOPPED;
    m_currentMusic.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    Impl& d = *m_impl;
    if (d.musicState != MusicState::PLAYING) return;
    if (d.device == Device::OPEN) mix().PauseMusic();
    d.musicState = MusicState::PAUSED;
}

void AudioEngine::resumeBackgroundMusic() {
    Impl& d = *m_impl;
    if (d.musicState != MusicState::PAUSED) return;
    if (d.device == Device::OPEN) mix().ResumeMusic();
    d.musicState = MusicState::PLAYING;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    const Impl& d = *m_impl;
    if (d.musicState != MusicState::PLAYING) return false;
    // Music played once ends by itself.
    return d.device != Device::OPEN || mix().PlayingMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_impl->device == Device::OPEN) mix().VolumeMusic(toMixVolume(m_musicVolume));
}

// --- effects -----------------------------------------------------------------------------

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    Impl& d = *m_impl;
    if (d.device != Device::OPEN) return;
    for (auto& p : d.plays)
        if (d.isLive(p.first, p.second))
            mix().Volume(p.second.channel, toMixVolume(m_effectsVolume * p.second.gain));
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                     float gain) {
    // SDL_mixer has no resampling per channel, so pitch is accepted and ignored.
    if (m_observer) m_observer(file, false);
    Impl& d = *m_impl;
    std::string full = d.resolve(file);
    if (full.empty()) return 0;
    // Sweeping first clears the channels of ended sounds before the mixer is asked for a free one.
    d.sweep();
    Impl::Play play;
    play.loop = loop;
    play.gain = std::clamp(gain, 0.0f, 1.0f);
    play.path = full;
    if (d.open()) {
        Mix_Chunk* chunk = d.chunkFor(file, full);
        if (!chunk) return 0;
        int ch = mix().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (ch < 0 || ch >= kChannels) {
            // Every channel is busy: the new sound is dropped rather than cutting one off.
            if (ch >= 0) mix().HaltChannel(ch);
            return 0;
        }
        mix().Volume(ch, toMixVolume(m_effectsVolume * play.gain));
        // Centre leaves both sides at 255; panning only lowers the far side. A pan of 0.5 gives
        // left 128 and right 255, and -1 gives left 255 and right 0.
        float p = std::clamp(pan, -1.0f, 1.0f);
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
        mix().SetPanning(ch, left, right);  // also clears the panning of the channel's last sound
        play.channel = ch;
    }
    unsigned int id = d.takeId();
    if (play.channel >= 0) {
        // A sound can end between the sweep and the start of this one, leaving its play in the
        // table as owner of the channel just reused. That stale play is dropped here.
        unsigned int old = d.channelOwner[play.channel];
        if (old) d.plays.erase(old);
        d.channelOwner[play.channel] = id;
    }
    d.plays[id] = play;
    return id;
}

void AudioEngine::setEffectGain(unsigned int id, float gain) {
    Impl::Play* p = m_impl->find(id);
    if (!p) return;
    p->gain = std::clamp(gain, 0.0f, 1.0f);
    if (p->channel >= 0) mix().Volume(p->channel, toMixVolume(m_effectsVolume * p->gain));
}

float AudioEngine::getEffectGain(unsigned int id) const {
    const Impl::Play* p = m_impl->find(id);
    return p ? p->gain : -1.0f;
}

void AudioEngine::stopEffect(unsigned int id) {
    Impl& d = *m_impl;
    auto it = d.plays.find(id);
    if (it == d.plays.end()) return;
    int ch = it->second.channel;
    // The ownership check keeps a late stop for an ended sound from silencing whatever took over
    // its channel.
    if (d.device == Device::OPEN && ch >= 0 && d.channelOwner[ch] == id) {
        mix().HaltChannel(ch);
        d.channelOwner[ch] = 0;
    }
    d.plays.erase(it);
}

void AudioEngine::pauseEffect(unsigned int id) {
    Impl::Play* p = m_impl->find(id);
    if (!p || p->paused) return;
    if (p->channel >= 0) mix().Pause(p->channel);
    p->paused = true;
}

void AudioEngine::resumeEffect(unsigned int id) {
    Impl::Play* p = m_impl->find(id);
    if (!p || !p->paused) return;
    if (p->channel >= 0) mix().Resume(p->channel);
    p->paused = false;
}

void AudioEngine::stopAllEffects() {
    Impl& d = *m_impl;
    if (d.device == Device::OPEN) mix().HaltChannel(-1);
    d.plays.clear();
    std::fill(d.channelOwner.begin(), d.channelOwner.end(), 0u);
}

void AudioEngine::pauseAllEffects() {
    Impl& d = *m_impl;
    // Goes play by play rather than pausing all channels at once, so that each paused flag matches
    // its channel. pauseEffect erases nothing, which keeps this iteration valid.
    for (auto& p : d.plays) pauseEffect(p.first);
}

void AudioEngine::resumeAllEffects() {
    Impl& d = *m_impl;
    for (auto& p : d.plays) resumeEffect(p.first);
}

bool AudioEngine::isEffectPlaying(unsigned int id) const {
    auto it = m_impl->plays.find(id);
    if (it == m_impl->plays.end()) return false;
    // A paused effect answers false here although it is still live: its gain can be read and it
    // can be resumed.
    return m_impl->isLive(id, it->second) && !it->second.paused;
}

void AudioEngine::preloadEffect(const std::string& file) {
    Impl& d = *m_impl;
    std::string full = d.resolve(file);
    if (!full.empty() && d.open()) d.chunkFor(file, full);
}

void AudioEngine::unloadEffect(const std::string& file) {
    Impl& d = *m_impl;
    // Looked up directly instead of through resolve(), so unloading a file that does not exist
    // logs nothing.
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    auto it = d.chunks.find(full);
    // Chunks are loaded only with the device open, and close() empties the table, so a match here
    // also means that the mixer calls below are allowed.
    if (full.empty() || it == d.chunks.end()) return;
    // A chunk must not be freed while a channel still mixes it.
    for (auto p = d.plays.begin(); p != d.plays.end();) {
        if (p->second.path == full) {
            if (p->second.channel >= 0 && d.channelOwner[p->second.channel] == p->first) {
                mix().HaltChannel(p->second.channel);
                d.channelOwner[p->second.channel] = 0;
            }
            p = d.plays.erase(p);
        } else {
            ++p;
        }
    }
    // Catches channels that still refer to the chunk without a play in the table. The mixer may
    // name a chunk that has already finished; halting such a channel does no harm.
    for (int ch = 0; ch < kChannels; ++ch)
        if (mix().GetChunk(ch) == it->second) mix().HaltChannel(ch);
    mix().FreeChunk(it->second);
    d.chunks.erase(it);
}

// Volumes and the observer are kept, and a later play opens the device again.
void AudioEngine::end() {
    m_impl->close();
    m_currentMusic.clear();
}

}  // namespace stage
