// The loudness check refuses what a child would hear as wrong: a sound far too loud (and clipping),
// a silent one, music far too quiet; it passes a sound made at its level. Fixtures are encoded with
// lame, the encoder of the real set, and decoded as the game decodes them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "checks.h"
#include "levels.h"
#include "normalise.h"
#include "render.h"
#include "wav.h"

namespace fs = std::filesystem;

namespace {

// One second of a 440 Hz tone at `amplitude` (0 gives silence), 44.1 kHz stereo.
levels::Pcm tone(double amplitude, double seconds = 1.0) {
    levels::Pcm p;
    size_t frames = static_cast<size_t>(seconds * p.rate);
    for (size_t f = 0; f < frames; ++f) {
        float v = static_cast<float>(amplitude * std::sin(2 * M_PI * 440.0 * f / p.rate));
        p.samples.push_back(v);
        p.samples.push_back(v);
    }
    return p;
}

class LevelsCheck : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("levels_test_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "ui");
        fs::create_directories(root / "bg");
    }
    void TearDown() override { fs::remove_all(root); }

    void encode(const std::string& name, const levels::Pcm& p) {
        wav::Audio a{p.channels, p.rate, {}};
        for (float s : p.samples)
            a.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767)));
        std::string wavPath = (root / "in.wav").string(), mp3 = (root / name).string();
        ASSERT_TRUE(wav::write(wavPath, a));
        ASSERT_EQ(render::run({"lame", "--silent", "-b", "128", wavPath, mp3}, (root / "lame.log").string()),
                  0);
        fs::remove(wavPath);
    }

    // The problem line about `name`, or "" when there is none.
    std::string problemOf(const std::string& name) {
        problems.clear();
        measured = assetcheck::measureSounds(root.string(), problems);
        for (const auto& p : problems)
            if (p.find("audio/" + name + ":") == 0) return p;
        return "";
    }

    fs::path root;
    assetcheck::Problems problems;
    std::vector<assetcheck::SoundLevel> measured;
};

TEST_F(LevelsCheck, RefusesLoudSilentAndQuietSoundsNamingFileAndFigure) {
    encode("ui/loud.mp3", tone(0.99));
    encode("ui/silent.mp3", tone(0));
    encode("bg/quiet.mp3", tone(0.01, 4));
    struct Case {
        const char* name;
        const char* expected;  // part of the problem line
    } cases[] = {
        {"ui/loud.mp3", "effect momentary maximum -1."},
        {"ui/silent.mp3", "effect momentary maximum -inf LUFS: silent"},
        {"bg/quiet.mp3", "music integrated loudness -4"},
    };
    for (const auto& c : cases) {
        std::string p = problemOf(c.name);
        EXPECT_NE(p.find(c.expected), std::string::npos) << c.name << ": " << p;
    }
    EXPECT_NE(problemOf("bg/quiet.mp3").find("outside -20.0 +- 1.0 LU"), std::string::npos);
}

TEST_F(LevelsCheck, PassesASoundAtItsLevel) {
    // A tone scaled to exactly the effect level, from its own measurement.
    levels::Pcm p = tone(0.1);
    levels::Figures f;
    std::string error;
    ASSERT_TRUE(levels::measure(p, f, error)) << error;
    double gain = std::pow(10.0, (levels::targetOf(levels::Group::Effect) - f.momentaryMax) / 20);
    for (float& s : p.samples) s = static_cast<float>(s * gain);
    encode("ui/right.mp3", p);
    EXPECT_EQ(problemOf("ui/right.mp3"), "");
    ASSERT_EQ(measured.size(), 1u);
    // lame moves a pure tone by about half a dB; the rule allows 1 LU.
    EXPECT_NEAR(measured[0].figures.momentaryMax, -16.0, 0.6);
}

