// The grown-ups' corner: the hold-to-open gate, the gate closing when the corner is left, the
// three volumes reaching sound that already plays and being kept (under the sound switch), and
// calm mode as the show screen and the voices honour it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "Depends/extend/KDSoundMix.h"
#include "framework/DisplayMetrics.h"
#include "gallery_support.h"
#include "layer/GalleryLayer.h"
#include "layer/GrownUpsGate.h"
#include "layer/GrownUpsLayer.h"
#include "layer/HoldGate.h"
#include "layer/ShareLayer.h"
#include "layer/VolumeSlider.h"
#include "support/headless.h"

using namespace stage;
using kids::KDSoundMix;

namespace {

// These tests drive the grown-ups' corner with simulated touches and read the result back from the
// gate, the audio engine and the settings file. The fixture turns the sound switch on and records
// the name of each sound the engine reports, so a test can ask how often a file was heard. A test
// opens the corner as a pushed scene, holds the gate until the corner shows, and only then works a
// slider or the calm switch. The gate, the volumes and calm mode are reached through static calls,
// so their state is shared beyond any one layer.
const char* const kEffect = "ui/button_common1.mp3";
const char* const kVoice = "update_v11/Choose a nail.mp3";

class GrownUpsTest : public gallery_test::ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        kids::KDGameControllerBase::getInstance()->setSoundState(true);
        AudioEngine::getInstance()->setPlayObserver(
            [this](const std::string& f, bool) { sounds.push_back(f); });
    }
    void TearDown() override {
        // The observer captures this fixture, while the engine is a shared instance that outlives
        // it. It has to be taken off before the fixture goes, or the next sound would write into a
        // dead list.
        AudioEngine::getInstance()->setPlayObserver(nullptr);
        AudioEngine::getInstance()->stopAllEffects();
        ScreenTest::TearDown();
    }

    // Pushes the corner on top of the running scene and lets two frames pass so that it becomes
    // the running one. On failure it records the error and returns null; callers assert on the
    // pointer before they use it.
    GrownUpsLayer* openCorner() {
        GrownUpsLayer* corner = GrownUpsLayer::create();
        EXPECT_NE(corner, nullptr);
        if (!corner) return nullptr;
        director()->pushScene(corner->createScene());
        step(2);
        return corner;
    }
    // The gate's local origin serves as its middle, so no half size is added here, unlike for the
    // calm switch further down.
    Vec2 gateCentre(GrownUpsLayer* corner) const {
        return corner->getGate()->convertToWorldSpace(Vec2::ZERO);
    }
    // Holds the gate open the way a grown-up does.
    void passGate(GrownUpsLayer* corner) {
        const Vec2 c = gateCentre(corner);
        touchDown(c.x, c.y);
        // The extra 0.05 s carries the hold past the limit even if the frames don't add up to it
        // exactly. The finger leaves only afterwards, because letting go earlier puts the beads
        // out.
        advance(HoldGate::kHoldTime + 0.05f);
        touchUp(c.x, c.y);
        step(1);
    }
    // Turns a slider value into a touch point: the slider gives the x for that value in its own
    // coordinates, and the node converts it to world space. Tests can then drag from 1.0 to 0.3
    // without knowing the layout.
    Vec2 onSlider(VolumeSlider* slider, float value) const {
        return slider->convertToWorldSpace(Vec2(slider->xOfValue(value), 0));
    }
    int heard(const std::string& file) const { return int(std::count(sounds.begin(), sounds.end(), file)); }

    std::vector<std::string> sounds;
};

