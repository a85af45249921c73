// assetcheck [ROOT]: looks up every asset the game can ask for under ROOT (by default the build's
// assets folder) through the game's search folders, prints "assets: N of M present", names what
// is missing, then checks that layouts, sizes and placements fit the game and that every sound keeps
// its loudness. Exits 1 on any problem. `assetcheck --levels [ROOT]` prints every sound's figures.
#include <cstdio>
#include <string>

#include "asset_list.h"
#include "checks.h"
#include "resolver.h"

#ifndef GLIMMERLY_DEFAULT_ASSETS
#define GLIMMERLY_DEFAULT_ASSETS "assets"
#endif

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--levels" && argc <= 3)
        return assetcheck::printSoundLevels(argc == 3 ? argv[2] : GLIMMERLY_DEFAULT_ASSETS);
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
        std::fprintf(stderr, "usage: assetcheck [ASSETS_ROOT]\n       assetcheck --levels [ASSETS_ROOT]\n");
        return 2;
    }
    assetcheck::Resolver resolver(argc == 2 ? argv[1] : GLIMMERLY_DEFAULT_ASSETS);
    auto assets = assetcheck::allAssets();
    std::vector<std::string> missing;
    for (const auto& a : assets)
        if (resolver.find(a).empty()) missing.push_back(a);
    std::printf("assets: %zu of %zu present\n", assets.size() - missing.size(), assets.size());
    for (const auto& m : missing) std::printf("missing: %s\n", m.c_str());

    assetcheck::Problems problems;
    assetcheck::checkLayouts(resolver, problems);
    assetcheck::checkPictureSizes(resolver, problems);
    assetcheck::checkScreenCover(resolver, problems);
    assetcheck::checkHandFit(resolver, problems);
    assetcheck::checkLoadingFrames(resolver, problems);
    assetcheck::checkParticles(resolver, problems);
    assetcheck::checkFontLicence(resolver, problems);
    assetcheck::checkSoundLevels(resolver, problems);
    for (const auto& p : problems) std::printf("problem: %s\n", p.c_str());
    if (missing.empty() && problems.empty()) return 0;
    std::printf("assetcheck: %zu missing, %zu problems\n", missing.size(), problems.size());
    return 1;
}