TEST(LevelsRule, JudgesEachGroupByItsOwnFigure) {
    using levels::Group;
    struct Case {
        Group group;
        levels::Figures f;     // integrated, momentary max, true peak, seconds
        const char* expected;  // "" for a sound that keeps its rule
    } cases[] = {
        {Group::Music, {-20.4, -15, -6, 30}, ""},
        {Group::Music, {-16.0, -12, -6, 30}, "music integrated loudness -16.0 LUFS, outside -20.0"},
        {Group::Effect, {-22.0, -16.5, -4, 0.6}, ""},  // a short effect goes by its loudest 400 ms
        {Group::Effect, {-16.0, -13.0, -4, 0.6}, "effect momentary maximum -13.0 LUFS"},
        {Group::Effect, {-16.2, -12.0, -4, 8.0}, ""},  // a long one by its integrated loudness
        {Group::Voice, {-16.0, -13, -0.4, 1.2}, "true peak -0.4 dBTP, above -1.0 dBTP"},
        {Group::Voice, {-14.8, -13, -3, 1.2}, "voice integrated loudness -14.8 LUFS, outside -16.0"},
        {Group::Unknown, {-16, -16, -3, 1}, "not under bg/, ui/ or update_v11/"},
    };
    for (const auto& c : cases) {
        std::string verdict = levels::judge(c.group, c.f);
        if (*c.expected == 0)
            EXPECT_EQ(verdict, "") << levels::nameOf(c.group);
        else
            EXPECT_NE(verdict.find(c.expected), std::string::npos) << verdict;
    }
}

TEST(Normalise, LimiterHoldsItsCeilingAndLeavesQuietPartsAlone) {
    // A quiet tone with a loud burst in its middle second.
    levels::Pcm p = tone(0.1, 3);
    for (size_t i = p.samples.size() / 3; i < 2 * p.samples.size() / 3; ++i) p.samples[i] *= 9.5f;
    const levels::Pcm before = p;
    normalise::limit(p, 0.5f);
    float loudest = 0;
    for (float s : p.samples) loudest = std::max(loudest, std::fabs(s));
    EXPECT_LE(loudest, 0.5f);
    EXPECT_GT(loudest, 0.45f);  // the burst is brought down to the ceiling, not below it
    // Well before the burst (the look-ahead is a few ms) nothing changes.
    for (size_t i = 0; i < p.samples.size() / 4; ++i) ASSERT_EQ(p.samples[i], before.samples[i]) << i;
}

TEST(Normalise, BringsAPeakySoundToItsLevelUnderTheCeiling) {
    // Short clicks: loud peaks, little loudness, the hardest kind of effect to level.
    levels::Pcm p = tone(0, 0.6);
    for (size_t f = 0; f < p.samples.size() / 2; f += 4410)
        for (size_t k = 0; k < 60 && f + k < p.samples.size() / 2; ++k)
            p.samples[2 * (f + k)] = p.samples[2 * (f + k) + 1] = k % 2 ? 0.3f : -0.3f;
    levels::Figures f;
    std::string error;
    ASSERT_TRUE(
        normalise::apply(levels::Group::Effect, normalise::aimFor(levels::Group::Effect), p, f, error))
        << error;
    EXPECT_NEAR(f.momentaryMax, -16.0, 0.1);
    EXPECT_LE(f.truePeak, -2.0);
    levels::Pcm silent = tone(0);
    EXPECT_FALSE(
        normalise::apply(levels::Group::Effect, normalise::aimFor(levels::Group::Effect), silent, f, error));
}

TEST(LevelsRule, MeasuresMonoAsPlayedOnBothSpeakers) {
    levels::Pcm stereo = tone(0.1), mono{1, stereo.rate, {}};
    for (size_t i = 0; i < stereo.samples.size(); i += 2) mono.samples.push_back(stereo.samples[i]);
    levels::Figures s, m;
    std::string error;
    ASSERT_TRUE(levels::measure(stereo, s, error) && levels::measure(mono, m, error)) << error;
    EXPECT_NEAR(m.integrated, s.integrated, 0.05);
    EXPECT_NEAR(m.truePeak, s.truePeak, 0.05);
}

TEST(LevelsRule, GroupsFollowTheFolder) {
    EXPECT_EQ(levels::groupOf("bg/smiles.mp3"), levels::Group::Music);
    EXPECT_EQ(levels::groupOf("ui/gate_fill.mp3"), levels::Group::Effect);
    EXPECT_EQ(levels::groupOf("update_v11/Choose a nail.mp3"), levels::Group::Voice);
    EXPECT_EQ(levels::groupOf("other/x.mp3"), levels::Group::Unknown);
}

}  // namespace