TEST_F(GrownUpsTest, TheGateOpensOnlyAfterAWholeHold) {
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    HoldGate* gate = corner->getGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(corner->isCornerShown());
    const Vec2 c = gateCentre(corner);

    // Let go at half time: the beads that were lit go out again.
    touchDown(c.x, c.y);
    EXPECT_EQ(heard("ui/gate_fill.mp3"), 1) << "holding is heard";
    // After 1.5 s about half of the beads must be lit. One bead either way is allowed, since the
    // frame that lights the next one may fall just before or after this moment.
    advance(1.5f);
    EXPECT_TRUE(gate->isHolding());
    EXPECT_NEAR(gate->countLitBeads(), HoldGate::kBeads / 2, 1);
    touchUp(c.x, c.y);
    step(1);
    EXPECT_EQ(gate->countLitBeads(), 0);
    EXPECT_FALSE(gate->isOpened());

    // Almost all the way, then sliding off the button: that is letting go too.
    touchDown(c.x, c.y);
    advance(HoldGate::kHoldTime - 0.1f);
    // The finger moves 40 units beyond the touch radius with 0.1 s still to go. The 0.5 s that
    // follows would bring the total to 0.4 s over the hold time, so a gate that went on counting
    // would open here.
    touchMove(c.x + HoldGate::kTouchRadius + 40, c.y);
    advance(0.5f);
    touchUp(c.x + HoldGate::kTouchRadius + 40, c.y);
    step(1);
    EXPECT_FALSE(gate->isOpened());
    EXPECT_FALSE(GrownUpsGate::isOpen());
    EXPECT_FALSE(corner->isCornerShown());

    // Quick taps, as a child would make, never add up.
    for (int i = 0; i < 20; ++i) {
        tap(c.x, c.y);
        step(5);
    }
    EXPECT_FALSE(gate->isOpened());

    passGate(corner);
    EXPECT_TRUE(gate->isOpened());
    EXPECT_TRUE(GrownUpsGate::isOpen());
    EXPECT_TRUE(corner->isCornerShown());
    EXPECT_FALSE(gate->isVisibleInTree());
}

TEST_F(GrownUpsTest, LeavingTheCornerClosesTheGate) {
    // Counted before the corner is pushed, so that the back button can be checked to remove
    // exactly that one scene.
    const size_t scenes = director()->getSceneCount();
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    passGate(corner);
    ASSERT_TRUE(GrownUpsGate::isOpen());
    pressBack();
    step(2);
    EXPECT_EQ(director()->getSceneCount(), scenes);
    EXPECT_FALSE(GrownUpsGate::isOpen());

    // Through the album and from there straight home: the corner is left all the same.
    corner = openCorner();
    passGate(corner);
    corner->openAlbum();
    step(2);
    // The album is now the running scene, and its layer is expected to be the first child. The
    // cast gives null for any other layer, which the assertion below catches.
    auto* gallery = dynamic_cast<GalleryLayer*>(director()->getRunningScene()->getChildren().front());
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(gallery->isDeleteOffered());
    // The corner lies under the album at this point and is dropped without a press of the back
    // button in it. Closing the gate must therefore not depend on that button.
    director()->popToRootScene();
    step(2);
    EXPECT_FALSE(GrownUpsGate::isOpen());

    // A new visit starts at the gate.
    corner = openCorner();
    EXPECT_FALSE(corner->isCornerShown());
    EXPECT_FALSE(GrownUpsGate::isOpen());
}

