/*
 * Saves game pictures as JPEG files in an album folder and passes other device requests to the
 * platform. A save asks the manager for the storage root, builds the folder path, encodes the
 * picture, writes it, then reports through the callback. The page, session and album-refresh calls
 * go straight to SystemFunctionManager. The replaceable clock that names photos is shared by all
 * instances.
 */
#include "CFSystemFunction.h"

#include <chrono>

#include "AlbumFile.h"
#include "SystemFunctionManager.h"
#include "stage.h"

namespace {

std::function<long long()>& photoClock() {
    // Empty until setClock() fills it, and empty again after setClock() gets an empty function;
    // millisecondsNow() then reads the system clock.
    static std::function<long long()> frozen;
    return frozen;
}

std::string millisecondsNow() {
    if (photoClock()) return std::to_string(photoClock()());
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

SystemFunctionManager* manager() { return SystemFunctionManager::getInstance(); }

}  // namespace

void CFSystemFunction::saveToAlbum(stage::Image* picture, const std::function<void(bool)>& callback,
                                   const std::string& albumName) {
    // Capturing the callback by reference is enough because report runs before saveToAlbum()
    // returns. An empty callback is skipped.
    auto report = [&callback](bool ok) {
        if (callback) callback(ok);
    };

    const std::string folder = getAlbumFolder(albumName);
    if (folder.empty()) {
        stage::log("CFSystemFunction::saveToAlbum() no album folder (root \"%s\", album \"%s\")",
                   manager()->getSdCardPath().c_str(), albumName.c_str());
        report(false);
        return;
    }

    const std::string stem = millisecondsNow();
    // A provisional path, used in the failure log. After a successful write it is replaced by the
    // path writeNewFile() returns, which may differ.
    std::string path = folder + "/" + stem + ".jpg";

    bool ok = false;
    std::vector<uint8_t> jpeg;
    // The order matters: the null test guards the size calls, and the folder is created only once
    // there are JPEG bytes to put in it.
    if (!picture || picture->getWidth() <= 0 || picture->getHeight() <= 0) {
        stage::log("CFSystemFunction::saveToAlbum() no picture to save");
    } else if (!picture->encodeJpeg(jpeg) || jpeg.empty()) {
        stage::log("CFSystemFunction::saveToAlbum() the picture could not be encoded");
    } else if (album::ensureFolder(folder)) {
        const std::string written = album::writeNewFile(folder, stem, ".jpg", jpeg);
        ok = !written.empty();
        if (ok) path = written;
    }
    if (ok) {
        stage::logDebug("CFSystemFunction::saveToAlbum() %s saved", path.c_str());
    } else {
        stage::log("CFSystemFunction::saveToAlbum() %s failed", path.c_str());
    }
    report(ok);
    refreshDCIM(path);
}

std::string CFSystemFunction::getAlbumFolder(const std::string& albumName) {
    const std::string root = manager()->getSdCardPath();
    // With no storage root the folder would land at the top of the file system; with a name
    // that is not one plain folder name it could land anywhere. Neither is a photo album.
    if (root.empty() || !album::isPlainName(albumName)) return "";
    return root + "/" + albumName;
}

void CFSystemFunction::setClock(const std::function<long long()>& millisecondsSinceEpoch) {
    photoClock() = millisecondsSinceEpoch;
}

void CFSystemFunction::showMoreGame() { manager()->showMoreGame(); }

bool CFSystemFunction::hasMoreGames() { return manager()->hasMoreGamesPage(); }

void CFSystemFunction::showNewsBlast(NewsBlastMode) { manager()->newsBlast(); }

void CFSystemFunction::endSession() { manager()->endSession(); }

void CFSystemFunction::refreshDCIM(const std::string& path) { manager()->refreshDCIM(path); }

void CFSystemFunction::showPrivacy() {}

void CFSystemFunction::makeToast(const std::string&) {}
