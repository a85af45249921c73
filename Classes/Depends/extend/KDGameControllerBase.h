// The game-wide sound setting: stored under "music_state" in the persistent key-value store and
// applied as music and effect volumes. Also the one place that starts or swaps the running scene
// for the framework, and the hook through which "return to the main menu" reaches home.
#pragma once

#include <functional>

namespace stage {
class Scene;
}

namespace kids {

class KDGameControllerBase {
public:
    static KDGameControllerBase* getInstance();
    virtual ~KDGameControllerBase();
    // Replaces the running scene (no transition), or starts the engine with it.
    virtual void enterScene(stage::Scene* scene);

    // The stored setting; true when nothing is stored yet.
    bool getSoundState();
    // Stores and flushes the setting, then sets the volumes (music 0.8 / effects 1.0 when on,
    // the music times the grown-ups' music volume, KDSoundMix).
    void setSoundState(bool on);

    static std::function<void()> m_fEnterHomeScene;

    static constexpr const char* kSoundStateKey = "music_state";
    static constexpr float kMusicVolumeOn = 0.8f;
    static constexpr float kEffectsVolumeOn = 1.0f;

protected:
    KDGameControllerBase() = default;
};

}  // namespace kids
