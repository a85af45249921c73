// Audio engine bookkeeping on SDL's dummy driver (a real mixer with no sound card), plus the
// no-device path. Sounds are small WAV files written by the test.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "stage/audio/audio_engine.h"
#include "stage/base/log.h"

namespace {

namespace fs = std::filesystem;
using stage::AudioEngine;

// A mono 16-bit WAV of `seconds` of a quiet square wave.
void writeWav(const fs::path& path, float seconds) {
    // The sample count is cut to a whole number: 0.5 s gives 11025 samples and 0.05 s gives 1102.
    const uint32_t rate = 22050, samples = uint32_t(rate * seconds);
    std::vector<int16_t> data(samples);
    // The sign flips every 25 samples, so a full wave takes 50, which is 441 Hz at this rate.
    for (uint32_t i = 0; i < samples; ++i) data[i] = (i / 25) % 2 ? 2000 : -2000;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The size counts what follows this field: 36 bytes of header plus two per sample, so 22086
    // for the 0.5 s file.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: one channel of two-byte samples at 22050 Hz makes 44100.
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size() * 2));
}

// The engine is a single shared object that outlives each test, so the fixture closes it and
// resets its volumes around every one. The sound files are written once for the suite, in a folder
// named after the process so that runs side by side do not share it.
class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir() = fs::temp_directory_path() / ("glimmerly-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir());
        writeWav(dir() / "loop.wav", 0.5f);
        writeWav(dir() / "blip.wav", 0.05f);
        // A file that exists but cannot be decoded, which is a different failure from a file that
        // is missing.
        std::ofstream(dir() / "broken.mp3") << "this is not a sound";
    }
    static void TearDownTestSuite() { fs::remove_all(dir()); }

    void SetUp() override {
        // SDL reads the driver name when the device is opened, so this has to be set before a test
        // plays its first sound.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio()->end();  // start every test from a closed device
        audio()->setEffectsVolume(1);
        audio()->setBackgroundMusicVolume(1);
        // Installed after the device is closed and the volumes reset, so m_lines holds only what
        // is logged from here on.
        stage::setLogHook([this](const std::string& line) { m_lines.push_back(line); });
    }
    void TearDown() override {
        audio()->end();
        // The hook captures this fixture, so it must be removed before the fixture is destroyed.
        stage::setLogHook(nullptr);
    }

    static fs::path& dir() {
        static fs::path d;
        return d;
    }
    static std::string file(const char* name) { return (dir() / name).string(); }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    // Counts lines, not occurrences: each comparison adds 0 or 1, so a line naming the text twice
    // counts once.
    int linesMentioning(const std::string& what) const {
        int n = 0;
        for (const auto& l : m_lines) n += l.find(what) != std::string::npos;
        return n;
    }

    // Mixer volume (0..128) of every channel now playing.
    static std::vector<int> playingChannelVolumes() {
        std::vector<int> v;
        // An argument of -1 only asks for the number of channels, and Mix_Volume below likewise
        // reads without changing anything. Mix_Playing also counts paused channels.
        int channels = Mix_AllocateChannels(-1);
        for (int ch = 0; ch < channels; ++ch)
            if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
        return v;
    }

    std::vector<std::string> m_lines;
};

TEST_F(AudioTest, LoopedEffectsGetDistinctIdsAndStopByIdOrAll) {
    // Looped, because half a second of sound could otherwise end by itself before the checks are
    // done.
    unsigned a = audio()->playEffect(file("loop.wav"), true);
    unsigned b = audio()->playEffect(file("loop.wav"), true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio()->isEffectPlaying(a));
    EXPECT_TRUE(audio()->isEffectPlaying(b));
    EXPECT_EQ(playingChannelVolumes().size(), 2u) << "both loops are really on the mixer";

    audio()->stopEffect(a);
    EXPECT_FALSE(audio()->isEffectPlaying(a));
    EXPECT_TRUE(audio()->isEffectPlaying(b)) << "stopping one id leaves the other";
    audio()->stopEffect(a);  // stopping twice is harmless

    audio()->pauseEffect(b);
    // A paused effect reports that it is not playing, yet its id stays good for resuming.
    EXPECT_FALSE(audio()->isEffectPlaying(b));
    audio()->resumeEffect(b);
    EXPECT_TRUE(audio()->isEffectPlaying(b));

    unsigned c = audio()->playEffect(file("loop.wav"), true);
    audio()->stopAllEffects();
    EXPECT_FALSE(audio()->isEffectPlaying(b));
    EXPECT_FALSE(audio()->isEffectPlaying(c));
    EXPECT_TRUE(playingChannelVolumes().empty());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_lines.empty()) << m_lines.front();
}

