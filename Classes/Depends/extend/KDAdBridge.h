// The advertising and analytics bridge. Glimmerly shows no advertisements and sends nothing
// anywhere, so every call here does nothing; the calls stay where the screens make them so the
// screens read as they were designed, and a build that wants no bridge at all loses nothing.
#pragma once

#include <string>

namespace kids {

class KDAdBridge {
public:
    // Ad kinds, as the screens name them.
    static constexpr int kAdKindBanner = 0xAA0;  // 2720

    static KDAdBridge* getInstance();

    void preloadAllAds();
    void showAd(int kind);
    void removeAd(int kind);
    void logEvent(const std::string& name);

private:
    KDAdBridge() = default;
};

}  // namespace kids
