// The localized resource search folders: a folder for the device language is searched before
// the common "res-normal" (and, in HD mode, HD folders before normal ones). Built once at launch;
// a language change takes effect at the next start.
#pragma once

#include <string>
#include <vector>

#include "framework/SingleTon.h"
#include "stage.h"

namespace pavoFramework {

class Localization : public SingleTon<Localization> {
public:
    // The game reaches the one instance through getInstance(); a separate instance is only
    // useful to check the folders another language or screen would give.
    Localization();

    // Builds the list from the view's frame size and installs it as the search folders.
    void _initSearchPath();
    // The same for a given frame size. Starts from the start values, so it can be run again.
    void _initSearchPath(const stage::Size& frameSize);
    // Installs every folder of the list joined with every given suffix, folder by folder.
    void setSearchPaths(const std::vector<std::string>& suffixes);

    const std::vector<std::string>& getSearchPaths() const { return m_vSearchPaths; }

private:
    std::string m_sSearchPath;
    std::string m_sDefaultPath;
    std::vector<std::string> m_vSearchPaths;
};

// The device language as a two-letter code, "" when there is no application to ask.
std::string currentLanguageCode();

}  // namespace pavoFramework
