#include "Depends/extend/KDGameControllerBase.h"

#include "stage.h"

namespace kids {

std::function<void()> KDGameControllerBase::m_fEnterHomeScene;

KDGameControllerBase* KDGameControllerBase::getInstance() {
    static KDGameControllerBase* instance = new KDGameControllerBase();  // never destroyed
    return instance;
}

KDGameControllerBase::~KDGameControllerBase() = default;

void KDGameControllerBase::enterScene(stage::Scene* scene) {
    stage::Director* director = stage::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

bool KDGameControllerBase::getSoundState() {
    return stage::UserDefault::getInstance()->getBoolForKey(kSoundStateKey, true);
}

void KDGameControllerBase::setSoundState(bool on) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->setBoolForKey(kSoundStateKey, on);
    if (!store->flush()) {
        // The volumes still follow the choice for this session; the store has logged why.
        stage::log("KDGameControllerBase::setSoundState() the setting could not be stored");
    }
    stage::AudioEngine* audio = stage::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(on ? kMusicVolumeOn : 0.0f);
    audio->setEffectsVolume(on ? kEffectsVolumeOn : 0.0f);
}

}  // namespace kids
