#include "Depends/extend/KDAdBridge.h"

namespace kids {

KDAdBridge* KDAdBridge::getInstance() {
    static KDAdBridge instance;
    return &instance;
}

// No advertising and no analytics: nothing is loaded, shown, removed or sent.
void KDAdBridge::preloadAllAds() {}
void KDAdBridge::showAd(int) {}
void KDAdBridge::removeAd(int) {}
void KDAdBridge::logEvent(const std::string&) {}

}  // namespace kids
