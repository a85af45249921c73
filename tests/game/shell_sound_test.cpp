// The sound setting (stored, read back by a fresh store, applied as volumes) and the random
// effect family.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "support/headless.h"

using kids::KDGameControllerBase;

namespace {

class SoundTest : public test_support::HeadlessTest {
public:
    stage::AudioEngine* audio() const { return stage::AudioEngine::getInstance(); }
    std::string storeText() const {
        std::ifstream in(stage::UserDefault::getFilePath());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        audio()->setPlayObserver([this](const std::string& file, bool) { m_played.insert(file); });
    }
    void TearDown() override {
        audio()->setPlayObserver(nullptr);
        HeadlessTest::TearDown();
    }
    // The names the audio engine was asked to play that start with base.
    std::set<std::string> playedNames(const std::string& base) const {
        std::set<std::string> names;
        for (const std::string& file : m_played) {
            if (file.rfind(base, 0) == 0) names.insert(file);
        }
        return names;
    }
    std::set<std::string> m_played;
};

}  // namespace

TEST_F(SoundTest, FirstStartIsOnAndATogglePersists) {
    KDGameControllerBase* controller = KDGameControllerBase::getInstance();
    EXPECT_TRUE(controller->getSoundState());  // nothing stored yet
    controller->setSoundState(controller->getSoundState());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);

    // The home screen's toggle: the negation of the stored state.
    controller->setSoundState(!controller->getSoundState());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    // Flushed at once: the file holds it, and a store that reads the file again agrees.
    EXPECT_NE(storeText().find("\"music_state\": false"), std::string::npos) << storeText();
    stage::UserDefault::reload();
    EXPECT_FALSE(controller->getSoundState());

    controller->setSoundState(!controller->getSoundState());
    stage::UserDefault::reload();
    EXPECT_TRUE(controller->getSoundState());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
}

TEST_F(SoundTest, SwitchingOnDuringMusicKeepsItPlaying) {
    KDGameControllerBase* controller = KDGameControllerBase::getInstance();
    controller->setSoundState(false);
    KDAudioPlayer::getInstance()->playBackGroundMusic("bg/piano-bar.mp3");
    const bool playing = audio()->isBackgroundMusicPlaying();
    const std::string music = audio()->getCurrentMusic();
    controller->setSoundState(true);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.8f);
    EXPECT_EQ(audio()->isBackgroundMusicPlaying(), playing);  // not restarted, not stopped
    EXPECT_EQ(audio()->getCurrentMusic(), music);
    audio()->stopBackgroundMusic();
}

TEST_F(SoundTest, RandomEffectPicksFromTheFamily) {
    // Sounds that do not exist: asking for them is enough.
    KDAudioPlayer* player = KDAudioPlayer::getInstance();
    for (int i = 0; i < 200; ++i) player->playEffectRandom("shell-test/three_", 3);
    EXPECT_EQ(playedNames("shell-test/three_"),
              (std::set<std::string>{"shell-test/three_1.mp3", "shell-test/three_2.mp3",
                                     "shell-test/three_3.mp3"}));

    for (int i = 0; i < 20; ++i) player->playEffectRandom("shell-test/one_", 1);
    EXPECT_EQ(playedNames("shell-test/one_"), (std::set<std::string>{"shell-test/one_1.mp3"}));

    player->playEffectRandom("shell-test/none_", 0);
    EXPECT_TRUE(playedNames("shell-test/none_").empty());
    EXPECT_TRUE(logged("with a count of 0 plays nothing"));
}
