/*
 * Works out an ordered list of resource folders from the frame size, the resolution type and the
 * device language, and hands it to the engine's FileUtils. The constructor runs the whole build,
 * so creating the object already replaces the engine's search folders. The list is also kept in
 * the object, and setSearchPaths() derives a suffixed list from it without changing it, so a
 * second call starts from the plain folders again.
 */
#include "framework/Localization.h"

#include "framework/DisplayMetrics.h"

namespace pavoFramework {

std::string currentLanguageCode() {
    stage::Application* app = stage::Application::getInstance();
    return app ? app->getCurrentLanguageCode() : std::string();
}

Localization::Localization() : m_sSearchPath("res"), m_sDefaultPath("res-normal") { _initSearchPath(); }

void Localization::_initSearchPath() {
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    _initSearchPath(view ? view->getFrameSize() : stage::Size());
}

// The order is from most to least specific. A 2048-wide frame in HD mode with code "en" gives
// res-hd-en, res-hd, res-normal-en, res-normal; a smaller frame gives res-normal-en, res-normal.
void Localization::_initSearchPath(const stage::Size& frame) {
    m_sSearchPath = "res";
    m_vSearchPaths.clear();

    std::string hdDefaultPath;
    std::string normalLanguagePath;
    if ((frame.width >= 2048 || frame.height >= 2048) && RESOLUTION_TYPE == kResolutionHD) {
        m_sSearchPath += "-hd";
        // Saved before the language code is appended below, so the common HD folder stays in the
        // list as well.
        hdDefaultPath = m_sSearchPath;
        normalLanguagePath = m_sDefaultPath;
    } else {
        m_sSearchPath += "-normal";
    }

    const std::string code = currentLanguageCode();
    stage::logDebug("Localization::_initSearchPath() pLanuageCode =  %s", code.c_str());
    if (!code.empty()) {
        m_sSearchPath += "-" + code;
        m_vSearchPaths.push_back(m_sSearchPath);
    }
    // Without a language code there is no language folder of the normal set either (it would
    // be "res-normal-", or the common folder listed twice).
    if (!normalLanguagePath.empty()) {
        if (code.empty())
            normalLanguagePath.clear();
        else
            normalLanguagePath += "-" + code;
    }
    stage::logDebug("Localization::_initSearchPath() searchPath =  %s", m_sSearchPath.c_str());
    if (!hdDefaultPath.empty()) {
        stage::logDebug("Localization::_initSearchPath() hdDefaultLanuagePath = %s", hdDefaultPath.c_str());
        m_vSearchPaths.push_back(hdDefaultPath);
    }
    if (!normalLanguagePath.empty()) {
        stage::logDebug("Localization::_initSearchPath() normalSpecialLanguagePath = %s",
                        normalLanguagePath.c_str());
        m_vSearchPaths.push_back(normalLanguagePath);
    }
    stage::logDebug("Localization::_initSearchPath() m_sDefaultPath = %s", m_sDefaultPath.c_str());
    m_vSearchPaths.push_back(m_sDefaultPath);

    stage::FileUtils::getInstance()->setSearchPaths(m_vSearchPaths);
}

void Localization::setSearchPaths(const std::vector<std::string>& suffixes) {
    std::vector<std::string> paths;
    // Folder order outranks suffix order: folders A, B with suffixes 1, 2 give A1, A2, B1, B2. An
    // empty suffix list installs an empty list.
    for (const std::string& folder : m_vSearchPaths) {
        for (const std::string& suffix : suffixes) {
            paths.push_back(folder + suffix);
            stage::logDebug("Localization::_initSearchPath() paths = %s", paths.back().c_str());
        }
    }
    stage::FileUtils::getInstance()->setSearchPaths(paths);
}

}  // namespace pavoFramework
