/*
 * Keeps a new photo in the browser's storage and later offers it as a download. refreshDCIM checks
 * the file, starts the storage write and notes the path; offerPhotoAfterDialog, called every
 * frame, hands that path to the browser once the dialog is gone. The noted path is all that links
 * the two, and empty means no photo waits.
 */
#include "WebSystemFunction.h"

#include <emscripten.h>
#include <sys/stat.h>

#include "WebStorage.h"
#include "stage.h"

namespace {

// Hands the file to the browser as a download under its own name (the time it was taken).
void offerDownload(const std::string& path) {
    // The name is what follows the last slash: /store/Pictures/a.jpg downloads as a.jpg, and a
    // path without a slash is used whole.
    EM_ASM(
        {
            var path = UTF8ToString($0);
            var name = path.substring(path.lastIndexOf('/') + 1);
            var blob = new Blob([FS.readFile(path)], {
                type:
                    'image/jpeg'
            });
            var url = URL.createObjectURL(blob);
            var link = document.createElement('a');
            link.href = url;
            link.download = name;
            link.style.display = 'none';
            document.body.appendChild(link);
            link.click();
            link.remove();
            // The download has its own copy once started; the page's can go.
            setTimeout(
                function() { URL.revokeObjectURL(url); }, 60000);
        },
        path.c_str());
}

}  // namespace

WebSystemFunction::WebSystemFunction(const std::string& root) : m_root(root) {}

std::string WebSystemFunction::getSdCardPath() { return m_root; }

void WebSystemFunction::refreshDCIM(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        stage::log("web: refreshDCIM nothing new at %s", path.c_str());
        return;
    }
    web::saveStorage();
    stage::log("web: refreshDCIM new photo %s (%lld bytes)", path.c_str(),
               static_cast<long long>(st.st_size));
    // There is one slot: a second photo noted before the first is offered replaces it.
    m_pendingPhoto = path;
}

void WebSystemFunction::offerPhotoAfterDialog(bool dialogShown) {
    if (m_pendingPhoto.empty() || dialogShown) return;
    stage::log("web: %s offered as a download", m_pendingPhoto.c_str());
    offerDownload(m_pendingPhoto);
    // Without this the next frame would offer the same photo again.
    m_pendingPhoto.clear();
}

void WebSystemFunction::showMoreGame() { stage::log("web: showMoreGame would open the page of more games"); }

void WebSystemFunction::newsBlast() { stage::log("web: newsBlast would show the news popup"); }

void WebSystemFunction::endSession() { stage::log("web: endSession the session ends"); }
