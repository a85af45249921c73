#include "Depends/extend/KDGameControllerBase.h"

#include "Depends/extend/KDSoundMix.h"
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
    // With the grown-ups' music volume at its default of 1 these are 0.8 and 1.0.
    KDSoundMix::applyEngineVolumes(on);
}

}  // namespace kids
