/*
 * Answers the game's platform calls on a desktop. The constructor settles the photo folder once in
 * m_root, from the given path or the user's pictures folder, and getSdCardPath hands out that
 * value from then on. refreshDCIM only looks at the saved file and logs the result, and the
 * remaining calls do nothing but log.
 */
#include "DesktopSystemFunction.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "PicturesFolder.h"
#include "stage.h"

namespace {

// Fixes a relative path to the working directory of this moment; if getcwd fails, the path stays
// relative.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return path;
    return std::string(buf) + "/" + path;
}

std::string homeFolder() {
    // HOME counts only when it is an absolute path; otherwise the user database is asked, under
    // the same condition.
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid())) {
        if (pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    }
    return "";
}

}  // namespace

DesktopSystemFunction::DesktopSystemFunction(const std::string& photosDir)
    : m_root(photosDir.empty() ? userPicturesFolder() : absolute(photosDir)) {
    // The album code adds "/" and the album name; a trailing slash would only double it.
    while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

std::string DesktopSystemFunction::userPicturesFolder() {
    return xdgPicturesFolder([](const char* name) { return static_cast<const char*>(std::getenv(name)); },
                             homeFolder());
}

std::string DesktopSystemFunction::getSdCardPath() { return m_root; }

void DesktopSystemFunction::refreshDCIM(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        stage::logDebug("desktop: refreshDCIM new photo %s (%lld bytes)", path.c_str(),
                        static_cast<long long>(st.st_size));
        // Photos never replace a file, so a file there now is the one just saved.
        stage::log("photo saved to %s", path.c_str());
    } else {
        stage::logDebug("desktop: refreshDCIM nothing new at %s", path.c_str());
    }
}

void DesktopSystemFunction::showMoreGame() {
    stage::logDebug("desktop: showMoreGame would open the page of more games");
}

void DesktopSystemFunction::newsBlast() { stage::logDebug("desktop: newsBlast would show the news popup"); }

void DesktopSystemFunction::endSession() { stage::logDebug("desktop: endSession the session ends"); }
