// The browser's platform object: photos go into the album folder of the page's own storage, and
// each new one is also handed to the browser as a download of the JPEG file once the child has
// closed the save dialog with its tick; the pages a phone would open (more games, news) only
// log, so no request ever leaves the page's origin.
#pragma once

#include <string>

#include "STSystemFunction.h"

class WebSystemFunction : public STSystemFunction {
public:
    explicit WebSystemFunction(const std::string& root);

    std::string getSdCardPath() override;
    void refreshDCIM(const std::string& path) override;
    void showMoreGame() override;
    void newsBlast() override;
    void endSession() override;

    // The host calls this each frame with whether the save dialog is still up; the photo saved
    // last is offered once the dialog has gone.
    void offerPhotoAfterDialog(bool dialogShown);

private:
    std::string m_root;
    std::string m_pendingPhoto;
};