TEST_F(GrownUpsTest, VolumesReachSoundThatPlaysAndAreKeptUnderTheSoundSwitch) {
    AudioEngine* audio = AudioEngine::getInstance();
    KDAudioPlayer* player = KDAudioPlayer::getInstance();
    audio->playBackgroundMusic("bg/piano-bar.mp3");
    // Both sounds are looped so that they are still playing when the volumes change later. Their
    // ids are kept to ask for each one's own gain, and 0 would mean that nothing was started.
    const unsigned effect = unsigned(player->playEffectLoop(kEffect));
    const unsigned voice = unsigned(player->playEffectLoop(kVoice));
    ASSERT_NE(effect, 0u);
    ASSERT_NE(voice, 0u);
    EXPECT_FLOAT_EQ(audio->getEffectGain(effect), 1.0f);
    // With the music volume at its full 1.0 the engine runs at 0.8. The later figures are shares
    // of that: a setting of 0.5 gives 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.8f);

    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    passGate(corner);
    VolumeSlider* effects = corner->getSlider(1);
    ASSERT_NE(effects, nullptr);
    const std::string settings = UserDefault::getFilePath();

    // Dragging is heard at once; the settings file has it once the finger leaves.
    const Vec2 from = onSlider(effects, 1.0f), to = onSlider(effects, 0.3f);
    // The finger goes down where the slider already stands, at 1.0, so the change to 0.3 comes
    // from the drag alone.
    touchDown(from.x, from.y);
    step(1);
    touchMove(to.x, to.y);
    step(1);
    EXPECT_NEAR(audio->getEffectGain(effect), 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(audio->getEffectGain(voice), 1.0f) << "voices have their own volume";
    // The file's text is searched directly, because asking for the volume could be answered from
    // memory. The key must not be there at all yet, so nothing earlier in the test may store an
    // effects volume.
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(settings).find(KDSoundMix::kEffectsVolumeKey),
              std::string::npos);
    touchUp(to.x, to.y);
    step(1);
    EXPECT_NE(FileUtils::getInstance()->getStringFromFile(settings).find(KDSoundMix::kEffectsVolumeKey),
              std::string::npos);

    KDSoundMix::setVolume(KDSoundMix::Group::Voices, 0.5f);
    KDSoundMix::setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->getEffectGain(voice), 0.5f);
    EXPECT_NEAR(audio->getEffectGain(effect), 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.4f);

    // Off is off, whatever the volumes; on again brings them back.
    kids::KDGameControllerBase* sound = kids::KDGameControllerBase::getInstance();
    sound->setSoundState(false);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    // A volume changed while the switch is off must stay silent but be remembered. Switching on
    // then gives 0.8 x 1.0 = 0.8, not the 0.4 that was heard before.
    KDSoundMix::setMusicVolume(1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    sound->setSoundState(true);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);

    // Kept in the settings file: a fresh read finds them.
    UserDefault::reload();
    EXPECT_NEAR(KDSoundMix::getVolume(KDSoundMix::Group::Effects), 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(KDSoundMix::getVolume(KDSoundMix::Group::Voices), 0.5f);
    EXPECT_FLOAT_EQ(KDSoundMix::getMusicVolume(), 1.0f);
    EXPECT_TRUE(sound->getSoundState());
    // A new play takes its group's volume too.
    const unsigned later = unsigned(player->playEffectLoop("ui/reset.mp3"));
    EXPECT_NEAR(audio->getEffectGain(later), 0.3f, 0.02f);
}

TEST_F(GrownUpsTest, CalmModeIsKeptAndTheShowScreenAndTheVoicesHonourIt) {
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    passGate(corner);
    ui::CheckBox* calm = corner->getCalmSwitch();
    ASSERT_NE(calm, nullptr);
    EXPECT_FALSE(calm->isSelected());
    const Vec2 p =
        calm->convertToWorldSpace(Vec2(calm->getContentSize().width / 2, calm->getContentSize().height / 2));
    tap(p.x, p.y);
    step(1);
    EXPECT_TRUE(calm->isSelected());
    UserDefault::reload();
    EXPECT_TRUE(KDSoundMix::isCalm()) << "stored";

    // Counts the particle systems among the layer's direct children; the cast is null for other
    // nodes, which adds 0.
    auto starsOf = [](ShareLayer* share) {
        int n = 0;
        for (Node* child : share->getChildren()) n += dynamic_cast<ParticleSystem*>(child) != nullptr;
        return n;
    };
    // The show screen is only created, never put into a scene, and no frame runs before the
    // checks. The stars and the sound must therefore come from its creation.
    auto showScreen = [] {
        RenderTexture* canvas = RenderTexture::create(8, 8);
        return ShareLayer::create(canvas);
    };
    sounds.clear();
    ShareLayer* quiet = showScreen();
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(starsOf(quiet), 0);
    EXPECT_EQ(heard("ui/the stars flash.mp3"), 0);

    KDAudioPlayer::getInstance()->playEffect(kVoice);
    EXPECT_EQ(heard(kVoice), 0) << "no spoken prompts";
    // Started as a loop so that the same playing sound can be checked twice: at the calm share
    // now, and at the full 1.0 once calm mode is switched off.
    const unsigned soft = unsigned(KDAudioPlayer::getInstance()->playEffectLoop(kEffect));
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectGain(soft), KDSoundMix::kCalmEffectsShare);

    KDSoundMix::setCalm(false);
    ShareLayer* lively = showScreen();
    ASSERT_NE(lively, nullptr);
    EXPECT_EQ(starsOf(lively), 1);
    EXPECT_EQ(heard("ui/the stars flash.mp3"), 1);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectGain(soft), 1.0f) << "the change reaches it";
    KDAudioPlayer::getInstance()->playEffect(kVoice);
    // The list was not cleared in between, so a count of one means that the play during calm mode
    // never reached the engine and this one did.
    EXPECT_EQ(heard(kVoice), 1);
}

}  // namespace
