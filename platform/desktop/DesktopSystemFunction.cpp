#include "DesktopSystemFunction.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "stage.h"

namespace {

std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return path;
    return std::string(buf) + "/" + path;
}

std::string homeFolder() {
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
    // A relative value is not a valid XDG folder and would depend on where the game started.
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    if (xdg && xdg[0] == '/') return xdg;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/Pictures";
}

std::string DesktopSystemFunction::getSdCardPath() { return m_root; }

void DesktopSystemFunction::refreshDCIM(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        stage::log("desktop: refreshDCIM new photo %s (%lld bytes)", path.c_str(),
                   static_cast<long long>(st.st_size));
    } else {
        stage::log("desktop: refreshDCIM nothing new at %s", path.c_str());
    }
}

void DesktopSystemFunction::showMoreGame() {
    stage::log("desktop: showMoreGame would open the page of more games");
}

void DesktopSystemFunction::newsBlast() { stage::log("desktop: newsBlast would show the news popup"); }

void DesktopSystemFunction::endSession() { stage::log("desktop: endSession the session ends"); }