TEST_F(AudioTest, OneShotEffectEndsByItselfAndItsIdIsNotReused) {
    unsigned id = audio()->playEffect(file("blip.wav"));
    ASSERT_NE(id, 0u);
    // The dummy driver consumes sound at about real speed; 0.05 s of sound ends well within this.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline keeps a sound that never finishes from hanging the test; the check after the
    // loop then fails.
    while (audio()->isEffectPlaying(id) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    unsigned next = audio()->playEffect(file("loop.wav"), true);
    EXPECT_NE(next, id);
    // The new play most likely took the freed channel: the old id must not reach it.
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    // Stopping the finished id must not silence the newer sound, even if both were given the same
    // mixer channel.
    audio()->stopEffect(id);
    EXPECT_TRUE(audio()->isEffectPlaying(next));
}

TEST_F(AudioTest, VolumesActOnSoundAlreadyPlaying) {
    unsigned full = audio()->playEffect(file("loop.wav"), true);
    // The last argument is this play's own gain, half of full.
    unsigned half = audio()->playEffect(file("loop.wav"), true, 1.0f, 0.0f, 0.5f);
    ASSERT_NE(full, 0u);
    ASSERT_NE(half, 0u);
    audio()->setEffectsVolume(0.5f);
    std::vector<int> v = playingChannelVolumes();
    // Which play got which channel is not promised, so the volumes are sorted before comparing. On
    // the mixer's scale of 128 they are 128 x 0.5 x 0.5 = 32 and 128 x 0.5 x 1 = 64.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{32, 64})) << "effects volume times each play's gain";
    audio()->setEffectsVolume(0);
    // Two zeros and not an empty list: at volume 0 the loops go on silently and are not stopped.
    EXPECT_EQ(playingChannelVolumes(), (std::vector<int>{0, 0}));

    audio()->playBackgroundMusic(file("loop.wav"), true);
    audio()->setBackgroundMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.8f);
    // 0.8 x 128 is 102.4, cut to 102; the -1 only reads the mixer's music volume.
    EXPECT_EQ(Mix_VolumeMusic(-1), 102);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "a volume change does not restart or stop";
}

TEST_F(AudioTest, VolumesAreClampedToZeroToOne) {
    struct Case {
        float in, want;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {3, 1}};
    // Effects and music take the same limits: -0.5 is stored as 0 and 3 as 1, while 0.25 passes
    // unchanged.
    for (const Case& c : cases) {
        audio()->setEffectsVolume(c.in);
        audio()->setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.want) << c.in;
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.want) << c.in;
    }
}

TEST_F(AudioTest, MusicPlaysPausesResumesAndStops) {
    audio()->playBackgroundMusic(file("loop.wav"), true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getCurrentMusic(), file("loop.wav"));
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Asks the mixer itself, to tell a real pause from a stop, since the engine answers "not
    // playing" to both.
    EXPECT_TRUE(Mix_PausedMusic());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(audio()->getCurrentMusic(), "");
    audio()->resumeBackgroundMusic();  // nothing to resume after a stop
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, MissingOrUnreadableSoundsAreSilentAndLoggedOncePerFile) {
    const std::string missing = file("nowhere.mp3"), broken = file("broken.mp3");
    // Three rounds over both files make six failed plays, each returning the id 0, but only one
    // log line per file.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio()->playEffect(missing), 0u);
        EXPECT_EQ(audio()->playEffect(broken, true), 0u);
    }
    EXPECT_EQ(linesMentioning("nowhere.mp3"), 1);
    EXPECT_EQ(linesMentioning("broken.mp3"), 1);

    // Good music is started first, so the failed request that follows has something to silence.
    audio()->playBackgroundMusic(file("loop.wav"));
    audio()->playBackgroundMusic(missing);
    audio()->playBackgroundMusic(missing);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "asked-for music is missing: silence";
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(audio()->getCurrentMusic(), "");
    // Still one line after three effect plays and two music plays: effects and music share the
    // record of what was reported.
    EXPECT_EQ(linesMentioning("nowhere.mp3"), 1);

    audio()->playBackgroundMusic(broken);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(linesMentioning("broken.mp3"), 1) << "already reported as an effect";
}

TEST_F(AudioTest, WithoutADeviceTheBookkeepingStillWorks) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Closing the device makes the next play open it again, this time with a driver name that SDL
    // does not know.
    audio()->end();
    unsigned a = audio()->playEffect(file("loop.wav"), true);
    unsigned b = audio()->playEffect(file("loop.wav"), true);
    // Two plays without a device still give one line, not one for each play.
    EXPECT_EQ(linesMentioning("AudioEngine"), 1) << "one line says sound is off";
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio()->isEffectPlaying(a));
    audio()->stopEffect(a);
    EXPECT_FALSE(audio()->isEffectPlaying(a));
    EXPECT_TRUE(audio()->isEffectPlaying(b));
    EXPECT_EQ(audio()->playEffect(file("nowhere.mp3")), 0u) << "a missing file is still missing";

    // Volume, music name and pause state are kept by the engine itself, so they must answer the
    // same way with no mixer behind them.
    audio()->setEffectsVolume(0.3f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.3f);
    audio()->playBackgroundMusic(file("loop.wav"));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getCurrentMusic(), file("loop.wav"));
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The environment belongs to the whole process, so the working driver name is put back.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
